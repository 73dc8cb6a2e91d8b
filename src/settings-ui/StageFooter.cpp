// StageFooter.cpp: the two lines of the footer.
#include "settings-ui/StageFooter.h"

#include "model/AppModel.h"
#include "theme/Icons.h"
#include "theme/LinkButton.h"
#include "theme/SymbolImage.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Both footer lines use this point size, and so does the About link.
constexpr qreal kFontSize = 11;
// The padlock's symbol size; its square side comes from Icons::sideForFontSize.
constexpr qreal kLockSize = 10;

} // namespace

QString StageFooter::privacyText()
{
    // This build never goes online at all (no update checks), so the sentence says so.
    return QStringLiteral("Zinnet collects no usage data and never goes online.");
}

StageFooter::StageFooter(AppModel &model, QWidget *parent)
    : QWidget(parent)
{
    const DynamicColor &secondary = Theme::text(Theme::TextRole::Secondary);
    const DynamicColor &tertiary = Theme::text(Theme::TextRole::Tertiary);
    const QFont font = Theme::font(kFontSize);

    // Privacy line above, version line below, 8 pixels apart.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The padlock stands on the sentence's first baseline.
    auto *privacy = new QHBoxLayout;
    privacy->setSpacing(5);
    auto *lock = new SymbolImage(QStringLiteral("lock.fill"), kLockSize, secondary, 0, this);
    const qreal side = Icons::sideForFontSize(kLockSize);
    const qreal ascent = QFontMetricsF(font).ascent();
    auto *lockHolder = new QVBoxLayout;
    // The top margin lowers the padlock until its lower part meets the text baseline, clamped at
    // 0. Example: ascent 13, side 10 gives 13 − 9.2 = 3.8, rounded to 4 pixels.
    lockHolder->setContentsMargins(0, std::max(0, int(std::lround(ascent - side * 0.92))), 0, 0);
    lockHolder->addWidget(lock);
    // The stretch under the padlock keeps it at the top when the sentence wraps onto more lines.
    lockHolder->addStretch(1);
    privacy->addLayout(lockHolder);
    m_note = new TextLabel(privacyText(), font, secondary, TextLabel::Lines::Wrap, this);
    // Stretch 1 gives the sentence all remaining width, so it wraps instead of widening the
    // sidebar.
    privacy->addWidget(m_note, 1);
    column->addLayout(privacy);

    auto *versionLine = new QHBoxLayout;
    versionLine->setSpacing(6);
    m_version = new TextLabel(QStringLiteral("Version ") + AppModel::version(), font, tertiary, TextLabel::Lines::One, this);
    // Fixed policies keep the version, the dot and the link at their natural widths, and the
    // trailing stretch packs them to the left.
    m_version->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *dot = new TextLabel(QStringLiteral("·"), font, tertiary, TextLabel::Lines::One, this);
    dot->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_about = new LinkButton(QStringLiteral("About Zinnet"), kFontSize, this);
    versionLine->addWidget(m_version, 0, Qt::AlignVCenter);
    versionLine->addWidget(dot, 0, Qt::AlignVCenter);
    versionLine->addWidget(m_about, 0, Qt::AlignVCenter);
    versionLine->addStretch(1);
    column->addLayout(versionLine);

    // The model is the context object, and the link does nothing while no showAbout handler is
    // set.
    connect(m_about, &LinkButton::clicked, &model, [&model] {
        if (model.showAbout)
            model.showAbout();
    });
}

// CallQuietBanner.cpp: the banner's row and when it shows.
#include "settings-ui/CallQuietBanner.h"

#include "input/MicWatcher.h"
#include "model/Settings.h"
#include "theme/AccessibleRole.h"
#include "theme/Shapes.h"
#include "theme/SymbolImage.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

const QString kTitle = QStringLiteral("Quiet: microphone in use");
const QString kNote = QStringLiteral("Sounds are back when the call ends.");

} // namespace

CallQuietBanner::CallQuietBanner(Settings &settings, MicWatcher *mic, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_mic(mic)
{
    // Registers the class's accessible role once per process: the static's initializer runs only
    // on the first construction, and the comma expression just gives the static a value to hold.
    static const bool registered = (AccessibleRole::setMerged("CallQuietBanner", QAccessible::StaticText), true);
    Q_UNUSED(registered);
    setAccessibleName(kTitle);
    setAccessibleDescription(kNote);
    setFixedHeight(kHeight);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(7);
    row->addWidget(new SymbolImage(QStringLiteral("mic.fill"), 10, Theme::orange(), 0, this), 0, Qt::AlignVCenter);
    auto *title = new TextLabel(kTitle, Theme::font(11.5, QFont::Medium), Theme::primary(), TextLabel::Lines::One, this);
    title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(title, 0, Qt::AlignVCenter);
    auto *note = new TextLabel(kNote, Theme::font(11), Theme::text(Theme::TextRole::Secondary), TextLabel::Lines::One, this);
    row->addWidget(note, 1, Qt::AlignVCenter);

    connect(&m_settings, &Settings::changed, this, &CallQuietBanner::refresh);
    // With a null watcher `m_micInUse` stays false, so `wanted()` is always false and the banner
    // never shows.
    if (m_mic) {
        // Reads the current state before connecting, so a call already under way shows the banner
        // at once instead of waiting for the next change.
        m_micInUse = m_mic->isInUse();
        connect(m_mic, &MicWatcher::inUseChanged, this, [this](bool inUse) {
            m_micInUse = inUse;
            refresh();
        });
    }
    refresh();
}

bool CallQuietBanner::wanted() const
{
    return m_settings.quietDuringCalls() && m_micInUse;
}

// A parentless banner is only ever hidden, never shown. Showing it would open it as a window of
// its own. For example, with no parent and `wanted()` true nothing happens, and once a layout
// parents it, the ParentChange in `event()` shows it.
void CallQuietBanner::refresh()
{
    // Never shown as a window of its own: without a parent it waits for one.
    if (parentWidget() || !wanted())
        setVisible(wanted());
}

bool CallQuietBanner::event(QEvent *event)
{
    // Runs `refresh()` again once a parent arrives, so a banner made without one appears as soon
    // as it is placed, if it is still wanted.
    if (event->type() == QEvent::ParentChange)
        refresh();
    return QWidget::event(event);
}

void CallQuietBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The only drawing is this rounded fill: radius 8, orange at 12% opacity, resolved against
    // this widget. The labels paint themselves on top.
    painter.fillPath(Shapes::roundedRect(QRectF(rect()), 8), Theme::orange().withOpacity(0.12).resolve(this));
}

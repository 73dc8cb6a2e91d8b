// QuietAppRow.cpp: the row's pieces and its two edits of the list.
#include "settings-ui/QuietAppRow.h"

#include "model/Settings.h"
#include "platform/AppIcon.h"
#include "settings-ui/SymbolButton.h"
#include "theme/PopUpPicker.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

// The two handlers below each write the whole quiet list through `settings` and never touch the
// row afterwards, because the section may rebuild the row in response to that write.
QuietAppRow::QuietAppRow(const QuietApp &app, Settings &settings, DesktopApps *apps, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_name(new TextLabel(app.name, Theme::font(13), Theme::primary()))
    , m_picker(new PopUpPicker)
    , m_remove(new SymbolButton(QStringLiteral("minus.circle.fill"), 13, Theme::text(Theme::TextRole::Secondary)))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);

    // The icon label has a fixed square size of kIconSide, so every row's name starts at the same
    // x whatever icon is found.
    auto *icon = new QLabel;
    icon->setFixedSize(kIconSide, kIconSide);
    // Drawn at twice the size, so it stays sharp on a scaled screen.
    icon->setPixmap(AppIcon::forApp(apps, app.bundleID, app.name).pixmap(QSize(kIconSide, kIconSide), 2.0));
    layout->addWidget(icon);

    // An Ignored horizontal policy lets the name shrink below its text width, so a long name gives
    // way to the picker and the button; stretch 1 hands it all the spare width.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    layout->addWidget(m_name, 1);
    layout->addSpacing(8);

    // Each entry carries the mute's integer as its value, and setMute and the handler find entries
    // by that value, not by position.
    for (const auto &[mute, name] : kQuietAppMuteNames)
        m_picker->addItem(muteTitle(mute), int(mute));
    m_picker->setAccessibleName(QStringLiteral("Mute in ") + app.name);
    // Sets the starting selection with signals blocked, so building the row writes nothing.
    setMute(app.mute);
    layout->addWidget(m_picker);

    m_remove->setToolTip(QStringLiteral("Remove"));
    m_remove->setAccessibleName(QStringLiteral("Remove ") + app.name);
    layout->addWidget(m_remove);

    // The ID is copied for the handlers so they never read m_app; the picker handler reads the
    // picker only before it writes.
    const QString id = app.bundleID;
    connect(m_picker, &PopUpPicker::activated, this, [this, &settings, id](int index) {
        const auto mute = QuietApp::Mute(m_picker->itemValue(index).toInt());
        // An empty result from withMute leaves the settings unwritten, so no change is emitted.
        if (const auto edited = QuietApp::withMute(settings.quietApps(), id, mute))
            settings.setQuietApps(*edited);
    });
    // Captures no `this`, so the handler does not reach into a row that the write may have
    // replaced.
    connect(m_remove, &QAbstractButton::clicked, this, [&settings, id] {
        if (const auto edited = QuietApp::without(settings.quietApps(), id))
            settings.setQuietApps(*edited);
    });
}

void QuietAppRow::setMute(QuietApp::Mute mute)
{
    m_app.mute = mute;
    // Blocks the picker's signals while it shows the value, so a shown mute is never written back
    // as a user choice.
    const QSignalBlocker blocker(m_picker);
    m_picker->setCurrentIndex(m_picker->findValue(int(mute)));
}

QString QuietAppRow::muteTitle(QuietApp::Mute mute)
{
    switch (mute) {
    case QuietApp::Mute::Everything:
        return QStringLiteral("Sounds and ripples");
    case QuietApp::Mute::Sounds:
        return QStringLiteral("Sounds only");
    case QuietApp::Mute::Ripples:
        return QStringLiteral("Ripples only");
    }
    // Reached only for a value outside the three enumerators, and gives an empty title.
    return {};
}

// MenuBarController.cpp: the tray icon's states, the menu's items in their order, their refresh and actions.
#include "app/MenuBarController.h"

#include "app/MenuBarActions.h"
#include "app/MenuHeaderView.h"
#include "app/MenuVolumeView.h"
#include "app/TrayMenuStyle.h"
#include "feedback/CustomSounds.h"
#include "feedback/ProfileCatalog.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "platform/TrayColors.h"
#include "stats/StatsFormat.h"
#include "theme/BrandImages.h"
#include "theme/Icons.h"
#include "theme/Seasonal.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QWidgetAction>

#include <cmath>

namespace {

// Seconds the volume must rest before volumeChanged() plays its single preview click.
constexpr double kVolumePreviewDelay = 0.25;
// flashIcon() starts highlighted and flips at each time: on at 0, off at 0.18, on at 0.36, off at
// 0.54. That gives two flashes that end on the plain icon.
constexpr double kFlashTimes[] = {0, 0.18, 0.36, 0.54};
constexpr qreal kSwatchDiameter = 12;
// makeVolumeMenu() steps from 0 to 100, so this gives eleven levels: 0%, 10%, …, 100%.
constexpr int kVolumeLevelStep = 10; // percent between the plain volume submenu's levels
// Used only by todayToolTip() to work out how many clicks are still needed today.
constexpr int kStreakKeptAt = 50; // clicks in a day that keep a streak going
constexpr qreal kFamilyHeaderSize = 11;
// Colour reads scheduled by the constructor for widget-row trays only, because the embedding tray
// may still be drawing around the icon.
constexpr double kTrayColourReads[] = {0.5, 2}; // seconds after the icon shows

// Never a count text: after the recording look the next count rule redraws whatever it wants.
const QString &redrawCount()
{
    // Made once and compared by value. shownCount() reports it as no count, but applyCount() sees
    // a set value that differs from any compact text, so its next call always redraws.
    static const QString s_text(QChar(1));
    return s_text;
}

// A streak of two days or more shows the flame before its number: inline where the menu's own style draws it,
// else (menus drawn by the desktop from D-Bus show no inline images) as the item's icon.
QString todayLine(qint64 clicks, int streak, bool inlineFlame)
{
    // Examples: 1 click gives "Today: 1 click"; 1234 gives StatsFormat::number(1234) followed by "
    // clicks".
    QString line = QStringLiteral("Today: ")
        + (clicks == 1 ? QStringLiteral("1 click") : StatsFormat::number(clicks) + QStringLiteral(" clicks"));
    // Example: 80 clicks on a 3-day streak with the inline flame gives "Today: 80 clicks  ·
    // <flame> 3". A streak of 0 or 1 adds nothing.
    if (streak > 1) {
        line += QStringLiteral("  ·  ");
        if (inlineFlame)
            line += TrayMenuStyle::kInlineSymbol + QStringLiteral(" ");
        line += QString::number(streak);
    }
    return line;
}

QString todayToolTip(qint64 clicks, int streak)
{
    if (streak < 1)
        return QStringLiteral("Your click stats, kept on this computer");
    // Example: a 4-day streak with 30 clicks leaves 50 − 30 = 20 to go. At 50 clicks or more the
    // tooltip just names the streak.
    const qint64 toGo = kStreakKeptAt - clicks;
    if (toGo <= 0)
        return QStringLiteral("%1-day click streak").arg(streak);
    return QStringLiteral("%1-day streak: %2 more clicks today keeps it going").arg(streak).arg(toGo);
}

QString soundName(const SoundChoice &choice)
{
    return choice.isCustom() ? QStringLiteral("Custom") : SoundProfile::profile(choice.profile()).name;
}

QColor swatchColour(const SoundProfile::RGB &rgb)
{
    // Converts the profile's RGB components to floats, with alpha always fully opaque.
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue), 1.0f);
}

} // namespace

MenuBarController::MenuBarController(Settings &settings, LaunchAtLogin &launchAtLogin, CustomSounds &customSounds,
    MenuBarActions *actions, Scheduler &scheduler, Rows rows, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_launchAtLogin(launchAtLogin)
    , m_customSounds(customSounds)
    , m_actions(actions)
    , m_actionsObject(dynamic_cast<QObject *>(actions))
    , m_actionsWatched(m_actionsObject)
    , m_scheduler(scheduler)
    , m_menu(std::make_unique<QMenu>())
    , m_tray(std::make_unique<QSystemTrayIcon>())
{
    // The menu must exist before decideRows(), which hides one of each pair of header and volume
    // items. The style needs the rows decided first.
    buildMenu();
    m_tray->setContextMenu(m_menu.get());
    decideRows(rows);
    // The custom style is set on the main menu and both submenus, so they draw alike. Its presence
    // is also what updateToday() takes to mean an inline flame can be drawn.
    if (m_rows == Rows::Widgets && TrayMenuStyle::suits()) {
        m_menuStyle = std::make_unique<TrayMenuStyle>();
        for (QMenu *menu : {m_menu.get(), m_soundItem->menu(), m_volumeItem->menu()})
            menu->setStyle(m_menuStyle.get());
    }
    connect(m_tray.get(), &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) { trayActivated(int(reason)); });
    tintSymbols();
    // A new appearance brings a new palette: the icon and the item symbols follow it.
    connect(&Appearance::shared(), &Appearance::colorSchemeChanged, this, [this] {
        readTrayColours();
        applyIcon();
        tintSymbols();
    });
    // Draws the first icon, tooltip and item states before the icon is shown.
    refresh();
    m_tray->show();
    // A tray that embeds the icon can be read once it has taken the icon in and drawn around it.
    if (m_rows == Rows::Widgets)
        for (const double after : kTrayColourReads)
            m_scheduler.after(after, this, [this] { readTrayColours(); });
}

MenuBarController::~MenuBarController()
{
    // Drops a pending volume preview so that it cannot ask for a click during teardown.
    m_scheduler.cancel(m_previewTimer);
    // The icon goes first: it refers to the menu, which uses the style.
    m_tray.reset();
    m_menu.reset();
}

MenuBarActions *MenuBarController::actions() const
{
    // Returns null once a QObject-based actions object is gone; otherwise it returns the pointer
    // as it was given.
    return m_actionsWatched && !m_actionsObject ? nullptr : m_actions;
}

QAction *MenuBarController::addItem(
    QMenu *menu, const QString &title, const QString &symbol, void (MenuBarController::*slot)())
{
    // Only items with a symbol join m_symbolItems for tinting. With no slot, the caller connects
    // the item itself.
    QAction *item = menu->addAction(title);
    if (!symbol.isEmpty())
        m_symbolItems.push_back({item, menu, symbol, QColor(), QColor()});
    if (slot)
        connect(item, &QAction::triggered, this, slot);
    return item;
}

void MenuBarController::buildMenu()
{
    QMenu &menu = *m_menu;
    menu.setToolTipsVisible(true);
    connect(&menu, &QMenu::aboutToShow, this, &MenuBarController::menuWillOpen);

    // 1. The header: a widget row, or a plain checkable item where widgets are not shown.
    m_header = new MenuHeaderView;
    // The header widget's callback checks the controller still exists before acting on it.
    m_header->onToggle = [self = QPointer(this)](bool on) {
        if (self)
            self->setEnabledFromMenu(on);
    };
    // The widget header and the plain checkable header are both built; decideRows() shows exactly
    // one of them.
    m_headerRow = new QWidgetAction(&menu);
    m_headerRow->setDefaultWidget(m_header);
    menu.addAction(m_headerRow);
    m_headerItem = menu.addAction(QStringLiteral("Zinnet"));
    m_headerItem->setCheckable(true);
    // triggered(bool) passes the item's new checked state straight on as the on/off value.
    connect(m_headerItem, &QAction::triggered, this, &MenuBarController::setEnabledFromMenu);

    // 2, 3. Today's line (once statistics exist) and the permission warning.
    m_todayItem = addItem(&menu, QStringLiteral("Today"), QStringLiteral("chart.bar"), &MenuBarController::showStats);
    m_todayItem->setToolTip(QStringLiteral("Your click stats, kept on this computer"));
    m_permissionItem = addItem(&menu, QStringLiteral("Allow input access…"),
        QStringLiteral("exclamationmark.triangle.fill"), &MenuBarController::showPermissionHelp);
    menu.addSeparator();

    // 5, 6. The sound and the volume.
    m_soundItem = addItem(&menu, QStringLiteral("Sound"), QStringLiteral("waveform"), nullptr);
    // Here and for the volume the submenu is the item's own, so the plain volume item and the
    // sound item open their lists.
    m_soundItem->setMenu(makeProfileMenu());
    m_volumeRow = new MenuVolumeView;
    connect(m_volumeRow, &MenuVolumeView::volumeChanged, this, &MenuBarController::volumeChanged);
    m_volumeSliderRow = new QWidgetAction(&menu);
    m_volumeSliderRow->setDefaultWidget(m_volumeRow);
    menu.addAction(m_volumeSliderRow);
    m_volumeItem = addItem(&menu, QStringLiteral("Volume"), QStringLiteral("speaker.wave.2.fill"), nullptr);
    m_volumeItem->setMenu(makeVolumeMenu());
    menu.addSeparator();

    // 8-12. The toggles; the pet's item goes before "Launch at Login" once it exists.
    m_releaseItem = addItem(&menu, QStringLiteral("Release Sounds"), QStringLiteral("cursorarrow.click.2"),
        &MenuBarController::toggleRelease);
    m_scrollItem = addItem(
        &menu, QStringLiteral("Scroll Ticks"), QStringLiteral("arrow.up.arrow.down"), &MenuBarController::toggleScroll);
    m_ripplesItem = addItem(
        &menu, QStringLiteral("Click Ripples"), QStringLiteral("circle.circle"), &MenuBarController::toggleRipples);
    m_launchAtLoginItem = addItem(&menu, QStringLiteral("Launch at Login"), QStringLiteral("clock.arrow.circlepath"),
        &MenuBarController::toggleLaunchAtLogin);
    // Checkable items flip their own check mark when chosen; refresh() then sets each one again
    // from the settings.
    for (QAction *toggle : {m_releaseItem, m_scrollItem, m_ripplesItem, m_launchAtLoginItem})
        toggle->setCheckable(true);
    menu.addSeparator();

    // 14-16. Recording, hidden until the recorder exists.
    m_recordItem = addItem(&menu, QStringLiteral("Record Screen…"), QStringLiteral("record.circle"), nullptr);
    m_recordItem->setToolTip(
        QStringLiteral("Record your screen with Zinnet's clicks and ripples, saved to Videos › Zinnet"));
    // call() ignores a hook left unset, and refresh() keeps such items hidden anyway.
    connect(m_recordItem, &QAction::triggered, this, [this] { call(onRecordScreen); });
    m_recordingsItem = addItem(&menu, QStringLiteral("Recordings…"), QStringLiteral("film.stack"), nullptr);
    m_recordingsItem->setToolTip(QStringLiteral("Your screen recordings: watch, rename, share, make clips"));
    connect(m_recordingsItem, &QAction::triggered, this, [this] { call(onShowRecordings); });
    // Kept so that refresh() can hide it along with the two recording items.
    m_recordSeparator = menu.addSeparator();

    // 17-21. The ways into the windows.
    QAction *settingsItem
        = addItem(&menu, QStringLiteral("Settings…"), QStringLiteral("gearshape"), &MenuBarController::showSettings);
    settingsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // With Qt::WidgetShortcut the keys act only while the menu itself has focus, not across the
    // desktop.
    settingsItem->setShortcutContext(Qt::WidgetShortcut);
    m_tourItem = addItem(&menu, QStringLiteral("Welcome Tour…"), QStringLiteral("sparkles"), nullptr);
    connect(m_tourItem, &QAction::triggered, this, [this] { call(onShowWelcomeTour); });
    m_whatsNewItem = addItem(&menu, QStringLiteral("What’s New…"), QStringLiteral("gift"), nullptr);
    connect(m_whatsNewItem, &QAction::triggered, this, [this] { call(onShowWhatsNew); });
    m_updatesItem
        = addItem(&menu, QStringLiteral("Check for Updates…"), QStringLiteral("arrow.triangle.2.circlepath"), nullptr);
    connect(m_updatesItem, &QAction::triggered, this, [this] { call(onCheckForUpdates); });
    addItem(&menu, QStringLiteral("About Zinnet"), QStringLiteral("info.circle"), &MenuBarController::showAbout);
    menu.addSeparator();

    // 23. Quit goes to the application itself, whose quitting rules apply.
    QAction *quitItem = addItem(&menu, QStringLiteral("Quit Zinnet"), QStringLiteral("power"), nullptr);
    quitItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quitItem->setShortcutContext(Qt::WidgetShortcut);
    // Queued, so quitting runs after the menu has finished handling the click. Without an onQuit
    // hook the event loop is simply told to quit.
    connect(
        quitItem, &QAction::triggered, this,
        [this] {
            if (onQuit)
                onQuit();
            else
                QCoreApplication::quit();
        },
        Qt::QueuedConnection);
}

QMenu *MenuBarController::makeProfileMenu()
{
    auto *sounds = new QMenu(QStringLiteral("Sound"), m_menu.get());
    sounds->setToolTipsVisible(true);
    const auto &families = ProfileCatalog::families();
    QFont headerFont = Theme::font(kFamilyHeaderSize, QFont::DemiBold);
    for (std::size_t i = 0; i < families.size(); ++i) {
        const ProfileCatalog::Family &family = families[i];
        // Trays drawn over D-Bus know no section headers, so a family's header is a disabled item.
        if (families.size() >= 2) {
            if (i > 0)
                sounds->addSeparator();
            QAction *header = sounds->addAction(family.title.toUpper());
            header->setFont(headerFont);
            header->setEnabled(false);
        }
        for (const SoundProfile::ID id : family.profiles) {
            const SoundProfile &profile = SoundProfile::profile(id);
            QAction *item = sounds->addAction(profile.name);
            // The id text is what refresh() compares with the current sound's id, and what
            // selectProfile() parses back into a choice.
            item->setData(SoundProfile::idText(id));
            item->setCheckable(true);
            if (!profile.blurb.isEmpty())
                item->setToolTip(profile.blurb);
            item->setIcon(BrandImages::swatchIcon(swatchColour(profile.swatchRGB()), kSwatchDiameter));
            connect(item, &QAction::triggered, this, [this, item] { selectProfile(item); });
            m_profileItems.append(item);
        }
    }
    // The custom entry and its separator stay hidden by refresh() until a custom press sound
    // exists.
    m_customSeparator = sounds->addSeparator();
    m_customItem = sounds->addAction(QStringLiteral("Custom"));
    m_customItem->setData(QStringLiteral("custom"));
    m_customItem->setCheckable(true);
    m_customItem->setToolTip(QStringLiteral("Your own sounds, from Customize."));
    m_customItem->setIcon(BrandImages::swatchIcon(swatchColour(ProfileCatalog::customSwatch()), kSwatchDiameter));
    connect(m_customItem, &QAction::triggered, this, [this] { selectProfile(m_customItem); });
    m_profileItems.append(m_customItem);
    return sounds;
}

QMenu *MenuBarController::makeVolumeMenu()
{
    auto *levels = new QMenu(QStringLiteral("Volume"), m_menu.get());
    // Each level carries its percent; choosing 30% passes 30 / 100.0 = 0.3 to volumeChanged().
    for (int percent = 0; percent <= 100; percent += kVolumeLevelStep) {
        QAction *level = levels->addAction(QStringLiteral("%1%").arg(percent));
        level->setCheckable(true);
        level->setData(percent);
        connect(level, &QAction::triggered, this, [this, percent] { volumeChanged(percent / 100.0); });
        m_volumeLevels.append(level);
    }
    return levels;
}

void MenuBarController::decideRows(Rows rows)
{
    // Automatic is settled by whether Qt gave the menu a platform menu.
    if (rows == Rows::Automatic) {
        // A tray icon exported over D-Bus gets a platform menu for its context menu; a tray that embeds the
        // icon (XEmbed) pops up the QMenu itself and shows its widgets.
        rows = m_menu->platformMenu() ? Rows::PlainItems : Rows::Widgets;
    }
    m_rows = rows;
    const bool widgets = rows == Rows::Widgets;
    m_headerRow->setVisible(widgets);
    m_volumeSliderRow->setVisible(widgets);
    m_headerItem->setVisible(!widgets);
    // Applies to both parts: the widget header and slider, or the plain header and volume submenu,
    // never both.
    m_volumeItem->setVisible(!widgets);
}

std::optional<QString> MenuBarController::shownCount() const
{
    // The sentinel reads as no count, so applyIcon() draws no number while it is stored.
    if (m_shownCount == redrawCount())
        return std::nullopt;
    return m_shownCount;
}

int MenuBarController::volumePercent(double volume)
{
    // Example: 0.736 gives 73.6, which rounds to 74.
    return int(std::lround(volume * 100));
}

QString MenuBarController::statusLine() const
{
    // Priority order: a missing permission beats paused, and paused beats the "sound · volume"
    // line, e.g. "Custom · 40%".
    if (m_permissionMissing)
        return QStringLiteral("Needs input access");
    if (!m_settings.isEnabled())
        return QStringLiteral("Paused");
    return soundName(m_settings.sound()) + QStringLiteral(" · ") + QString::number(volumePercent(m_settings.volume()))
        + QStringLiteral("%");
}

std::optional<QRect> MenuBarController::iconScreenFrame() const
{
    // No frame when the icon is hidden, has empty geometry, or has a centre that lies on no
    // screen; readTrayColours() then cannot sample around it.
    if (!m_tray->isVisible())
        return std::nullopt;
    const QRect frame = m_tray->geometry();
    if (frame.width() <= 0 || frame.height() <= 0)
        return std::nullopt;
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->geometry().contains(frame.center()))
            return frame;
    return std::nullopt;
}

void MenuBarController::setPermissionMissing(bool missing)
{
    m_permissionMissing = missing;
    refresh();
}

void MenuBarController::refresh()
{
    const SoundChoice sound = m_settings.sound();
    const bool on = m_settings.isEnabled();
    const QString status = statusLine();
    m_header->update(on, status, m_permissionMissing);
    m_headerItem->setText(QStringLiteral("Zinnet: ") + status);
    m_headerItem->setChecked(on);

    const double volume = m_settings.volume();
    m_volumeRow->setVolume(volume);
    const int percent = volumePercent(volume);
    m_volumeItem->setText(QStringLiteral("Volume: %1%").arg(percent));
    // A level is checked only on an exact match, so a volume of 73% leaves every level unchecked.
    for (QAction *level : std::as_const(m_volumeLevels))
        level->setChecked(level->data().toInt() == percent);

    const QString soundId = sound.id();
    for (QAction *item : std::as_const(m_profileItems))
        item->setChecked(item->data().typeId() == QMetaType::QString && item->data().toString() == soundId);
    const bool hasCustom = m_customSounds.hasPress();
    m_customItem->setVisible(hasCustom);
    m_customSeparator->setVisible(hasCustom);

    m_ripplesItem->setChecked(m_settings.ripplesEnabled());
    m_scrollItem->setChecked(m_settings.scrollTicksEnabled());
    m_releaseItem->setChecked(m_settings.releaseSoundsEnabled());
    // A menu item has no mixed state; approval is never asked for on Linux anyway.
    m_launchAtLoginItem->setChecked(m_launchAtLogin.status() == LaunchAtLogin::Status::Enabled);
    m_permissionItem->setVisible(m_permissionMissing);

    // Items of the parts that plug in later.
    m_recordItem->setVisible(bool(onRecordScreen));
    m_recordingsItem->setVisible(bool(onShowRecordings));
    m_recordSeparator->setVisible(onRecordScreen || onShowRecordings);
    m_tourItem->setVisible(bool(onShowWelcomeTour));
    m_whatsNewItem->setVisible(bool(onShowWhatsNew));
    // Linux has no update framework, so updates are never available and the item stays enabled: it leads to
    // the explanation.
    m_updatesItem->setVisible(bool(onCheckForUpdates));
    m_updatesItem->setEnabled(true);

    // The icon is drawn before updateToday(), whose count rule may draw it once more with the new
    // count.
    applyIcon();
    applyToolTip();
    updateToday();
}

void MenuBarController::updateToday()
{
    // Hidden until setToday() first runs; the count rule is not reached before then.
    m_todayItem->setVisible(m_hasToday);
    if (!m_hasToday)
        return;
    const bool inlineFlame = bool(m_menuStyle);
    m_todayItem->setText(todayLine(m_todayClicks, m_streak, inlineFlame));
    m_todayItem->setToolTip(todayToolTip(m_todayClicks, m_streak));
    const bool flameIcon = m_streak > 1 && !inlineFlame;
    // Clearing the stored tint makes tintSymbols() paint the today item again even when the
    // resolved colour did not change.
    for (SymbolItem &entry : m_symbolItems) {
        if (entry.item != m_todayItem)
            continue;
        const QString symbol = flameIcon ? QStringLiteral("flame.fill") : QStringLiteral("chart.bar");
        const QColor colour = flameIcon ? Theme::orange().resolve(m_menu.get()) : QColor();
        if (entry.symbol != symbol || entry.colour != colour) {
            entry.symbol = symbol;
            entry.colour = colour;
            entry.tint = QColor(); // painted afresh
            tintSymbols();
        }
    }
    applyCount();
}

// The count rule: the icon shows today's count while "menuBarCount" is on, and is redrawn only when the text
// changes.
void MenuBarController::applyCount()
{
    // While the recording look shows, the stored count is left as it is. setRecordingLook() later
    // forces the redraw by way of the sentinel.
    if (m_settings.showMenuBarCount()) {
        const QString text = StatsFormat::compact(m_todayClicks);
        if (showingRecording() || m_shownCount == text)
            return;
        m_shownCount = text;
    } else {
        if (showingRecording() || !m_shownCount)
            return;
        m_shownCount.reset();
    }
    applyIcon();
}

void MenuBarController::applyIcon()
{
    TrayIconLook look;
    look.scheme = Appearance::shared().panelColorScheme();
    look.ink = m_trayInk;
    // The outlined pictures are used while no tray ink has been read; the symbolic icon is used
    // only for plain rows when its file is installed.
    look.outlined = !m_trayInk.isValid();
    look.symbolic = m_rows == Rows::PlainItems && symbolicIconInstalled();
    look.highlighted = m_highlighted;
    // The recording kind leaves glyph, dimming and count at their defaults.
    if (showingRecording()) {
        look.kind = TrayIconLook::Kind::Recording;
    } else {
        const Seasonal *seasonal = Seasonal::shared();
        look.glyph = BrandImages::glyphForLook(seasonal && seasonal->isHalloween());
        look.dimmed = !m_settings.isEnabled() || m_permissionMissing;
        look.count = shownCount().value_or(QString());
    }
    // Equal looks are skipped, so repeated refreshes do not hand the tray a new icon each time.
    if (m_iconDrawn && look == m_drawnLook)
        return;
    m_drawnLook = look;
    m_iconDrawn = true;
    m_tray->setIcon(TrayIconArt::icon(look));
}

bool MenuBarController::symbolicIconInstalled()
{
    // Static, so the file is looked up only once in the life of the process.
    static const bool installed = !QStandardPaths::locate(QStandardPaths::GenericDataLocation,
        QStringLiteral("icons/hicolor/symbolic/apps/%1.svg").arg(TrayIconArt::kSymbolicName))
                                       .isEmpty();
    return installed;
}

void MenuBarController::readTrayColours()
{
    // Only a tray that embeds the icon can be asked; a tray drawn from D-Bus tints the symbolic icon itself
    // or shows the outlined pictures.
    QColor ink;
    if (m_rows == Rows::Widgets) {
        if (const std::optional<QColor> published = TrayColors::publishedForeground()) {
            ink = *published;
        } else if (const std::optional<QRect> frame = iconScreenFrame()) {
            if (const std::optional<QColor> background = TrayColors::backgroundAround(*frame)) {
                // Example: a background of lightness 0.2 counts as a dark panel, so the ink is the
                // primary colour's dark form.
                const ColorScheme panel = background->lightnessF() < 0.5 ? ColorScheme::Dark : ColorScheme::Light;
                ink = Theme::primary().resolve(panel);
            }
        }
    }
    // Two invalid colours compare equal, so a tray that cannot be read never causes a redraw.
    if (ink == m_trayInk)
        return;
    m_trayInk = ink;
    applyIcon();
}

void MenuBarController::applyToolTip()
{
    QString tip;
    // The recording tooltip takes priority; it reads m_recordingElapsed, which setRecordingLook()
    // sets.
    if (showingRecording()) {
        // A tray has no room for the clock beside the icon, so the clock goes under the tooltip's sentence.
        tip = QStringLiteral("Zinnet is recording the screen. Click to stop.\n") + *m_recordingElapsed;
    } else if (m_permissionMissing) {
        tip = QStringLiteral("Zinnet: needs input access");
    } else {
        tip = QStringLiteral("Zinnet: %1 · %2")
                  .arg(m_settings.isEnabled() ? QStringLiteral("On") : QStringLiteral("Paused"),
                      soundName(m_settings.sound()));
    }
    // Set only on change, so frequent refreshes leave the tooltip untouched.
    if (m_tray->toolTip() != tip)
        m_tray->setToolTip(tip);
}

void MenuBarController::flashIcon()
{
    bool highlighted = true;
    for (const double at : kFlashTimes) {
        // Each step captures its own state. A flash started during another one interleaves with
        // it, and whichever step runs last sets the final state.
        m_scheduler.after(at, this, [this, highlighted] {
            m_highlighted = highlighted;
            applyIcon();
        });
        highlighted = !highlighted;
    }
}

void MenuBarController::redrawGlyph()
{
    // While recording, the recording look stays and the glyph is not redrawn.
    if (!showingRecording())
        applyIcon();
}

void MenuBarController::setToday(qint64 clicks, int streak)
{
    // Repeated identical values do no work after the first call, which is what makes the today
    // item visible.
    if (m_hasToday && clicks == m_todayClicks && streak == m_streak)
        return;
    m_hasToday = true;
    m_todayClicks = clicks;
    m_streak = streak;
    updateToday();
}

void MenuBarController::setRecordingLook(const std::optional<QString> &elapsed)
{
    // Each tick while recording passes the new clock text; it redraws the icon (skipped if
    // unchanged) and updates the tooltip.
    if (elapsed) {
        m_recordingElapsed = elapsed;
        applyIcon();
        applyToolTip();
        return;
    }
    // Clearing when not recording does nothing.
    if (!showingRecording())
        return;
    m_recordingElapsed.reset();
    // Equal to no count text, so the count rule puts back the plain or the count look even if the count did
    // not change meanwhile.
    m_shownCount = redrawCount();
    // refresh() draws the plain icon at once and reaches applyCount() only when today's data
    // exists. Otherwise the sentinel would stay stored, so it is cleared here.
    refresh();
    if (!m_hasToday)
        m_shownCount.reset();
}

void MenuBarController::setRecordItem(const QString &title, const QString &symbol, bool enabled, const QColor &colour)
{
    m_recordItem->setText(title);
    m_recordItem->setEnabled(enabled);
    for (SymbolItem &entry : m_symbolItems) {
        // Only the record item's entry, and only when its symbol or colour actually changed, loses
        // its tint and gets painted again.
        if (entry.item != m_recordItem || (entry.symbol == symbol && entry.colour == colour))
            continue;
        entry.symbol = symbol;
        entry.colour = colour;
        entry.tint = QColor(); // painted anew below
    }
    tintSymbols();
}

void MenuBarController::setPetItem(QAction *item, const QString &symbol)
{
    // Inserted just before "Launch at Login", so the pet's toggle sits with the other toggles.
    m_menu->insertAction(m_launchAtLoginItem, item);
    m_symbolItems.push_back({item, m_menu.get(), symbol, QColor()});
    tintSymbols();
}

void MenuBarController::menuWillOpen()
{
    // The tray colour, the login status and the palette tints are all refreshed just before the
    // menu is drawn.
    readTrayColours();
    m_launchAtLogin.refresh();
    tintSymbols();
    refresh();
}

void MenuBarController::tintSymbols()
{
    for (SymbolItem &entry : m_symbolItems) {
        // An entry with no colour of its own follows the text colour of its menu's palette. An
        // icon is rebuilt only when its tint changed.
        const QColor tint = entry.colour.isValid() ? entry.colour
                                                   : entry.menu->palette().color(QPalette::Active, QPalette::Text);
        if (tint != entry.tint) {
            entry.item->setIcon(Icons::icon(entry.symbol, tint));
            entry.tint = tint;
        }
    }
}

void MenuBarController::trayActivated(int reason)
{
    // A click on an embedded icon opens the menu under it, as a right click does; a desktop that draws the
    // menu from D-Bus opens it by itself.
    if (reason != QSystemTrayIcon::Trigger || m_rows != Rows::Widgets || m_menu->isVisible())
        return;
    const QRect frame = m_tray->geometry();
    // Pops up at the icon's bottom-left corner, or at the pointer when the tray gives no valid
    // geometry.
    m_menu->popup(frame.isValid() ? frame.bottomLeft() : QCursor::pos());
}

void MenuBarController::call(const std::function<void()> &action)
{
    if (action)
        action();
}

void MenuBarController::setEnabledFromMenu(bool on)
{
    m_settings.setEnabled(on);
    refresh();
}

void MenuBarController::showStats()
{
    if (MenuBarActions *a = actions()) {
        // The tab is requested before the window opens, so the settings window can show statistics
        // first.
        a->model().setRequestedTab(AppModel::Tab::Stats);
        a->showSettings();
    }
}

void MenuBarController::showPermissionHelp()
{
    if (MenuBarActions *a = actions())
        a->showPermissionHelp();
}

void MenuBarController::selectProfile(QAction *item)
{
    const QVariant data = item->data();
    const std::optional<SoundChoice> choice
        = data.typeId() == QMetaType::QString ? SoundChoice::fromId(data.toString()) : std::nullopt;
    // An id that does not parse changes no setting; refresh() puts the check marks back.
    if (!choice) {
        refresh(); // the item's own check mark flipped when it was chosen
        return;
    }
    m_settings.setSound(*choice);
    refresh();
    MenuBarActions *a = actions();
    // A preview plays only while the program is on, and only if the actions object still exists.
    if (a && m_settings.isEnabled())
        a->previewClick();
}

void MenuBarController::volumeChanged(double volume)
{
    m_settings.setVolume(volume);
    refresh();
    // One preview once the slider rests, at the new volume.
    m_scheduler.cancel(m_previewTimer);
    m_previewTimer = m_scheduler.after(kVolumePreviewDelay, this, [this] {
        m_previewTimer = 0;
        MenuBarActions *a = actions();
        if (a && m_settings.isEnabled())
            a->previewClick();
    });
}

void MenuBarController::toggleRelease()
{
    m_settings.setReleaseSoundsEnabled(!m_settings.releaseSoundsEnabled());
    refresh();
}

void MenuBarController::toggleScroll()
{
    m_settings.setScrollTicksEnabled(!m_settings.scrollTicksEnabled());
    refresh();
}

void MenuBarController::toggleRipples()
{
    m_settings.setRipplesEnabled(!m_settings.ripplesEnabled());
    refresh();
}

void MenuBarController::toggleLaunchAtLogin()
{
    // refresh() reads the login status back after the toggle, so the check mark shows what
    // actually took effect.
    m_launchAtLogin.toggle();
    refresh();
}

void MenuBarController::showSettings()
{
    // Does nothing once the actions object is gone.
    if (MenuBarActions *a = actions())
        a->showSettings();
}

void MenuBarController::showAbout()
{
    if (MenuBarActions *a = actions())
        a->showAbout();
}

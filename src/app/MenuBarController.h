// MenuBarController.h: Zinnet's presence in the system tray: the icon (everyday or seasonal glyph, dimmed while
// the clicks are off or can't be heard, today's count, the recording look, a short flash) with its tooltip,
// and the tray menu, built once and refreshed whenever settings change, the permission state changes or the
// menu opens. Trays that show the menu themselves (XEmbed) get the header and volume rows as widgets; where
// the desktop draws the menu from D-Bus (StatusNotifierItem), which shows no widgets, the same rows are plain
// items: a checkable "Zinnet: <status>" item and a "Volume" submenu. Owned by the application; main thread only.
#pragma once

#include "app/TrayIconArt.h"
#include "base/Scheduler.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CustomSounds;
class LaunchAtLogin;
class MenuBarActions;
class MenuHeaderView;
class MenuVolumeView;
class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidgetAction;
class Settings;
class TrayMenuStyle;

class MenuBarController : public QObject
{
    Q_OBJECT

public:
    // How the header and volume rows appear.
    enum class Rows {
        Automatic, // widgets when the tray shows the menu itself, plain items when the desktop draws it from D-Bus
        Widgets,
        PlainItems,
    };

    // `actions` (the application) is held weakly: once that QObject is gone, the items that need it do nothing
    // (actions that are no QObject must outlive the controller). Shows the icon at once.
    MenuBarController(Settings &settings, LaunchAtLogin &launchAtLogin, CustomSounds &customSounds,
        MenuBarActions *actions, Scheduler &scheduler, Rows rows = Rows::Automatic, QObject *parent = nullptr);
    ~MenuBarController() override;

    QSystemTrayIcon *trayIcon() const { return m_tray.get(); }
    QMenu *menu() const { return m_menu.get(); }
    MenuHeaderView *header() const { return m_header; }
    MenuVolumeView *volumeRow() const { return m_volumeRow; }
    // Widgets or PlainItems, as decided at construction.
    Rows rows() const { return m_rows; }

    bool permissionMissing() const { return m_permissionMissing; }
    bool showingRecording() const { return m_recordingElapsed.has_value(); }
    // The count the icon shows now; none while it shows none.
    std::optional<QString> shownCount() const;
    // What the icon shows now.
    const TrayIconLook &iconLook() const { return m_drawnLook; }
    // The header's status: "Needs input access", "<sound> · <percent>%" or "Paused".
    QString statusLine() const;
    // The icon's place on screen for pointing at it; none where the tray tells no position (D-Bus trays),
    // while it is hidden or when no screen holds its middle.
    std::optional<QRect> iconScreenFrame() const;

    // A volume as a whole percentage, halves away from zero.
    static int volumePercent(double volume);

    // Set by the application from its listening state; refreshes.
    void setPermissionMissing(bool missing);
    // Pushes the settings, the permission state and the custom sound into the items and the icon.
    void refresh();
    // Today's line and the count in the icon.
    void updateToday();
    // Blinks the icon: highlighted at 0 s, plain at 0.18 s, highlighted at 0.36 s, plain at 0.54 s.
    void flashIcon();
    // Draws the glyph of the current seasonal look, unless the recording look owns the icon.
    void redrawGlyph();

    // Where later parts plug in. Until they do, their items stay hidden.
    // Statistics: today's clicks (all buttons) and the streak in days. The first call shows the today line and
    // lets the icon show the count.
    void setToday(qint64 clicks, int streak);
    // Recorder: the recording look with the recording's clock (`elapsed`, e.g. "0:05"), or none to go back
    // to the plain or count look.
    void setRecordingLook(const std::optional<QString> &elapsed);
    // Recorder: the record item's title, symbol (tinted like the others, or in the recorder's red) and
    // whether it can be chosen, as the recorder's state asks.
    void setRecordItem(const QString &title, const QString &symbol, bool enabled, const QColor &colour = {});
    // Desktop pet: its own item with its symbol (tinted like the other items'), placed after "Click Ripples".
    void setPetItem(QAction *item, const QString &symbol);
    // Recorder, recordings window, tour, release notes and updates: each item shows once its action is set
    // (at the next refresh).
    std::function<void()> onRecordScreen;
    std::function<void()> onShowRecordings;
    std::function<void()> onShowWelcomeTour;
    std::function<void()> onShowWhatsNew;
    std::function<void()> onCheckForUpdates;
    // Quit: the application's own quitting rules (a recording under way is finished first); unset, the
    // application quits at once.
    std::function<void()> onQuit;

private:
    MenuBarActions *actions() const;
    void buildMenu();
    QMenu *makeProfileMenu();
    QMenu *makeVolumeMenu();
    QAction *addItem(QMenu *menu, const QString &title, const QString &symbol, void (MenuBarController::*slot)());
    void decideRows(Rows rows);
    void menuWillOpen();
    // Paints the items' symbols in the menus' text colour, when it changed since they were last painted.
    void tintSymbols();
    void applyCount();
    void applyIcon();
    // Reads the colour that reads on the tray (XEmbed trays only) and redraws the icon when it changed.
    void readTrayColours();
    static bool symbolicIconInstalled();
    void applyToolTip();
    void trayActivated(int reason);

    void setEnabledFromMenu(bool on);
    void showStats();
    void showPermissionHelp();
    void selectProfile(QAction *item);
    void volumeChanged(double volume);
    void toggleRelease();
    void toggleScroll();
    void toggleRipples();
    void toggleLaunchAtLogin();
    void showSettings();
    void showAbout();
    void call(const std::function<void()> &action);

    Settings &m_settings;
    LaunchAtLogin &m_launchAtLogin;
    CustomSounds &m_customSounds;
    MenuBarActions *m_actions;
    QPointer<QObject> m_actionsObject; // the actions as a QObject, which tells when they are gone
    bool m_actionsWatched; // false when the actions are no QObject (then they must outlive the controller)
    Scheduler &m_scheduler;
    Rows m_rows = Rows::Widgets;

    std::unique_ptr<TrayMenuStyle> m_menuStyle;
    struct SymbolItem
    {
        QAction *item; // owned by its menu, which lives as long as this controller
        QMenu *menu;
        QString symbol;
        QColor tint; // what it was painted in
        QColor colour; // its own colour; invalid: the menu's text colour
    };
    std::vector<SymbolItem> m_symbolItems;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    MenuHeaderView *m_header = nullptr;
    MenuVolumeView *m_volumeRow = nullptr;
    QWidgetAction *m_headerRow = nullptr;
    QAction *m_headerItem = nullptr;
    QAction *m_todayItem = nullptr;
    QAction *m_permissionItem = nullptr;
    QAction *m_soundItem = nullptr;
    QWidgetAction *m_volumeSliderRow = nullptr;
    QAction *m_volumeItem = nullptr;
    QList<QAction *> m_volumeLevels;
    QAction *m_releaseItem = nullptr;
    QAction *m_scrollItem = nullptr;
    QAction *m_ripplesItem = nullptr;
    QAction *m_launchAtLoginItem = nullptr;
    QAction *m_recordItem = nullptr;
    QAction *m_recordingsItem = nullptr;
    QAction *m_recordSeparator = nullptr;
    QAction *m_tourItem = nullptr;
    QAction *m_whatsNewItem = nullptr;
    QAction *m_updatesItem = nullptr;
    QList<QAction *> m_profileItems;
    QAction *m_customSeparator = nullptr;
    QAction *m_customItem = nullptr;

    bool m_permissionMissing = false;
    bool m_hasToday = false;
    qint64 m_todayClicks = 0;
    int m_streak = 0;
    std::optional<QString> m_shownCount;
    std::optional<QString> m_recordingElapsed;
    bool m_highlighted = false;
    TrayIconLook m_drawnLook;
    QColor m_trayInk; // what reads on the tray, when it could be told; invalid: the outlined glyph
    bool m_iconDrawn = false;
    Scheduler::TaskId m_previewTimer = 0;
};

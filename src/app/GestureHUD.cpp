// GestureHUD.cpp: the click-shortcut indicator's messages, look and place.
#include "app/GestureHUD.h"

#include "feedback/SoundEngine.h"
#include "model/Runtime.h"
#include "model/ScrollSound.h"
#include "model/Settings.h"
#include "model/SoundProfile.h"
#include "theme/Theme.h"

#include <QCursor>

#include <algorithm>

namespace {

// Worked example for origin(): with the pointer at (100, 200) and room below, the capsule's
// top-left corner lands at (118, 214).
constexpr double kBelow = 14; // from the pointer down to the capsule's top
constexpr double kRight = 18; // from the pointer to the capsule's left edge
constexpr double kAbove = 18; // from the capsule's bottom up to the pointer, when there is no room below
constexpr double kMargin = 4; // kept inside the screen's visible area

// The recorder's red, as its bar and indicator show it.
QColor recorderRed()
{
    // A fixed colour, not resolved against a colour scheme, so both recording messages keep the
    // same red.
    return QColor::fromRgbF(1.0f, 0.27f, 0.23f);
}

} // namespace

// The three hooks get working defaults here; tests can replace any of them after construction.
GestureHUD::GestureHUD(Scheduler &scheduler, Animator &animator)
    : m_panel(scheduler, animator, QStringLiteral("Zinnet shortcut indicator"))
{
    // Looks the engine up at each tick, so it plays nothing while no engine exists and needs no
    // reference held.
    playTick = [] {
        if (SoundEngine *engine = Runtime::engine())
            engine->playTick(std::nullopt, ScrollSound::style(ScrollStyle::Rotary), 1.0);
    };
    pointer = [] { return QPointF(QCursor::pos()); };
    // A plain function pointer, which std::function takes as it is.
    screens = &Screens::areas;
}

GestureHUD::Message GestureHUD::confirmation(ClickShortcutAction action, std::optional<RecorderState> recorder)
{
    // The capsule is always dark: the colours' dark forms.
    const ColorScheme dark = ColorScheme::Dark;
    // Both tints are resolved once per call, even for the cases that use neither.
    const QColor accent = Theme::accent().resolve(dark);
    const QColor gray = Theme::system(Theme::SystemColor::Gray).resolve(dark);
    // Can be null; then the on/off message reads "Zinnet On" and the next-sound message keeps the
    // generic "Next sound" label.
    const Settings *settings = Runtime::settings();
    switch (action) {
    case ClickShortcutAction::ToggleRecording:
        // Read after the toggle ran: Idle means it just stopped. Any other state, and also no
        // recorder at all (nullopt never equals Idle), gives "Recording".
        if (recorder == RecorderState::Idle)
            return {QStringLiteral("stop.circle.fill"), QStringLiteral("Recording stopped"), recorderRed()};
        return {QStringLiteral("record.circle.fill"), QStringLiteral("Recording"), recorderRed()};
    case ClickShortcutAction::DiscardRecording:
        return {QStringLiteral("trash.fill"), QStringLiteral("Recording discarded"), gray};
    case ClickShortcutAction::ToggleZinnet:
        if (settings && !settings->isEnabled())
            return {QStringLiteral("speaker.slash.fill"), QStringLiteral("Zinnet Off"), gray};
        return {QStringLiteral("speaker.wave.2.fill"), QStringLiteral("Zinnet On"), accent};
    case ClickShortcutAction::NextSound: {
        QString name = QStringLiteral("Next sound");
        if (settings) {
            const SoundChoice sound = settings->sound();
            name = sound.isCustom() ? QStringLiteral("Custom") : SoundProfile::profile(sound.profile()).name;
        }
        return {QStringLiteral("speaker.wave.2.fill"), name, accent};
    }
    }
    // Reached only for a value outside the enum's cases: an empty message, which still shows an
    // empty capsule.
    return {};
}

HudPanel::Look GestureHUD::look(const Message &message)
{
    HudPanel::Look look;
    look.symbol = message.symbol;
    look.symbolFontSize = 12;
    look.symbolColor = message.tint;
    look.text = message.text;
    look.font = Theme::font(12, QFont::DemiBold);
    look.textColor = Qt::white;
    look.spacing = 7;
    look.padding = 12;
    // Width 0 makes HudPanel::fittingSize fit the width to the row plus twice the padding; only
    // the height is fixed.
    look.size = QSizeF(0, kHeight);
    // 0.14 × 255 = 35.7, rounded to an alpha of 36.
    look.rimColor = QColor(255, 255, 255, qRound(0.14 * 255));
    return look;
}

QPointF GestureHUD::origin(QPointF mouse, QSizeF size, const QList<Screens::Area> &screens)
{
    QPointF corner(mouse.x() + kRight, mouse.y() + kBelow);
    const auto screen = std::find_if(
        screens.begin(), screens.end(), [&](const Screens::Area &area) { return area.frame.contains(mouse); });
    if (screen == screens.end())
        return corner;
    const QRectF &visible = screen->visibleFrame;
    // The right-edge clamp runs after the left one, so a capsule wider than the visible area ends
    // up pushed off its left side.
    corner.setX(std::max(corner.x(), visible.left() + kMargin));
    corner.setX(std::min(corner.x(), visible.right() - size.width() - kMargin));
    // Example: visible bottom 1080 and pointer at y 1070 with height 30 gives 1084 + 30 > 1076, so
    // y becomes 1070 − 18 − 30 = 1022. The top is never clamped.
    if (corner.y() + size.height() > visible.bottom() - kMargin)
        corner.setY(mouse.y() - kAbove - size.height());
    return corner;
}

void GestureHUD::show(const Message &message)
{
    // The tick sounds before the panel is laid out, even when the message is empty.
    if (playTick)
        playTick();
    const HudPanel::Look capsule = look(message);
    const QSizeF size = HudPanel::fittingSize(capsule);
    // Without the hooks the pointer counts as (0, 0) and no screens are known, so origin() skips
    // clamping.
    const QPointF place = origin(pointer ? pointer() : QPointF(), size, screens ? screens() : QList<Screens::Area>());
    m_panel.show(capsule, place, kFadeIn, kHold);
}

void GestureHUD::confirm(ClickShortcutAction action)
{
    // While recorderState is unset, a recording toggle always confirms "Recording".
    show(confirmation(action, recorderState ? recorderState() : std::nullopt));
}

// ToggleHUD.cpp: the on/off indicator's look and place.
#include "app/ToggleHUD.h"

#include "theme/Theme.h"

#include <QCursor>

ToggleHUD::ToggleHUD(Scheduler &scheduler, Animator &animator)
    : m_panel(scheduler, animator, QStringLiteral("Zinnet on/off indicator"))
{
    // These defaults read the real pointer and screens. Either can be replaced or cleared.
    pointer = [] { return QPointF(QCursor::pos()); };
    screens = &Screens::areas;
}

HudPanel::Look ToggleHUD::look(bool isOn)
{
    // The heads-up material is dark in either appearance, so the dark forms of the colours read on it.
    const ColorScheme dark = ColorScheme::Dark;
    HudPanel::Look look;
    look.symbol = isOn ? QStringLiteral("speaker.wave.2.fill") : QStringLiteral("speaker.slash.fill");
    look.symbolFontSize = 15;
    look.symbolColor = isOn ? Theme::accent().resolve(dark) : Theme::text(Theme::TextRole::Secondary).resolve(dark);
    look.symbolFrame = 20;
    look.text = isOn ? QStringLiteral("Zinnet On") : QStringLiteral("Zinnet Off");
    look.font = Theme::font(14, QFont::DemiBold);
    look.textColor = Theme::primary().resolve(dark);
    look.spacing = 10;
    look.size = QSizeF(kWidth, kHeight);
    look.rimColor = Theme::boxStroke().resolve(dark);
    return look;
}

// If no screen's frame contains the pointer, the first screen in the list is used.
std::optional<QPointF> ToggleHUD::origin(QPointF pointer, const QList<Screens::Area> &screens)
{
    if (screens.isEmpty())
        return std::nullopt;
    const Screens::Area *area = &screens.first();
    for (const Screens::Area &candidate : screens) {
        if (candidate.frame.contains(pointer)) {
            area = &candidate;
            break;
        }
    }
    const QRectF &visible = area->visibleFrame;
    // For a visibleFrame of (0, 0, 1920, 1040), x is 960 - 95 = 865 and y is 1040 - 90 - 48 = 902.
    return QPointF(visible.center().x() - kWidth / 2, visible.bottom() - kRise - kHeight);
}

void ToggleHUD::show(bool isOn)
{
    // A cleared pointer falls back to (0, 0). Cleared screens yield an empty list, so origin
    // returns no position.
    const auto place = origin(pointer ? pointer() : QPointF(), screens ? screens() : QList<Screens::Area>());
    m_panel.show(look(isOn), place, 0, kHold);
}

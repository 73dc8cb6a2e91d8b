// CustomizePane.cpp: the column's sections in order.
#include "settings-ui/CustomizePane.h"

#include "settings-ui/ClickShortcutsSection.h"
#include "settings-ui/SettingsContext.h"

CustomizePane::CustomizePane(const SettingsContext &context, QWidget *parent)
    : PaneScrollArea(QMargins(20, 6, 20, 20), 18, parent)
{
    if (QWidget *recordings = context.make(context.recordingsSection))
        addPiece(recordings);
    if (context.shortcutStore) {
        m_shortcuts = new ClickShortcutsSection(*context.shortcutStore, context.model.scheduler());
        m_shortcuts->onTick = context.playStyleTick;
        addPiece(m_shortcuts);
    }
}

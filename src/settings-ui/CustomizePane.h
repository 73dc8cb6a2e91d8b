// CustomizePane.h: the Customize tab: one scrolling column of the sections that fine-tune the sounds,
// ripples and behaviour. Built afresh each time the tab is chosen. Main thread only.
#pragma once

#include "settings-ui/PaneScrollArea.h"

struct SettingsContext;
class ClickShortcutsSection;

class CustomizePane : public PaneScrollArea
{
    Q_OBJECT

public:
    explicit CustomizePane(const SettingsContext &context, QWidget *parent = nullptr);

    ClickShortcutsSection *clickShortcuts() const { return m_shortcuts; }

private:
    ClickShortcutsSection *m_shortcuts = nullptr;
};

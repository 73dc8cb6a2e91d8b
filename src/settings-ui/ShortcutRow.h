// ShortcutRow.h: one action's row in the click-shortcut section: its symbol, title, and below the title
// either the action's custom rhythm as compact dots or its detail line, then the rhythm menu (off, the
// ready-made rhythms with a note on the ones another action uses, the custom rhythm, "Record a Rhythm…").
// Reads and writes the store; the section decides when its recorder is open. Main thread only.
#pragma once

#include "input/ClickPattern.h"
#include "input/ClickShortcutAction.h"
#include "theme/DynamicColor.h"

#include <QWidget>

#include <functional>
#include <optional>

class ClickShortcutStore;
class MenuButton;
class PatternDots;
class QMenu;
class TextLabel;

class ShortcutRow : public QWidget
{
    Q_OBJECT

public:
    // `store` must outlive the row.
    ShortcutRow(ClickShortcutAction action, ClickShortcutStore &store, QWidget *parent = nullptr);

    // Opens this row's recorder ("Record a Rhythm…"); the section sets it.
    std::function<void()> onRecord;

    ClickShortcutAction action() const { return m_action; }
    bool isRecording() const { return m_recording; }
    // While this row's recorder is open the detail line shows in place of a custom rhythm's dots.
    void setRecording(bool recording);
    // Follows the store: the menu's label and opacity, dots or detail line.
    void refresh();

    MenuButton *menuButton() const { return m_menu; }
    PatternDots *dots() const { return m_dots; }
    TextLabel *detailLabel() const { return m_detail; }

    // The row's symbol and its colour.
    static QString symbol(ClickShortcutAction action);
    static const DynamicColor &tint(ClickShortcutAction action);
    // A bound rhythm is custom when it equals none of the ready-made ones.
    static bool isCustom(const std::optional<ClickPattern> &pattern);

    static constexpr qreal kDormantOpacity = 0.55; // the menu while click shortcuts are off

private:
    std::optional<ClickPattern> bound() const;
    void populate(QMenu &menu);

    ClickShortcutAction m_action;
    ClickShortcutStore &m_store;
    bool m_recording = false;
    PatternDots *m_dots;
    TextLabel *m_detail;
    MenuButton *m_menu;
};

// NibboPetSection.h: the pet's group in the settings window's Basics tab: the heading "Nibbo" (with a hint
// while the pet is shown) and one group with the switch that shows or removes the pet and, below it, its
// size, always-on-top and hide-in-recordings choices, dimmed and inert while the pet is off. Every control
// writes the pet's settings at once and follows changes made elsewhere (the context menu, the tray item).
// Main thread only.
#pragma once

#include <QWidget>

class PetSettings;
class QGraphicsOpacityEffect;
class SectionTitle;
class SegmentedControl;
class SwitchToggle;

class NibboPetSection : public QWidget
{
    Q_OBJECT

public:
    explicit NibboPetSection(PetSettings &pet, QWidget *parent = nullptr);

    SectionTitle *title() const { return m_title; }
    SwitchToggle *enabledSwitch() const { return m_enabled; }
    SegmentedControl *sizePicker() const { return m_size; }
    SwitchToggle *onTopSwitch() const { return m_onTop; }
    SwitchToggle *hideSwitch() const { return m_hide; }
    // The three rows that depend on the pet being on.
    QWidget *dependentRows() const { return m_dependent; }

private:
    void refresh();

    PetSettings &m_pet;
    SectionTitle *m_title;
    SwitchToggle *m_enabled;
    SegmentedControl *m_size;
    SwitchToggle *m_onTop;
    SwitchToggle *m_hide;
    QWidget *m_dependent;
    QGraphicsOpacityEffect *m_fade;
};

// StagePane.h: the settings window's sidebar: the program's icon, its name with the listening status and
// the master switch, the place of the try-it pad, and the footer at the bottom, over the sidebar material.
// X11 windows keep the window manager's title bar, so the band above the header is only as tall as the
// tab header's top margin, which keeps the two level. Main thread only.
#pragma once

#include "theme/VisualEffect.h"

class AppGlyph;
class AppModel;
class StageFooter;
class StatusLine;
class SwitchToggle;
class TextLabel;

class StagePane : public VisualEffect
{
    Q_OBJECT

public:
    explicit StagePane(AppModel &model, QWidget *parent = nullptr);

    AppGlyph *glyph() const { return m_glyph; }
    StatusLine *statusLine() const { return m_status; }
    SwitchToggle *masterSwitch() const { return m_switch; }
    // Where the try-it pad goes: 248 x 262, 20 below the header and 16 from each side.
    QWidget *padPlace() const { return m_padPlace; }
    StageFooter *footer() const { return m_footer; }

    static constexpr int kWidth = 280;
    static constexpr int kTopBand = 14;
    static constexpr int kHeaderPadding = 20;
    static constexpr QSize kPadSize {248, 262};
    static constexpr int kFooterPadding = 18;

private:
    void refresh();

    AppModel &m_model;
    AppGlyph *m_glyph;
    StatusLine *m_status;
    SwitchToggle *m_switch;
    QWidget *m_padPlace;
    StageFooter *m_footer;
};

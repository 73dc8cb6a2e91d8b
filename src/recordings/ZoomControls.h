// ZoomControls.h: the preview's zoom row: the choice between no zoom, a zoom towards the clicks and one that
// follows the pointer, and, while a zoom is chosen, its level in 26 steps from 1.25× to 2.50× with the button
// that saves the zoomed copy. Without a pointer track a note explains why the choice is unavailable. It
// writes the model's zoom mode and level as the user changes them and reports each change through the
// model's onZoomChange. When the mode changes on screen, the level row comes down from its top edge as it
// fades in (and goes back up the same way) with the recorder's spring, the row's height following it; under
// Reduce Motion it comes and goes at once. Main thread only.
#pragma once

#include "recordings/ZoomMode.h"

#include <QWidget>

class DisabledFade;
class PreviewButtonStyle;
class RecordingPreviewModel;
class SegmentedControl;
class SlideReveal;
class TextLabel;
class ThemeSlider;

class ZoomControls : public QWidget
{
    Q_OBJECT

public:
    explicit ZoomControls(RecordingPreviewModel &model, QWidget *parent = nullptr);

    // "1.75×": two decimals with a full stop, whatever the locale.
    static QString levelText(double level);
    // A level moved to the nearest of the 26 steps within the range.
    static double snappedLevel(double level);

    static constexpr double kLevelStep = 0.05;
    static constexpr const char *kNote = "Zoom needs the pointer track Zinnet saves with each recording (.zinnet.json).";

    SegmentedControl *picker() const { return m_picker; }
    bool pickerEnabled() const;
    bool showsNote() const;
    // Whether the level row is shown or on its way in.
    bool showsLevelRow() const;
    // The holder that brings the level row in and out.
    SlideReveal *levelReveal() const { return m_levelReveal; }
    ThemeSlider *slider() const { return m_slider; }
    TextLabel *valueLabel() const { return m_value; }
    PreviewButtonStyle *saveZoomButton() const { return m_saveZoom; }

private:
    void refresh();

    RecordingPreviewModel &m_model;
    SegmentedControl *m_picker;
    DisabledFade *m_pickerFade;
    QWidget *m_noteBox;
    SlideReveal *m_levelReveal;
    ZoomMode m_shownMode;
    ThemeSlider *m_slider;
    TextLabel *m_value;
    PreviewButtonStyle *m_saveZoom;
};

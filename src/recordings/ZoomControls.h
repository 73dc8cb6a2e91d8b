// ZoomControls.h: the preview's zoom row: the choice between no zoom, a zoom towards the clicks and one that
// follows the pointer, and, while a zoom is chosen, its level in 26 steps from 1.25× to 2.50× with the button
// that saves the zoomed copy. Without a pointer track a note explains why the choice is unavailable. It
// writes the model's zoom mode and level as the user changes them and reports each change through the
// model's onZoomChange. Main thread only.
#pragma once

#include <QWidget>

class DisabledFade;
class PreviewButtonStyle;
class RecordingPreviewModel;
class SegmentedControl;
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
    bool showsLevelRow() const;
    ThemeSlider *slider() const { return m_slider; }
    TextLabel *valueLabel() const { return m_value; }
    PreviewButtonStyle *saveZoomButton() const { return m_saveZoom; }

private:
    void refresh();

    RecordingPreviewModel &m_model;
    SegmentedControl *m_picker;
    DisabledFade *m_pickerFade;
    TextLabel *m_note;
    QWidget *m_levelRow;
    ThemeSlider *m_slider;
    TextLabel *m_value;
    PreviewButtonStyle *m_saveZoom;
};

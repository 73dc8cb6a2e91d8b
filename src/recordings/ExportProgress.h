// ExportProgress.h: the row that stands for a running save in the preview: what is being made, how far it
// is (as a whole percentage and a bar) and a button that cancels it. Main thread only.
#pragma once

#include "recordings/RecordingFormat.h"

#include <QWidget>

#include <functional>

class PreviewButtonStyle;

class ExportProgress : public QWidget
{
    Q_OBJECT

public:
    ExportProgress(RecordingFormat format, double progress, std::function<void()> cancel, QWidget *parent = nullptr);

    // "Copying…", "Saving MP4…", "Making GIF…", "Making clip…", "Zooming…".
    static QString label(RecordingFormat format);
    // The progress held to 0…1, times 100, truncated: "50%", "99%", "100%".
    static QString percentText(double progress);

    RecordingFormat format() const { return m_format; }
    double progress() const { return m_progress; }
    void set(RecordingFormat format, double progress);
    PreviewButtonStyle *cancelButton() const { return m_cancel; }

    static constexpr int kHeight = 34;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF textArea() const;

    RecordingFormat m_format;
    double m_progress;
    PreviewButtonStyle *m_cancel;
};

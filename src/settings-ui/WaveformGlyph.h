// WaveformGlyph.h: a sound drawn as a row of bars, one per level, each as tall as its level times the glyph's
// height; in the accent colour while active, else a faint grey. Turning active replays the bars: they drop to
// 30 % at once and spring back one after another, left to right (not under Reduce Motion). Sound cards
// draw it inside their own face (so it shrinks with a pressed card), the custom sound slots show it as a
// widget. Main thread only.
#pragma once

#include <QList>
#include <QRectF>
#include <QWidget>

#include <vector>

class AnimatedValue;

class WaveformGlyph : public QWidget
{
    Q_OBJECT

public:
    explicit WaveformGlyph(const std::vector<float> &peaks = {}, bool active = false, QSize size = QSize(66, 24),
        QWidget *parent = nullptr);

    const std::vector<float> &peaks() const { return m_peaks; }
    bool isActive() const { return m_active; }
    // Whether the bars stand at full height (false between the two steps of a replay).
    bool isGrown() const { return m_grown; }
    bool isReplaying() const;

    void setPeaks(const std::vector<float> &peaks);
    void setActive(bool active);

    // The bars at full height inside `area`: n = max(peaks, 1) bars of width max((width - (n - 1)) / n, 1),
    // 1 apart, the row centred; bar i max(height * peak i, 1.5) high, centred vertically.
    static QList<QRectF> barRects(const std::vector<float> &peaks, const QRectF &area);
    // The vertical scale bar `index` is drawn at now (1 at rest, 0.3 at the start of a replay).
    double barScale(int index) const;
    // Paints the bars into `area` for `widget`'s appearance: how the glyph paints itself and how a card
    // paints it on its face.
    void paintBars(QPainter &painter, const QRectF &area, const QWidget *widget) const;

    QSize sizeHint() const override { return m_size; }

    static constexpr double kDroppedScale = 0.3;
    static constexpr double kBarDelay = 0.008;

Q_SIGNALS:
    // The bars changed look (colour, peaks or a step of a replay): whoever paints them repaints.
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void replay();
    void changedLook();

    std::vector<float> m_peaks;
    bool m_active;
    QSize m_size;
    bool m_grown = true;
    // Seconds since the bars began springing back; runs from 0 to the last bar's end.
    AnimatedValue *m_clock;
    quint64 m_replayTurn = 0;
};

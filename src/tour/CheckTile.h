// CheckTile.h: one of the three tiles under the tour's try pad ("Left click", "Right click", "Scroll"): a
// symbol, the label and a ring that becomes a filled check once the program has heard that kind of input
// (the model's heard count, raised by the event tap), in the accent colours from then on. Each change of the
// count bumps the tile to 1.05 for 0.1 s (not under Reduce Motion). One element for assistive technology,
// "Left click: heard" or "Left click: not yet"; it takes no clicks. Main thread only.
#pragma once

#include <QWidget>

class HeardPop;
class Scheduler;

class CheckTile : public QWidget
{
    Q_OBJECT

public:
    CheckTile(const QString &symbol, const QString &label, Scheduler &scheduler, QWidget *parent = nullptr);

    // The tile's face; the widget is larger by kMargin on each side, room for the bump.
    static constexpr QSize kSize {150, 44};
    static constexpr QSize kMargin {4, 2};
    static constexpr double kBumpScale = 1.05;
    static constexpr double kBumpSeconds = 0.1;

    QString label() const { return m_label; }
    const HeardPop &state() const { return *m_state; }
    // A new heard count; `animated` false while the tile is being built.
    void setCount(int count, bool animated = true);

    QSize sizeHint() const override { return kSize + 2 * kMargin; }
    // The face in the widget.
    QRectF face() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QString m_label;
    HeardPop *m_state;
};

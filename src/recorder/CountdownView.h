// CountdownView.h: the countdown before a recording: a 136-point frosted ring whose red arc grows clockwise from
// the top while the number (3, 2, 1) crosses over to the next, and below it the hint "Click to start now ·
// Cancel". Clicking inside the ring's circle calls onSkip, Cancel calls onCancel. Always dark. Main thread only.
#pragma once

#include <QPainterPath>
#include <QWidget>

class AnimatedValue;
class CountdownModel;
class HudBackground;
class QAbstractButton;

class CountdownView : public QWidget
{
    Q_OBJECT

public:
    explicit CountdownView(CountdownModel &model, QWidget *parent = nullptr);

    QAbstractButton *ringButton() const { return m_ring; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    // What the view draws (the ring's disc and the hint's capsule), in its coordinates.
    QPainterPath outline() const;
    // The red arc's part of the circle now, and how far a number's crossing has gone (1: done).
    double shownProgress() const;
    double numberTransition() const;

    static constexpr int kRing = 136;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CountdownModel &m_model;
    QAbstractButton *m_ring;
    HudBackground *m_hint;
    QAbstractButton *m_cancel;
};

// WhatsNewRow.h: one note of the what's-new window: a tinted tile with the note's symbol (the kind's own when
// the note names none our icon set has), the kind's tag, the title on one line and the body wrapped below.
// Once first shown it slides in from 18 px to the right and fades in, its tile growing from 0.55, starting
// 0.34 s + 0.14 s per row; under Reduce Motion it only fades in, after 0.1 s. Main thread only.
#pragma once

#include "tour/WhatsNewNotes.h"

#include <QWidget>

class AnimatedValue;
class QGraphicsOpacityEffect;

class WhatsNewRow : public QWidget
{
    Q_OBJECT

public:
    WhatsNewRow(const WhatsNewNotes::Item &item, int order, QWidget *parent = nullptr);

    static constexpr int kTile = 34;
    static constexpr int kSpacing = 13;

    // The symbol drawn for a note: its own when the icon set has it, else its kind's.
    static QString symbolFor(const WhatsNewNotes::Item &item);
    static QColor tintFor(WhatsNewNotes::Kind kind, const QWidget *widget);
    static QString tagFor(WhatsNewNotes::Kind kind);
    // 0 before the entrance, 1 after.
    double progress() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The body's height at a text-column width.
    qreal bodyHeight(qreal width) const;

    WhatsNewNotes::Item m_item;
    int m_order;
    bool m_reduceMotion;
    bool m_started = false;
    AnimatedValue *m_progress;
    QGraphicsOpacityEffect *m_opacity;
};

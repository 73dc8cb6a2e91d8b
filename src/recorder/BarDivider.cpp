// BarDivider.cpp: a fixed-size hairline.
#include "recorder/BarDivider.h"

#include "recorder/RecorderStyle.h"

#include <QPainter>

BarDivider::BarDivider(QWidget *parent)
    : QWidget(parent)
{
    // Fixed to the same 1 × 30 that sizeHint reports, so no layout can stretch it.
    setFixedSize(1, 30);
    // Mouse events pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BarDivider::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), RecorderStyle::hairline());
}

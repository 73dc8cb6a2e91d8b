// StepBody.cpp: centred lines with extra spacing, laid out with QTextLayout.
#include "tour/StepBody.h"

#include "theme/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

// Wraps and paints body text with QTextLayout. layOutLines stacks wrapped lines at a fixed step of
// the font's height plus the extra spacing and returns their total height; layOut applies the
// widget's font, the 2 px spacing and centring. heightForWidth and paintEvent both build a fresh
// layout at a width capped by m_width, so measuring and drawing wrap the same way. setText and
// font changes call updateGeometry so the parent layout asks for a new height.
StepBody::StepBody(const QString &text, int width, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_width(width)
{
    setFont(Theme::font(13));
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMaximumWidth(width);
}

void StepBody::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

qreal StepBody::layOutLines(const QString &text, const QFont &font, qreal width, qreal extraSpacing,
    Qt::Alignment alignment, QTextLayout *layout)
{
    const QFontMetricsF metrics(font);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WordWrap);
    layout->setText(text);
    layout->setFont(font);
    layout->setTextOption(option);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        // The step is the same for every line, whatever its content. Example: a font 16 px high
        // puts lines at 0, 18 and 36.
        y += metrics.height() + extraSpacing;
    }
    layout->endLayout();
    // The spacing after the last line is dropped, so three 16 px lines give 54 − 2 = 52; no lines
    // give 0.
    return layout->lineCount() > 0 ? y - extraSpacing : 0;
}

qreal StepBody::layOut(qreal width, QTextLayout *layout) const
{
    return layOutLines(m_text, font(), width, kExtraLineSpacing, Qt::AlignHCenter, layout);
}

QSize StepBody::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Text shorter than m_width asks for its own width plus a pixel; longer text asks for m_width
    // and wraps.
    const int natural = int(std::ceil(metrics.horizontalAdvance(m_text))) + 1;
    const int width = std::min(natural, m_width);
    return QSize(width, heightForWidth(width));
}

QSize StepBody::minimumSizeHint() const
{
    // A zero minimum width lets the layout narrow the widget; the height is then taken from
    // heightForWidth at the real width.
    return QSize(0, heightForWidth(m_width));
}

int StepBody::heightForWidth(int width) const
{
    QTextLayout layout;
    // Rounded up so a fractional last line isn't cut off.
    return int(std::ceil(layOut(std::min(width, m_width), &layout)));
}

void StepBody::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
    QTextLayout layout;
    const qreal lineWidth = std::min(width(), m_width);
    layOut(lineWidth, &layout);
    // The line block is centred when the widget is wider than m_width. Example: width 600 and
    // m_width 480 draw it from x = 60.
    layout.draw(&painter, QPointF((width() - lineWidth) / 2, 0));
}

void StepBody::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

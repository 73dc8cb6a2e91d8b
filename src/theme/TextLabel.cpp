// TextLabel.cpp: measurement and painting of a themed text.
#include "theme/TextLabel.h"

#include "theme/AccessibleRole.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The widest digit's advance in `metrics`; none when every digit has the same, so tabular digits change nothing.
std::optional<qreal> digitCell(const QFontMetricsF &metrics)
{
    qreal narrowest = std::numeric_limits<qreal>::max(), widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        const qreal advance = metrics.horizontalAdvance(QChar(digit));
        narrowest = std::min(narrowest, advance);
        widest = std::max(widest, advance);
    }
    return widest - narrowest > 0.01 ? std::optional<qreal>(widest) : std::nullopt;
}

// Calls `run(text, x)` for the pieces of `text` laid out with every digit centred in a cell of `cell`, other
// characters at their own advance; returns the whole width.
template <class Run> qreal layOutTabular(const QString &text, const QFontMetricsF &metrics, qreal cell, Run run)
{
    qreal x = 0;
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        if (end > start) {
            const QString piece = text.mid(start, end - start);
            run(piece, x);
            x += metrics.horizontalAdvance(piece);
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isDigit())
            continue;
        flush(i);
        const QString digit(text[i]);
        run(digit, x + (cell - metrics.horizontalAdvance(digit)) / 2);
        x += cell;
        start = i + 1;
    }
    flush(text.size());
    return x;
}

} // namespace

TextLabel::TextLabel(const QString &text, const QFont &font, const DynamicColor &color, Lines lines, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
    , m_lines(lines)
{
    QWidget::setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, lines == Lines::Wrap ? QSizePolicy::Minimum : QSizePolicy::Fixed);
    policy.setHeightForWidth(lines == Lines::Wrap);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Registered before the first name is set: setting it may already ask for the accessible interface.
    static const bool registered = (AccessibleRole::set("TextLabel", QAccessible::StaticText), true);
    Q_UNUSED(registered);
    setAccessibleName(text);
}

void TextLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void TextLabel::setColor(const DynamicColor &color)
{
    m_color = color;
    update();
}

void TextLabel::setFont(const QFont &font)
{
    QWidget::setFont(font);
    updateGeometry();
    update();
}

void TextLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TextLabel::setShrinkFactor(qreal factor)
{
    m_shrinkFactor = std::clamp<qreal>(factor, 0.01, 1);
    updateGeometry();
    update();
}

void TextLabel::setTabularDigits(bool tabular)
{
    m_tabularDigits = tabular;
    updateGeometry();
    update();
}

void TextLabel::setElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    update();
}

Theme::FittedText TextLabel::fitted() const
{
    return Theme::fitText(m_text, font(), width(), m_shrinkFactor, m_elideMode);
}

int TextLabel::textFlags() const
{
    return int(m_alignment) | (m_lines == Lines::Wrap ? Qt::TextWordWrap : 0);
}

QSize TextLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    qreal width = metrics.horizontalAdvance(m_text);
    // A wrapping label asks for the height of its lines at the width it was given: a parent whose height is
    // fixed to its hint (a card, a row) takes that rather than one line and so never cuts the text.
    if (m_lines == Lines::Wrap && m_laidOutWidth > 0)
        return QSize(int(std::ceil(width)), heightForWidth(m_laidOutWidth));
    if (const std::optional<qreal> cell = m_tabularDigits && m_lines == Lines::One ? digitCell(metrics) : std::nullopt)
        width = layOutTabular(m_text, metrics, *cell, [](const QString &, qreal) {});
    return QSize(int(std::ceil(width)), int(std::ceil(metrics.height())));
}

QSize TextLabel::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    if (m_lines == Lines::Wrap) {
        // As narrow as its widest unbreakable piece, found by wrapping at no width at all: the same line
        // breaking the painting uses, which also breaks after a hyphen ("smooth-|scrolling").
        const QRectF pieces = metrics.boundingRect(QRectF(0, 0, 1, 100000), int(Qt::TextWordWrap), m_text);
        return QSize(int(std::ceil(pieces.width())), int(std::ceil(metrics.height())));
    }
    // Narrowest: the ellipsis alone at the smallest size the label may shrink to.
    const QFontMetricsF smallest(Theme::fitText(QStringLiteral("…"), font(), 0, m_shrinkFactor).font);
    return QSize(int(std::ceil(smallest.horizontalAdvance(QStringLiteral("…")))), int(std::ceil(metrics.height())));
}

bool TextLabel::hasHeightForWidth() const
{
    return m_lines == Lines::Wrap;
}

int TextLabel::heightForWidth(int width) const
{
    const QFontMetricsF metrics(font());
    if (m_lines != Lines::Wrap || m_text.isEmpty())
        return int(std::ceil(metrics.height()));
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, std::max(1, width), 100000), textFlags(), m_text);
    return int(std::ceil(std::max(bounds.height(), metrics.height())));
}

void TextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(m_color.resolve(this));
    painter.setFont(font());
    const QRectF area = rect();
    if (m_lines == Lines::Wrap) {
        painter.drawText(area, textFlags(), m_text);
        return;
    }
    if (const std::optional<qreal> cell = m_tabularDigits ? digitCell(QFontMetricsF(font())) : std::nullopt) {
        const QFontMetricsF metrics(font());
        const qreal width = layOutTabular(m_text, metrics, *cell, [](const QString &, qreal) {});
        const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), m_alignment);
        qreal left = area.left();
        if (horizontal & Qt::AlignRight)
            left = area.right() + 1 - width;
        else if (horizontal & Qt::AlignHCenter)
            left = area.left() + (area.width() - width) / 2;
        qreal baseline = area.top() + metrics.ascent();
        if (m_alignment & Qt::AlignBottom)
            baseline = area.bottom() + 1 - metrics.descent();
        else if (m_alignment & Qt::AlignVCenter)
            baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
        layOutTabular(m_text, metrics, *cell,
            [&](const QString &piece, qreal x) { painter.drawText(QPointF(left + x, baseline), piece); });
        return;
    }
    const Theme::FittedText shown = fitted();
    painter.setFont(shown.font);
    painter.drawText(area, textFlags() | Qt::TextSingleLine, shown.text);
}

void TextLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_lines == Lines::Wrap && width() != m_laidOutWidth) {
        const int before = m_laidOutWidth > 0 ? heightForWidth(m_laidOutWidth) : -1;
        m_laidOutWidth = width();
        if (heightForWidth(m_laidOutWidth) != before)
            updateGeometry();
    }
}

void TextLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

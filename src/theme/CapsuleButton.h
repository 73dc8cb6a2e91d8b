// CapsuleButton.h: what the theme's text buttons share: a label (text, optionally with a symbol) in the
// style's font and colour, side padding, an exact height, a capsule that takes presses across its whole
// area, and a focus ring. PrimaryButton, SecondaryButton and QuietButton fill in the rest. Main thread only.
#pragma once

#include "theme/DynamicColor.h"
#include "theme/PressableButton.h"

class CapsuleButton : public PressableButton
{
    Q_OBJECT

public:
    // Default is each style's own size. Regular is the size of a dialog's row of plain buttons (the share
    // sheet's Copy … Share…): 24 high, 12-point labels, 10 at the sides, as wide as the label and no wider.
    // Large is the one action of an otherwise empty pane (the recordings window's "Record Screen…"): 34 high,
    // 14-point labels, 20 at the sides; secondary buttons only.
    enum class Size { Default, Regular, Large };
    static constexpr int kRegularHeight = 24;
    static constexpr int kRegularSidePadding = 10;
    static constexpr qreal kRegularFontSize = 12;
    static constexpr int kLargeHeight = 34;
    static constexpr int kLargeSidePadding = 20;
    static constexpr qreal kLargeFontSize = 14;

    // Where a symbol stands: before the text, or after it (an arrow that says where the action leads).
    enum class SymbolSide { Leading, Trailing };

    QString symbol() const { return m_symbol; }
    SymbolSide symbolSide() const { return m_symbolSide; }
    // A symbol beside the text (empty: none), in the text's colour.
    void setSymbol(const QString &symbol, SymbolSide side = SymbolSide::Leading);

    QPainterPath hitShape() const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr qreal kSymbolSpacing = 6;

protected:
    struct Metrics
    {
        QFont font;
        int sidePadding = 0;
        int height = 0;
        int minimumWidth = 0;
    };

    CapsuleButton(const QString &text, const Metrics &metrics, QWidget *parent);

    // The label's colour in the current state.
    virtual QColor labelColor() const = 0;
    // Draws the label centred in `area`.
    void paintLabel(QPainter &painter, const QRectF &area) const;
    // Draws the keyboard focus ring when it should show.
    void paintFocusRing(QPainter &painter) const;
    QRectF faceRect() const { return QRectF(rect()); }

    void changeEvent(QEvent *event) override;

private:
    qreal labelWidth() const;

    Metrics m_metrics;
    QString m_symbol;
    SymbolSide m_symbolSide = SymbolSide::Leading;
};

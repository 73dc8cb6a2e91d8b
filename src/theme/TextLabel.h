// TextLabel.h: a line or paragraph of text in a theme font and colour, painted directly so that its colour
// follows the appearance. One-line labels elide with "…" when squeezed, after shrinking down to their shrink
// factor if they have one; wrapping labels grow in height for their width and are never cut: once laid out,
// their size hint is the height of their lines at that width, for parents that hold their hint. Main thread only.
#pragma once

#include "theme/DynamicColor.h"
#include "theme/Theme.h"

#include <QFont>
#include <QWidget>

class TextLabel : public QWidget
{
    Q_OBJECT

public:
    enum class Lines {
        One, // a single line, shrunk down to the shrink factor and then elided at the end when too narrow
        Wrap, // as many lines as the width needs
    };

    TextLabel(const QString &text, const QFont &font, const DynamicColor &color, Lines lines = Lines::One,
        QWidget *parent = nullptr);

    QString text() const { return m_text; }
    const DynamicColor &color() const { return m_color; }
    Lines lines() const { return m_lines; }

    void setText(const QString &text);
    void setColor(const DynamicColor &color);
    void setFont(const QFont &font);
    void setAlignment(Qt::Alignment alignment);
    // The smallest fraction of its size a one-line label shrinks to before it elides; 1 (the default) never
    // shrinks.
    void setShrinkFactor(qreal factor);
    qreal shrinkFactor() const { return m_shrinkFactor; }
    // Where a one-line label that does not fit is cut: at the end (the default), or in the middle, which keeps
    // the end of a file name and what follows it.
    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return m_elideMode; }
    // What a one-line label draws at its present width: the font and the whole or elided text.
    Theme::FittedText fitted() const;
    // Every digit of a one-line label takes the width of the widest, as tabular figures do, so that a number
    // keeps its width and place as it changes ("70%", "100%"): for values that change under the user's hand.
    // Fonts whose digits already share one width draw as they are.
    void setTabularDigits(bool tabular);
    bool tabularDigits() const { return m_tabularDigits; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int textFlags() const;

    QString m_text;
    DynamicColor m_color;
    Lines m_lines;
    Qt::Alignment m_alignment = Qt::AlignLeading | Qt::AlignTop;
    qreal m_shrinkFactor = 1;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
    bool m_tabularDigits = false;
    int m_laidOutWidth = 0; // the width a wrapping label was last given; 0 before its first layout
};

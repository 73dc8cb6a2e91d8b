// StepBody.h: the body text of a tour page or of the what's-new window: 13 px in the secondary colour,
// centred, with 2 px of extra line spacing, at most `width` wide and as tall as its lines need (never cut).
// Main thread only.
#pragma once

#include <QWidget>

class QTextLayout;

class StepBody : public QWidget
{
    Q_OBJECT

public:
    StepBody(const QString &text, int width, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    int maximumTextWidth() const { return m_width; }
    void setText(const QString &text);

    static constexpr qreal kExtraLineSpacing = 2;

    // Lays `text` out in `layout` as wrapped lines `width` wide, `extraSpacing` further apart than the font's
    // own, aligned by `alignment`; returns the height of the lines.
    static qreal layOutLines(const QString &text, const QFont &font, qreal width, qreal extraSpacing,
        Qt::Alignment alignment, QTextLayout *layout);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The text laid out in lines no wider than `width`; the height it takes.
    qreal layOut(qreal width, QTextLayout *layout) const;

    QString m_text;
    int m_width;
};

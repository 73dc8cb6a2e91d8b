// PreviewButtonStyle.h: a text button of the recording preview: its symbol and title in white (40 % when
// disabled) on a rounded plate, the accent for the prominent one, a light wash for the others, brighter
// under the pointer; it shrinks a little while pressed. Press and hover glide with the theme's curves.
// Main thread only.
#pragma once

#include <QAbstractButton>

#include <memory>

class ButtonMotion;

class PreviewButtonStyle : public QAbstractButton
{
    Q_OBJECT

public:
    PreviewButtonStyle(const QString &title, const QString &symbol, bool prominent, QWidget *parent = nullptr);
    ~PreviewButtonStyle() override;

    bool isProminent() const { return m_prominent; }
    QString symbol() const { return m_symbol; }

    // Title and symbol at this opacity of white, the plate's fill now, for checks.
    double contentOpacity() const { return isEnabled() ? 1.0 : kDisabledOpacity; }
    QColor plateColor() const;
    double currentScale() const;

    // The width a symbol and a title take side by side in `font`.
    static qreal labelWidth(const QString &symbol, const QString &title, const QFont &font, qreal fontSize);
    // Draws a symbol and a title side by side, centred in `rect`.
    static void paintLabel(QPainter &painter, const QRectF &rect, const QString &symbol, const QString &title,
        const QFont &font, qreal fontSize, const QColor &color);

    static constexpr qreal kHeight = 30;
    static constexpr qreal kPadding = 12;
    static constexpr qreal kRadius = 8;
    static constexpr qreal kFontSize = 12;
    static constexpr double kPressedScale = 0.96;
    static constexpr double kDisabledOpacity = 0.4;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QString m_symbol;
    bool m_prominent;
    std::unique_ptr<ButtonMotion> m_motion;
};

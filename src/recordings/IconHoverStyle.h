// IconHoverStyle.h: an icon button of the recording preview: its symbol (and title, when it has one) in the
// secondary colour, the primary one under the pointer over a faint rounded wash; it shrinks while pressed.
// The help text is both its tooltip and its accessible name. Main thread only.
#pragma once

#include <QAbstractButton>
#include <QColor>

#include <memory>
#include <optional>

class ButtonMotion;

class IconHoverStyle : public QAbstractButton
{
    Q_OBJECT

public:
    // An icon button of kWidth × kHeight with the symbol at 12 points, medium weight.
    IconHoverStyle(const QString &symbol, const QString &help, QWidget *parent = nullptr);
    ~IconHoverStyle() override;

    QString symbol() const { return m_symbol; }
    // A title beside the symbol (the button then takes the label's width and kTitlePadding each side).
    void setTitle(const QString &title);
    // A fixed colour for the label instead of the secondary and primary ones.
    void setTint(const std::optional<QColor> &tint);

    QColor labelColor() const;
    double hoverAmount() const;
    double currentScale() const;

    static constexpr int kWidth = 30;
    static constexpr int kHeight = 26;
    static constexpr qreal kRadius = 6;
    static constexpr qreal kFontSize = 12;
    static constexpr qreal kTitlePadding = 8;
    static constexpr double kPressedScale = 0.92;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QString m_symbol;
    std::optional<QColor> m_tint;
    std::unique_ptr<ButtonMotion> m_motion;
};

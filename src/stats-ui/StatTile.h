// StatTile.h: the small card of one headline number of the Stats tab: a round symbol badge and a label, the
// value with its unit beside it, and a caption line that keeps its height when empty, so tiles side by side
// stay equal. The sections format every text; the tile only lays them out, shrinking a long value (to 60 %)
// or caption (to 80 %) before cutting it. One element for assistive technology. Main thread only.
#pragma once

#include "stats-ui/TileCaption.h"

#include <QWidget>

#include <optional>

class StatTile : public QWidget
{
    Q_OBJECT

public:
    StatTile(const QString &symbol, const DynamicColor &tint, const QString &label, QWidget *parent = nullptr);

    QString value() const { return m_value; }
    QString unit() const { return m_unit; }
    const std::optional<TileCaption> &caption() const { return m_caption; }
    void setValue(const QString &value, const QString &unit);
    void setCaption(const std::optional<TileCaption> &caption);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr qreal kCornerRadius = 11;
    static constexpr qreal kValueSize = 19;
    static constexpr qreal kCaptionSize = 10.5;
    static constexpr qreal kValueShrink = 0.6;
    static constexpr qreal kCaptionShrink = 0.8;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateAccessibleName();

    QString m_symbol;
    DynamicColor m_tint;
    QString m_label;
    QString m_value;
    QString m_unit;
    std::optional<TileCaption> m_caption;
};

// ShareRow.h: one row of a ranked list of the statistics (top apps, recorded apps): the app's icon (or a
// colour dot), its name, its value, its percentage of the whole and a bar filled against the first row.
// The caller formats the value; the percentage comes from whole numbers (StatsPercent). One element for
// assistive technology. Main thread only.
#pragma once

#include "theme/DynamicColor.h"

#include <QIcon>
#include <QWidget>

#include <optional>

class QVBoxLayout;

class ShareRow : public QWidget
{
    Q_OBJECT

public:
    struct Content
    {
        QIcon icon; // null: the swatch, else the tint, as a dot
        std::optional<DynamicColor> swatch;
        QString name;
        QString value;
        qint64 percent = 0;
        double fill = 0; // of the bar, clamped to 0…1, never under 4 points
        DynamicColor tint;
    };

    explicit ShareRow(const Content &content, QWidget *parent = nullptr);

    const Content &content() const { return m_content; }
    // The bar's filled width on a track this wide.
    static qreal barWidth(qreal track, double fill);
    // "29%".
    QString percentText() const;
    // The percentage's column: 30 points, or as wide as "100%" in the row's font when that is wider.
    static qreal percentWidth();
    // An application's row: its icon and name, `value`, its percentage of `whole` and a bar against `first`.
    static Content forApp(const QString &appID, qint64 amount, const QString &value, qint64 whole, qint64 first,
        const DynamicColor &tint);
    // Replaces what `list` holds by one row per content, with dividers between them; returns the rows.
    static QList<ShareRow *> placeRows(QVBoxLayout *list, const QList<Content> &contents);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr qreal kIconSide = 22;
    static constexpr qreal kBarHeight = 4;
    static constexpr qreal kPercentWidth = 30;
    static constexpr qreal kDividerInset = 44;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Content m_content;
};

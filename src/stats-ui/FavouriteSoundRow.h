// FavouriteSoundRow.h: the last row of the year group: the sound clicked with most, its swatch and its
// rounded share of every click counted with a sound. Main thread only.
#pragma once

#include "stats/StatsInsights.h"
#include "theme/DynamicColor.h"

#include <QWidget>

class FavouriteSoundRow : public QWidget
{
    Q_OBJECT

public:
    explicit FavouriteSoundRow(QWidget *parent = nullptr);

    // The sound and the clicks of all sounds (the share's whole).
    void set(const StatsInsights::SoundShare &sound, qint64 total);

    // A built-in profile's name, "Your own sound" for "custom", else the id capitalised word by word.
    static QString name(const QString &id);
    // The profile's swatch; the system grey for anything else.
    static DynamicColor swatch(const QString &id);
    QString nameText() const { return m_name; }
    QString shareText() const { return m_share; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QString m_share;
    DynamicColor m_swatch;
};

// BusiestApp.h: the top-trailing corner of the Today card: today's busiest application with its icon and
// clicks, or "None yet"; never wider than 150, and never narrower than its caption when today's count needs
// the room: the name and the clicks then fit themselves into what is left. One element for assistive
// technology. Main thread only.
#pragma once

#include "stats/StatsAppCount.h"

#include <QWidget>

#include <optional>

class BusiestApp : public QWidget
{
    Q_OBJECT

public:
    explicit BusiestApp(QWidget *parent = nullptr);

    void setApp(const std::optional<StatsAppCount> &app);
    const std::optional<StatsAppCount> &app() const { return m_app; }
    // "1 click" / "1,234 clicks".
    static QString clicksText(qint64 clicks);
    // What assistive technology reads for the corner.
    static QString spokenText(const std::optional<StatsAppCount> &app);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kMaximumWidth = 150;
    static constexpr qreal kIconSide = 32;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<StatsAppCount> m_app;
};

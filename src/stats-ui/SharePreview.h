// SharePreview.h: the share sheet's live picture of the card: the card scaled to 300 points wide, centred
// vertically in its column, clipped to rounded corners over a soft shadow. Read by assistive technology as
// "Preview of the image". Main thread only.
#pragma once

#include "stats-ui/ShareCardModel.h"
#include "stats-ui/ShareLayout.h"

#include <QWidget>

class SharePreview : public QWidget
{
    Q_OBJECT

public:
    explicit SharePreview(QWidget *parent = nullptr);

    static constexpr qreal kWidth = 300;

    // Shows this card; repaints only when it differs from the one shown.
    void setCard(const ShareCardModel &model, ShareLayout layout);
    const ShareCardModel &model() const { return m_model; }
    ShareLayout layout() const { return m_layout; }
    // Where the card stands in the widget: 300 × 375 or 300 × 168.75, centred vertically.
    QRectF cardRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ShareCardModel m_model;
    ShareLayout m_layout = ShareLayout::Portrait;
    bool m_shown = false;
};

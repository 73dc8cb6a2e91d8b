// BarDivider.h: the 1 × 30 hairline between the groups of the recorder bar and in the recording pill.
#pragma once

#include <QWidget>

class BarDivider : public QWidget
{
    Q_OBJECT

public:
    explicit BarDivider(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {1, 30}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

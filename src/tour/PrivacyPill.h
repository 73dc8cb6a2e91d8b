// PrivacyPill.h: the small badge under the welcome text: a shield with a lock and "Your clicks never leave
// your computer." in the accent colour on a soft accent capsule 28 px high. Read as one element. Main thread
// only.
#pragma once

#include <QWidget>

class PrivacyPill : public QWidget
{
    Q_OBJECT

public:
    explicit PrivacyPill(QWidget *parent = nullptr);

    static QString text();
    static constexpr int kHeight = 28;
    static constexpr int kSidePadding = 14;
    static constexpr int kSpacing = 7;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

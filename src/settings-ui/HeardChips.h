// HeardChips.h: the three capsules at the foot of the settings window's try-it pad, "Left", "Right" and
// "Scroll", that show what the program has heard while one of its windows is open (the model's heard
// counts, raised by the event tap, not by the pad). A chip turns to the accent colours with a check mark from
// its first count and pops to 1.1 for 0.09 s at every change of its count (kept still under Reduce Motion).
// One element for assistive technology; takes no clicks. Main thread only.
#pragma once

#include "model/AppModel.h"

#include <QWidget>

#include <array>

class HeardPop;

class HeardChips : public QWidget
{
    Q_OBJECT

public:
    explicit HeardChips(AppModel &model, QWidget *parent = nullptr);
    
    static constexpr double kPopSeconds = 0.09;
    static constexpr double kPopScale = 1.1;
    static constexpr int kSpacing = 6;

    // Chip 0 is "Left", 1 "Right", 2 "Scroll".
    static QString label(int chip);
    bool isHeard(int chip) const;
    bool isPopped(int chip) const;
    // The scale the chip is drawn at now, and the one it is heading for.
    double scale(int chip) const;
    double targetScale(int chip) const;
    // How far the chip has turned to its heard look (0 grey, 1 heard).
    double heardProgress(int chip) const;

    QSize sizeHint() const override;
    // The chips' outlines in the widget, unscaled.
    QRectF chipRect(int chip) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh(bool animated);
    qreal chipWidth(int chip) const;
    qreal chipHeight() const;

    AppModel &m_model;
    std::array<HeardPop *, 3> m_chips;
};

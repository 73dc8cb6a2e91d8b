// OnboardingView.h: the content of the tour window: the current page over the paper background, the page
// dots in the title strip and the bottom bar. When the page changes the new page builds itself (its
// elements rise in) while a picture of the leaving page slides 24 px away, left going forward and right
// going back, and fades (0.22 s, ease-in); under Reduce Motion it only fades (0.15 s, ease-out). A page
// inserted before the current one moves nothing. A page may be left by one of its own controls (the pad's
// "Fix Permission…"): the leaving page hides at once and is deleted once that control's event has returned.
// Main thread only.
#pragma once

#include "tour/OnboardingModel.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

class AnimatedValue;
class AppModel;
class BottomBar;
class PageDots;

class OnboardingView : public QWidget
{
    Q_OBJECT

public:
    // `trayAvailable` tells whether the desktop shows a system tray (the finish page's wording); none asks Qt.
    OnboardingView(OnboardingModel &model, AppModel &appModel, QWidget *parent = nullptr,
        std::function<bool()> trayAvailable = {});

    static constexpr int kDotsTop = 13;
    static constexpr double kSlide = 24;

    // The page view for a step.
    QWidget *stepView(OnboardingModel::Step step);

    QWidget *page() const { return m_page; }
    OnboardingModel::Step pageStep() const { return m_pageStep; }
    BottomBar *bottomBar() const { return m_bar; }
    PageDots *dots() const { return m_dots; }
    // While a leaving page is drawn: its horizontal offset and opacity now.
    bool isLeaving() const;
    double leavingOffset() const;
    double leavingOpacity() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class PageArea;

    void showCurrentPage(bool animated);
    void updateDots();
    void layOut();

    OnboardingModel &m_model;
    AppModel &m_appModel;
    std::function<bool()> m_trayAvailable;
    PageArea *m_area;
    BottomBar *m_bar;
    PageDots *m_dots;
    QWidget *m_page = nullptr;
    OnboardingModel::Step m_pageStep;
    QPixmap m_leaving;
    double m_leavingDirection = -1;
    bool m_leavingSlides = true;
    AnimatedValue *m_exit;
};

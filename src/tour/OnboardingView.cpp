// OnboardingView.cpp: the page area with its exit picture, the dots and the bar.
#include "tour/OnboardingView.h"

#include "theme/AnimatedValue.h"
#include "theme/Theme.h"
#include "model/AppModel.h"
#include "tour/BottomBar.h"
#include "tour/FinishStep.h"
#include "tour/PageDots.h"
#include "tour/PermissionStep.h"
#include "tour/TryItStep.h"
#include "tour/WelcomeStep.h"

#include <QPainter>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

#include <cmath>

// The pages' parent: it clips them to the area above the bar, and draws the leaving page's picture over
// the new page.
class OnboardingView::PageArea : public QWidget
{
public:
    explicit PageArea(OnboardingView *view)
        : QWidget(view)
        , m_view(view)
    {
    }

    // A child on top of the new page, painted only while a page leaves.
    class Exit : public QWidget
    {
    public:
        explicit Exit(OnboardingView *view, QWidget *parent)
            : QWidget(parent)
            , m_view(view)
        {
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            if (!m_view->isLeaving())
                return;
            QPainter painter(this);
            painter.setOpacity(m_view->leavingOpacity());
            painter.drawPixmap(QPointF(m_view->leavingOffset(), 0), m_view->m_leaving);
        }

    private:
        OnboardingView *m_view;
    };

    Exit *exit = nullptr;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }

private:
    OnboardingView *m_view;
};

OnboardingView::OnboardingView(
    OnboardingModel &model, AppModel &appModel, QWidget *parent, std::function<bool()> trayAvailable)
    : QWidget(parent)
    , m_model(model)
    , m_appModel(appModel)
    , m_trayAvailable(std::move(trayAvailable))
    , m_area(new PageArea(this))
    , m_bar(new BottomBar(model, this))
    , m_dots(new PageDots(this))
    , m_pageStep(model.current())
    , m_exit(new AnimatedValue(1, this))
{
    m_area->exit = new PageArea::Exit(this, m_area);
    m_exit->onChange = [this] {
        m_area->exit->update();
        if (!isLeaving())
            m_leaving = QPixmap();
    };
    updateDots();
    connect(&m_model, &OnboardingModel::indexChanged, this, [this](bool animated) { showCurrentPage(animated); });
    connect(&m_model, &OnboardingModel::stepsChanged, this, &OnboardingView::updateDots);
    m_page = stepView(m_pageStep);
    m_page->setParent(m_area);
    m_area->exit->raise();
}

QWidget *OnboardingView::stepView(OnboardingModel::Step step)
{
    switch (step) {
    case OnboardingModel::Step::Welcome:
        return new WelcomeStep();
    case OnboardingModel::Step::Finish:
        return new FinishStep(m_model, m_appModel.launchAtLogin(),
            [this] { return m_trayAvailable ? m_trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable(); });
    case OnboardingModel::Step::TryIt:
        return new TryItStep(m_appModel, m_model);
    case OnboardingModel::Step::Permission:
        return new PermissionStep(m_model);
    }
    return new QWidget();
}

bool OnboardingView::isLeaving() const
{
    return !m_leaving.isNull() && m_exit->value() < 1;
}

double OnboardingView::leavingOffset() const
{
    return m_leavingSlides ? m_leavingDirection * kSlide * m_exit->value() : 0.0;
}

double OnboardingView::leavingOpacity() const
{
    return 1.0 - m_exit->value();
}

void OnboardingView::updateDots()
{
    m_dots->set(int(m_model.steps().size()), m_model.index());
    layOut();
}

void OnboardingView::showCurrentPage(bool animated)
{
    updateDots();
    const OnboardingModel::Step step = m_model.current();
    if (step == m_pageStep && m_page)
        return; // the same page stays: nothing leaves
    const bool reduceMotion = Theme::reduceMotion();
    if (animated && m_page && m_page->isVisible()) {
        m_leaving = m_page->grab();
        m_leavingDirection = m_model.movingForward() ? -1.0 : 1.0;
        m_leavingSlides = !reduceMotion;
        m_exit->setValue(0);
        m_exit->animateTo(1, reduceMotion ? Motion::easeOut(0.15) : Motion::curve(CubicBezier::easeIn(), 0.22));
    }
    // The change may come from a control on the leaving page, still inside its own event: the page is taken
    // out of sight now and deleted once that event has returned.
    // Hiding the page while one of its controls holds the focus would hand the focus on as Tab does, and the
    // next control would show a focus ring no key of the user's asked for: the window holds it instead.
    const QWidget *focus = window()->focusWidget();
    if (focus && (focus == m_page || m_page->isAncestorOf(focus)))
        window()->setFocus(Qt::OtherFocusReason);
    m_page->hide();
    m_page->deleteLater();
    m_pageStep = step;
    m_page = stepView(step);
    m_page->setParent(m_area);
    m_page->setGeometry(m_area->rect());
    m_page->show();
    m_area->exit->raise();
    m_area->exit->update();
}

void OnboardingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::paper().resolve(this));
}

void OnboardingView::resizeEvent(QResizeEvent *)
{
    layOut();
}

void OnboardingView::layOut()
{
    m_bar->setGeometry(0, height() - BottomBar::kHeight, width(), BottomBar::kHeight);
    m_area->setGeometry(0, 0, width(), height() - BottomBar::kHeight);
    const QSize dots = m_dots->sizeHint();
    m_dots->setGeometry((width() - dots.width()) / 2, kDotsTop, dots.width(), dots.height());
    m_dots->raise();
}

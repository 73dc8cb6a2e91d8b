// WelcomeStep.cpp: the welcome page's column.
#include "tour/WelcomeStep.h"

#include "tour/HeroIcon.h"
#include "tour/PrivacyPill.h"
#include "tour/Rise.h"
#include "tour/StepBody.h"
#include "tour/StepTitle.h"

WelcomeStep::WelcomeStep(QWidget *parent)
    : QWidget(parent)
    , m_hero(new HeroIcon)
    , m_title(new StepTitle(QStringLiteral("Welcome to Zinnet")))
    , m_body(new StepBody(QStringLiteral("A satisfying click for every press, release and scroll, and a ripple under "
                                         "your cursor that looks great in screen recordings."),
          400))
    , m_pill(new PrivacyPill)
    , m_riseHero(new Rise(m_hero, 0, this))
    , m_riseTitle(new Rise(m_title, 1, this))
    , m_riseBody(new Rise(m_body, 2, this))
    , m_risePill(new Rise(m_pill, 3, this))
{
    m_riseHero->lower(); // the text is drawn over the rings
    m_hero->setGridHeight(kHeroBand); // the dots stay within the band, off the title
}

void WelcomeStep::resizeEvent(QResizeEvent *)
{
    const int w = width();
    // The hero's canvas is centred on its band and larger than it.
    const int heroHeight = int(HeroIcon::kCanvas);
    m_riseHero->setGeometry(0, kTop + (kHeroBand - heroHeight) / 2, w, heroHeight);
    int y = kTop + kHeroBand + 8;
    const int titleWidth = std::min(w - 40, 480);
    const int titleHeight = m_riseTitle->heightForWidth(titleWidth);
    m_riseTitle->setGeometry((w - titleWidth) / 2, y, titleWidth, titleHeight);
    y += titleHeight + 8;
    const int bodyWidth = std::min(w, 400);
    const int bodyHeight = m_riseBody->heightForWidth(bodyWidth);
    m_riseBody->setGeometry((w - bodyWidth) / 2, y, bodyWidth, bodyHeight);
    y += bodyHeight + 18;
    const QSize pill = m_pill->sizeHint();
    m_risePill->setGeometry((w - pill.width()) / 2, y, pill.width(), pill.height());
}

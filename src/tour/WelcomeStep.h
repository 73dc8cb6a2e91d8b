// WelcomeStep.h: the tour's first page: the hero icon in a band 196 px high (its rings spill above and below
// it), the title "Welcome to Zinnet", one sentence on what the program does and the privacy badge, each
// rising in turn. Placed by hand rather than by a layout because the hero icon overlaps the band around it.
// Main thread only.
#pragma once

#include <QWidget>

class HeroIcon;
class PrivacyPill;
class Rise;
class StepBody;
class StepTitle;

class WelcomeStep : public QWidget
{
    Q_OBJECT

public:
    explicit WelcomeStep(QWidget *parent = nullptr);

    static constexpr int kTop = 30;
    static constexpr int kHeroBand = 196;

    HeroIcon *hero() const { return m_hero; }
    StepTitle *title() const { return m_title; }
    StepBody *body() const { return m_body; }
    PrivacyPill *pill() const { return m_pill; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    HeroIcon *m_hero;
    StepTitle *m_title;
    StepBody *m_body;
    PrivacyPill *m_pill;
    Rise *m_riseHero;
    Rise *m_riseTitle;
    Rise *m_riseBody;
    Rise *m_risePill;
};

// BottomBar.h: the tour's navigation along the bottom of its window: "Skip, I'm set" on the left (not on the
// last page; Escape), "Back" (not on the first page, nor on the input-access page once access works) and the
// primary button (Return), whose title and action follow the page and the input-access phase. Main thread only.
#pragma once

#include <QString>
#include <QWidget>

class OnboardingModel;
class PrimaryButton;
class QuietButton;

class BottomBar : public QWidget
{
    Q_OBJECT

public:
    explicit BottomBar(OnboardingModel &model, QWidget *parent = nullptr);

    static constexpr int kHeight = 72;
    static constexpr int kSidePadding = 24;
    static constexpr int kSpacing = 6;

    QuietButton *skipButton() const { return m_skip; }
    QuietButton *backButton() const { return m_back; }
    PrimaryButton *primaryButton() const { return m_primary; }
    // The primary button's title for the model's page and phase now.
    QString primaryTitle() const;

private:
    void refresh();
    void primaryPressed();

    OnboardingModel &m_model;
    QuietButton *m_skip;
    QuietButton *m_back;
    PrimaryButton *m_primary;
};

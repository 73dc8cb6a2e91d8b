// PermissionStep.h: the tour's input-access page, shown only in sessions where clicks can't be heard: the
// picture of Zinnet's switch, a title that follows where the request stands, and three rows on why X11 is
// needed, what Zinnet listens to and what to do. Its buttons are the bottom bar's. Main thread only.
#pragma once

#include "tour/OnboardingModel.h"

#include <QList>
#include <QWidget>

class ExplainRow;
class PermissionIllustration;
class StepTitle;

class PermissionStep : public QWidget
{
    Q_OBJECT

public:
    explicit PermissionStep(OnboardingModel &model, QWidget *parent = nullptr);

    static constexpr int kTop = 46;
    static constexpr int kTitleGap = 18;
    static constexpr int kRowsGap = 20;
    static constexpr int kRowsWidth = 400;
    static constexpr int kRowSpacing = 12;
    static constexpr int kTitleWidth = 480;

    static QString titleText(OnboardingModel::PermissionPhase phase);

    PermissionIllustration *illustration() const { return m_illustration; }
    StepTitle *title() const { return m_title; }
    const QList<ExplainRow *> &rows() const { return m_rows; }

private:
    void refresh();

    OnboardingModel &m_model;
    PermissionIllustration *m_illustration;
    StepTitle *m_title;
    QList<ExplainRow *> m_rows;
};

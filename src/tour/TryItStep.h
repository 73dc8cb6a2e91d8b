// TryItStep.h: the tour's try-it page: a header that turns from "Give it a try" to "Sounds good" with a green
// check once anything was heard, a subtitle by status and by what was heard, the try pad, and a row under it:
// the warning with its fix after a pad press went unheard, else the link to the hearing help, which opens in
// a popup under it. Nothing here counts: the model's heard counts come from the event tap. Main thread only.
#pragma once

#include "model/AppModel.h"

#include <QWidget>

#include <functional>

class AnimatedValue;
class HearingHelp;
class LinkButton;
class OnboardingModel;
class QFrame;
class Rise;
class StepBody;
class StepTitle;
class SymbolImage;
class TextLabel;
class TryPad;

class TryItStep : public QWidget
{
    Q_OBJECT

public:
    TryItStep(AppModel &model, OnboardingModel &flow, QWidget *parent = nullptr);
    ~TryItStep() override;

    static constexpr int kTop = 34;
    static constexpr int kBodyWidth = 420;

    // Whether input access works, asked each time the warning is built; the event tap's check unless a test
    // sets another.
    std::function<bool()> accessWorks;

    // Whether any kind of input was heard on this page.
    bool heardOne() const;
    // The subtitle for the model's status and counts now.
    static QString subtitle(const AppModel &model);

    StepTitle *title() const { return m_title; }
    StepBody *body() const { return m_body; }
    TryPad *pad() const { return m_pad; }
    bool warningShown() const;
    TextLabel *warningText() const { return m_warningText; }
    LinkButton *warningButton() const { return m_warningButton; }
    LinkButton *helpLink() const { return m_helpLink; }
    // The hearing help while its popup is open, else null.
    HearingHelp *help() const;
    // The header's check: 0 hidden, 1 shown.
    double tickProgress() const;

    // Opens the hearing help under the link, or closes it when it is open.
    void toggleHelp();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Header;

    void refresh();
    void layOut();

    AppModel &m_model;
    OnboardingModel &m_flow;
    Header *m_header;
    StepTitle *m_title;
    StepBody *m_body;
    TryPad *m_pad;
    QWidget *m_helpRow;
    SymbolImage *m_warningSymbol;
    TextLabel *m_warningText;
    LinkButton *m_warningButton;
    SymbolImage *m_helpSymbol;
    LinkButton *m_helpLink;
    Rise *m_riseHeader;
    Rise *m_riseBody;
    Rise *m_risePad;
    Rise *m_riseRow;
    QFrame *m_popup = nullptr;
    HearingHelp *m_help = nullptr;
    bool m_restartWarning = false;
};

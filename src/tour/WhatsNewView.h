// WhatsNewView.h: the content of the what's-new window: the hero icon (small, faded out at its edge), the
// title with the version and the release's summary, one row per note sliding in one after another, and a
// fixed bar with "See All Changes" and "Continue" (Return). It only calls the actions it is given. Main
// thread only.
#pragma once

#include "tour/WhatsNewNotes.h"

#include <QWidget>

#include <functional>

class PrimaryButton;
class QScrollArea;
class QuietButton;
class WhatsNewRow;

class WhatsNewView : public QWidget
{
    Q_OBJECT

public:
    // `webAddress` names the changelog in the link's tooltip.
    WhatsNewView(const WhatsNewNotes::Release &release, const QString &webAddress, QWidget *parent = nullptr);

    static constexpr int kBarHeight = 72;
    static constexpr int kNotesWidth = 432;

    std::function<void()> onContinue;
    std::function<void()> onSeeAll;

    QuietButton *seeAllButton() const { return m_seeAll; }
    PrimaryButton *continueButton() const { return m_continue; }
    QList<WhatsNewRow *> rows() const { return m_rows; }
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QScrollArea *m_scroll;
    QuietButton *m_seeAll;
    PrimaryButton *m_continue;
    QList<WhatsNewRow *> m_rows;
};

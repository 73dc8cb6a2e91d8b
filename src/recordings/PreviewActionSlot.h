// PreviewActionSlot.h: the place of the preview's main actions, which a running save's progress row takes
// over. The swap moves with the recorder's spring: the progress row comes up from the slot's bottom edge as
// it fades in and goes back down as it fades out, the actions fade out and in where they stand, and the
// slot's height moves between the two rows' heights. Under Reduce Motion, or while the slot is not on screen,
// the swap is immediate. A progress row that has left is deleted. Main thread only.
#pragma once

#include <QPointer>
#include <QWidget>

class AnimatedValue;
class ExportProgress;
class QGraphicsOpacityEffect;

class PreviewActionSlot : public QWidget
{
    Q_OBJECT

public:
    // Takes `actions` as its child.
    explicit PreviewActionSlot(QWidget *actions, QWidget *parent = nullptr);

    QWidget *actions() const { return m_actions; }
    // The progress row, shown, coming in or going out; null when there is none.
    ExportProgress *progress() const { return m_progress; }
    // Whether the progress row is shown or on its way in.
    bool showsProgress() const { return m_showsProgress; }
    // 0 the actions, 1 the progress row; follows the motion.
    double mix() const;

    // Brings `progress` (taken as a child) in place of the actions; a different row still there goes at once.
    void showProgress(ExportProgress *progress);
    // Brings the actions back; the progress row goes.
    void showActions();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void swapTo(double mix);
    void follow();
    int actionsHeight() const;
    int progressHeight() const;

    QWidget *m_actions;
    QGraphicsOpacityEffect *m_actionsFade;
    QPointer<ExportProgress> m_progress;
    QGraphicsOpacityEffect *m_progressFade = nullptr; // owned by the progress row
    AnimatedValue *m_mix;
    bool m_showsProgress = false;
};

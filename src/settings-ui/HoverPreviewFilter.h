// HoverPreviewFilter.h: feeds the hover previewer from one widget's pointer movement: a move over the widget
// while no mouse button is held and the widget takes input asks for the widget's sample, leaving it ends the
// visit. Attached by the view that places the widget (the sound picker around each card, the scroll section
// around each chip); lives as the widget's child. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class HoverPreviewer;
class QWidget;

class HoverPreviewFilter : public QObject
{
    Q_OBJECT

public:
    // Watches `target` (switching its mouse tracking on) for the element `key`; `play` is run when the
    // sample is due. A null previewer attaches nothing and returns null.
    static HoverPreviewFilter *attach(
        QWidget *target, HoverPreviewer *previewer, const QString &key, std::function<void()> play);
    ~HoverPreviewFilter() override;

    QString key() const { return m_key; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HoverPreviewFilter(QWidget *target, HoverPreviewer *previewer, const QString &key, std::function<void()> play);

    QPointer<HoverPreviewer> m_previewer;
    QString m_key;
    std::function<void()> m_play;
};

// ClickCatcher.h: the surface of the rhythm recorder's pad. It reports every mouse-button press made on it with
// the raw button number (0 left, 1 right, 2 middle, 3 back, 4 forward, 5 and up further buttons) and never
// opens a context menu, so that every button can be recorded like the left one. Releases, drags and the wheel
// are not reported. Main thread only.
#pragma once

#include <QWidget>

#include <functional>

class ClickCatcher : public QWidget
{
    Q_OBJECT

public:
    explicit ClickCatcher(QWidget *parent = nullptr);

    // Called with the raw button number of every press; does nothing while unset.
    std::function<void(int button)> onClick;

    // The raw button number of a Qt mouse button: the position of its bit, so that Qt's back, forward and
    // extra buttons (X buttons 8, 9, 10, ...) become 3, 4, 5, ...; -1 for no button.
    static int rawButton(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

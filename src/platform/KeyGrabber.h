// KeyGrabber.h: one global key combination, grabbed on the X root window of a connection of its own, so
// that its presses reach the program whatever window has the keyboard. The key is named by the letter
// at its place on a US keyboard (the physical key, whatever the layout prints on it); the grab covers
// every state of Caps Lock and Num Lock. Main thread only.
#pragma once

#include <QObject>

#include <memory>

class KeyGrabber : public QObject
{
    Q_OBJECT

public:
    enum Modifier : unsigned { Ctrl = 1, Alt = 2, Shift = 4, Super = 8 };
    enum class Result {
        Grabbed,
        Taken, // another program holds the combination
        Unavailable, // no X display
        Refused, // the X server has no key for it or refused the grab for another reason
    };

    explicit KeyGrabber(QObject *parent = nullptr);
    ~KeyGrabber() override;

    // Releases the current grab, then grabs `letter` ('A'...'Z') with the Modifier flags.
    Result grab(char letter, unsigned modifiers);
    // Releases the current grab, if any.
    void release();
    bool isGrabbed() const;

Q_SIGNALS:
    // One press of the grabbed combination (held keys do not repeat it).
    void pressed();

private:
    class Private;
    std::unique_ptr<Private> d;
};

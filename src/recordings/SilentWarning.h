// SilentWarning.h: the box that tells the user a recording made with the computer audio came out silent,
// with what to check before recording again. It only shows; it has no buttons. Main thread only.
#pragma once

#include <QWidget>

class SilentWarning : public QWidget
{
    Q_OBJECT

public:
    explicit SilentWarning(QWidget *parent = nullptr);

    static constexpr const char *kTitle = "No sound was captured";
    static constexpr const char *kText = "Computer Audio was on, but the video is silent. Check that Zinnet is on "
                                         "and not kept quiet (quiet apps, calls, volume), then record again.";

protected:
    void paintEvent(QPaintEvent *event) override;
};

// ScreenRecorder.h: the screen recorder engine. For now it holds the elapsed-time text that the recording pill
// and the tray show while a recording runs; the engine itself joins it here.
#pragma once

#include <QString>

class ScreenRecorder
{
public:
    // "m:ss" below an hour, "h:mm:ss" from an hour on; whole seconds, cut rather than rounded, so a clock
    // never shows a second that has not passed. Negative or not finite: "0:00".
    static QString elapsedText(double seconds);
};

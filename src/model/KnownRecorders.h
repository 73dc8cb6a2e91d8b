// KnownRecorders.h: the one table of other screen recorders that Zinnet knows on Linux. The recording look
// switches on while one of them runs, and the settings name them in the recording-look tooltip. Pure data;
// any thread may read it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace KnownRecorders {

struct Recorder
{
    QString appID; // as quiet rules name applications: the desktop-file id
    QString name; // the display name, in the log and the settings
    bool frontmostOnly = false; // counts only while its window is the active one, not merely while it runs
    QStringList processNames; // executable names, as /proc/<pid>/comm shows them (see commandName)

    friend bool operator==(const Recorder &, const Recorder &) = default;
};

// The table, in the order in which the recorders are tried.
const QList<Recorder> &all();
// The display names in table order.
QStringList names();

// The kernel keeps only the first 15 bytes of an executable's name in /proc/<pid>/comm
// ("simplescreenrecorder" shows as "simplescreenrec"); this is what a process of `executable` shows there.
QString commandName(const QString &executable);

} // namespace KnownRecorders

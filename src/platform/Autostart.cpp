// Autostart.cpp: reading and writing the autostart desktop entry.
#include "platform/Autostart.h"

#include "base/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Autostart {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/app.zinnet.Zinnet.desktop");
}

bool isEnabled()
{
    // Only a regular file is opened: this is read at start, and the open of a named pipe would wait for a
    // writer, for ever without one. Anything else counts as no entry and stays as it is.
    QFile file(filePath());
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(QLatin1String("Hidden"))) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0 && line.left(eq).trimmed() == QLatin1String("Hidden")
                && line.mid(eq + 1).trimmed() == QLatin1String("true"))
                return false;
        }
    }
    return true;
}

QString quoteExecArgument(const QString &argument)
{
    // Reserved characters force quoting; inside quotes ", `, $ and \ take a backslash. A literal % is
    // written %% (field codes), and the whole value escapes \ once more as a desktop-entry string.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString quoted;
    bool needsQuotes = argument.isEmpty();
    for (QChar c : argument) {
        if (reserved.contains(c))
            needsQuotes = true;
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    if (needsQuotes)
        quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return quoted;
}

Expected<void> enable(const QString &program, const QStringList &arguments)
{
    const QString path = filePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return Error {QStringLiteral("The folder %1 could not be created.").arg(folder)};
    QString exec = quoteExecArgument(program);
    for (const QString &argument : arguments)
        exec += QLatin1Char(' ') + quoteExecArgument(argument);
    const QString text = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Zinnet\n"
        "Comment=Click sounds and ripples for every mouse click\n"
        "Exec=%1\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n")
                             .arg(exec);
    return AtomicFile::write(path, text.toUtf8());
}

Expected<void> disable()
{
    QFile file(filePath());
    if (!file.exists())
        return {};
    if (!file.remove())
        return Error {file.errorString()};
    return {};
}

} // namespace Autostart

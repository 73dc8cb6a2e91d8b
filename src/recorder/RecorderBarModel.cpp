// RecorderBarModel.cpp: the fields and the tiles' texts. The computer-audio tile uses the Linux words.
#include "recorder/RecorderBarModel.h"

#include <QTextBoundaryFinder>

RecorderBarModel::RecorderBarModel(QObject *parent)
    : QObject(parent)
{
}

bool RecorderBarModel::canRecord() const
{
    // Full Screen needs nothing more; Area mode can record only once setHasArea(true) has been
    // called.
    return m_mode == Mode::FullScreen || m_hasArea;
}

std::optional<QString> RecorderBarModel::microphoneName() const
{
    // No id gives no name, and so does an id missing from the list, as when the chosen device is
    // no longer among the microphones.
    if (!m_microphoneID)
        return std::nullopt;
    for (const Microphone &microphone : m_microphones) {
        if (microphone.id == *m_microphoneID)
            return microphone.name;
    }
    return std::nullopt;
}

RecorderBarModel::Tile RecorderBarModel::fullScreenTile() const
{
    // Fields in order: symbol, title, dimmed, selected, tooltip; this tile is selected only in
    // Full Screen mode.
    return {QStringLiteral("rectangle.inset.filled"), QStringLiteral("Full Screen"), false, m_mode == Mode::FullScreen,
        QStringLiteral("Record the whole display this bar is on")};
}

RecorderBarModel::Tile RecorderBarModel::areaTile() const
{
    return {QStringLiteral("rectangle.dashed"), QStringLiteral("Area"), false, m_mode == Mode::Area,
        QStringLiteral("Drag out the part of the screen to record")};
}

RecorderBarModel::Tile RecorderBarModel::microphoneTile() const
{
    const std::optional<QString> name = microphoneName();
    // Dimmed when no id is set and selected whenever one is, even if the id is not in the list;
    // then the title reads "No Mic" and the help asks the user to add a microphone.
    return {m_microphoneID ? QStringLiteral("mic.fill") : QStringLiteral("mic.slash.fill"), microphoneTitle(name),
        !m_microphoneID, m_microphoneID.has_value(),
        name ? QStringLiteral("Recording your voice from ") + *name
             : QStringLiteral("Add your voice from a microphone")};
}

RecorderBarModel::Tile RecorderBarModel::systemAudioTile() const
{
    // When on, the tile is selected and not dimmed; when off it is dimmed and not selected.
    if (m_systemAudio) {
        return {QStringLiteral("speaker.wave.2.fill"), QStringLiteral("Computer Audio"), false, true,
            QStringLiteral("Recording Zinnet's clicks and everything else your computer plays. Click to record no "
                           "computer audio.")};
    }
    return {QStringLiteral("speaker.slash.fill"), QStringLiteral("Computer Audio"), true, false,
        QStringLiteral("Not recording computer audio, so no click sounds. Click to turn it on.")};
}

QString RecorderBarModel::recordHelp() const
{
    return canRecord() ? QStringLiteral("Start recording (after 3, 2, 1)") : QStringLiteral("Drag out an area first");
}

QString RecorderBarModel::microphoneTitle(const std::optional<QString> &name)
{
    if (!name)
        return QStringLiteral("No Mic");
    QString title = *name;
    // Every occurrence of " Microphone" is removed, not only a trailing one.
    title.remove(QStringLiteral(" Microphone"));
    // Count what a reader sees as characters, so an accent or an emoji is never cut in half.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
    QList<qsizetype> ends;
    // Each boundary after position 0 ends one grapheme, so the list's size is the number of
    // characters the reader sees.
    while (finder.toNextBoundary() != -1)
        ends.append(finder.position());
    // Twelve characters stay whole, since eleven plus the ellipsis would be just as long; from 13
    // on, a 20-character name becomes its first 11 and "…".
    if (ends.size() >= 13)
        return title.left(ends[10]) + QChar(0x2026);
    return title;
}

void RecorderBarModel::setMode(Mode mode)
{
    // Like every setter here, it emits changed only when the value really differs, so setting an
    // equal value never repaints the bar.
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT changed();
}

void RecorderBarModel::setSystemAudio(bool on)
{
    if (on == m_systemAudio)
        return;
    m_systemAudio = on;
    Q_EMIT changed();
}

void RecorderBarModel::setMicrophoneID(const std::optional<QString> &id)
{
    if (id == m_microphoneID)
        return;
    m_microphoneID = id;
    Q_EMIT changed();
}

void RecorderBarModel::setMicrophones(const QList<Microphone> &microphones)
{
    if (microphones == m_microphones)
        return;
    m_microphones = microphones;
    Q_EMIT changed();
}

void RecorderBarModel::setHasArea(bool hasArea)
{
    if (hasArea == m_hasArea)
        return;
    m_hasArea = hasArea;
    Q_EMIT changed();
}

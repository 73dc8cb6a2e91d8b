// RecorderBarModel.h: what the recorder bar shows and what its controls do: the mode (whole display or an
// area), computer audio, the chosen microphone and whether an area is drawn, plus the texts and states of its
// tiles worked out from them. The recorder controller owns the one model for the life of the program, keeps its
// fields current and decides what the callbacks do; the bar only shows it and calls them. Main thread only.
#pragma once

#include "base/CaseNames.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class RecorderBarModel : public QObject
{
    Q_OBJECT

public:
    enum class Mode { FullScreen, Area };

    struct Microphone
    {
        QString id; // the device's unique id
        QString name; // its display name
        friend bool operator==(const Microphone &, const Microphone &) = default;
    };

    // One tile of the bar as it shows now.
    struct Tile
    {
        QString symbol;
        QString title;
        bool dimmed = false;
        bool selected = false;
        QString help; // the tooltip
        friend bool operator==(const Tile &, const Tile &) = default;
    };

    explicit RecorderBarModel(QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    bool systemAudio() const { return m_systemAudio; }
    std::optional<QString> microphoneID() const { return m_microphoneID; }
    QList<Microphone> microphones() const { return m_microphones; }
    bool hasArea() const { return m_hasArea; }

    // Full screen always; an area once one is drawn.
    bool canRecord() const;
    // The name of the chosen microphone among `microphones`, or none.
    std::optional<QString> microphoneName() const;

    Tile fullScreenTile() const;
    Tile areaTile() const;
    Tile microphoneTile() const;
    Tile systemAudioTile() const;
    QString recordHelp() const;
    // The microphone tile's title: "No Mic" without a name; otherwise the name without " Microphone", cut to
    // 11 characters and "…" when 13 or more are left (characters as the reader sees them).
    static QString microphoneTitle(const std::optional<QString> &name);

    void setMode(Mode mode);
    void setSystemAudio(bool on);
    void setMicrophoneID(const std::optional<QString> &id);
    void setMicrophones(const QList<Microphone> &microphones);
    void setHasArea(bool hasArea);

    // What the bar's controls ask for; each does nothing until the controller sets it.
    std::function<void()> onClose;
    std::function<void()> onRecord;
    std::function<void(Mode)> onMode;
    std::function<void()> onMicrophoneMenu;

Q_SIGNALS:
    // Any field changed; the bar shows the model anew.
    void changed();

private:
    Mode m_mode = Mode::FullScreen;
    bool m_systemAudio = true;
    std::optional<QString> m_microphoneID;
    QList<Microphone> m_microphones;
    bool m_hasArea = false;
};

inline constexpr std::array<CaseName<RecorderBarModel::Mode>, 2> kRecorderModeNames {{
    {RecorderBarModel::Mode::FullScreen, "fullScreen"},
    {RecorderBarModel::Mode::Area, "area"},
}};

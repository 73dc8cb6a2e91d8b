// CustomSounds.h: the user's own sounds: one file each for the press, the release and the scroll tick,
// imported from any audio file, cleaned up and kept as 48 kHz mono WAVs in the program folder's
// "CustomSounds", with the imported files' names in "names.json". Views observe `changed`; the application
// reloads the engine's custom takes from onChange. Owned by the application; main thread only.
#pragma once

#include "base/CaseNames.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class CustomSounds : public QObject
{
    Q_OBJECT

public:
    enum class Slot { Press, Release, Tick };

    struct Info
    {
        QString name; // the imported file's name, or the slot's default name
        double duration = 0; // seconds
        std::vector<float> peaks; // 22 bars, 0...1
        friend bool operator==(const Info &, const Info &) = default;
    };

    // Over `directory`, or the default folder when it is empty; reads the slots now. Creates no folder.
    explicit CustomSounds(const QString &directory = QString(), QObject *parent = nullptr);

    static QString defaultDirectory();
    static QString fileName(Slot slot); // "press.wav", ...
    static QString defaultName(Slot slot); // "Press", "Release", "Scroll tick"

    QString directory() const { return m_directory; }
    const std::map<Slot, Info> &slots() const { return m_slots; }
    std::optional<QString> lastError() const { return m_lastError; }
    bool hasPress() const { return m_slots.count(Slot::Press) != 0; }
    QString filePath(Slot slot) const;
    // The slot's sound as the last reload() read it (its first 0.35 s), or none: each file is read once
    // per reload, and the engine plays what was read here.
    std::optional<std::vector<float>> samples(Slot slot) const;
    // Why the slot's file could not be read at the last reload(); none when it was read or is not there.
    std::optional<QString> readError(Slot slot) const;

    // Re-reads the slot files; `changed` only when something differs.
    void reload();
    // Imports a file into a slot; a failure shows in lastError and keeps the slot's earlier sound.
    void importFile(const QString &path, Slot slot);
    // Empties a slot; a file that can't be deleted shows in lastError and keeps the slot.
    void remove(Slot slot);

    // Called after every import attempt and every removal.
    std::function<void()> onChange;

Q_SIGNALS:
    // The slots or the last error changed.
    void changed();

private:
    struct Names
    {
        std::map<QString, QString> byKey;
        bool damaged = false; // the file exists but was not (wholly) a map of texts
    };
    Names readNames() const;
    // Writes the names; a damaged file is first kept as "names.json.unreadable".
    void writeNames(const Names &names) const;
    void setLastError(std::optional<QString> error);

    QString m_directory;
    std::map<Slot, Info> m_slots;
    std::map<Slot, std::vector<float>> m_samples;
    std::map<Slot, QString> m_readErrors;
    std::optional<QString> m_lastError;
};

inline constexpr std::array<CaseName<CustomSounds::Slot>, 3> kCustomSlotNames {{
    {CustomSounds::Slot::Press, "press"},
    {CustomSounds::Slot::Release, "release"},
    {CustomSounds::Slot::Tick, "tick"},
}};

// ClickShortcutStore.h: whether click shortcuts are on and which rhythm each action has, kept in the user
// defaults under "clickShortcuts.enabled" and "clickShortcuts.bindings" (one JSON object from the actions'
// stored texts to pattern objects). The application owns one over the standard defaults and installs it as
// shared(); the matcher and the settings section follow its `changed` signal. Main thread only.
#pragma once

#include "input/ClickPattern.h"
#include "input/ClickShortcutAction.h"

#include <QByteArray>
#include <QObject>

#include <map>
#include <optional>

class UserDefaults;

class ClickShortcutStore : public QObject
{
    Q_OBJECT

public:
    // An action without an entry is off. Ordered by action, so walking it follows the action order.
    using Bindings = std::map<ClickShortcutAction, ClickPattern>;

    static constexpr const char *kEnabledKey = "clickShortcuts.enabled";
    static constexpr const char *kBindingsKey = "clickShortcuts.bindings";

    // Reads both keys (writing nothing); `defaults` must outlive the store.
    explicit ClickShortcutStore(UserDefaults &defaults, QObject *parent = nullptr);
    ~ClickShortcutStore() override;

    // The store the application installed, or none.
    static ClickShortcutStore *shared();
    static void setShared(ClickShortcutStore *store);

    // Right-click three times, loosely timed, starts or stops a recording.
    static Bindings defaultBindings();

    // The stored bindings as the store reads them: nothing stored, or a value that is not a JSON object,
    // gives the default bindings; otherwise each entry keyed by an action's stored text is read on its
    // own, other keys are dropped, and an entry that can't be read falls back to that action's default
    // binding (when no readable entry already uses that rhythm), so one bad entry costs no other; the log
    // names each entry that can't be read.
    static Bindings decodeBindings(const std::optional<QByteArray> &stored);
    // The compact JSON object of the bindings.
    static QByteArray encodeBindings(const Bindings &bindings);

    bool isEnabled() const { return m_isEnabled; }
    const Bindings &bindings() const { return m_bindings; }
    // The action whose bound rhythm equals `pattern`, or none.
    std::optional<ClickShortcutAction> action(const ClickPattern &pattern) const;

    // Each assignment is written at once and reported by `changed`, even when nothing differs.
    void setEnabled(bool enabled);
    void setBindings(const Bindings &bindings);
    // Binds `pattern` to `action` (none unbinds it) and takes the same rhythm away from every other
    // action, so one rhythm runs one action: one change, one save.
    void set(const std::optional<ClickPattern> &pattern, ClickShortcutAction action);

Q_SIGNALS:
    void changed();

private:
    UserDefaults &m_defaults;
    bool m_isEnabled = false;
    Bindings m_bindings;
};

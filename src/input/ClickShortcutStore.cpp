// ClickShortcutStore.cpp: reading and writing the click-shortcut keys.
#include "input/ClickShortcutStore.h"

#include "base/Log.h"
#include "platform/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

// A QPointer turns null when the installed store is destroyed, so shared() then gives null.
QPointer<ClickShortcutStore> s_shared;

// The stored bytes: a data value as written, or text (an argument override, or a hand-edited file).
std::optional<QByteArray> storedData(const UserDefaults &defaults)
{
    // A missing key gives an invalid variant, and so none, which means the default bindings.
    const QVariant value = defaults.object(QLatin1String(ClickShortcutStore::kBindingsKey));
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    if (value.typeId() == QMetaType::QString)
        return value.toString().toUtf8();
    // Empty bytes then fail to parse in decodeBindings, which also gives the defaults.
    if (value.isValid())
        return QByteArray(); // some other kind of value: unreadable
    return std::nullopt;
}

} // namespace

// The members are initialised in declaration order, so m_defaults is set before m_isEnabled and
// m_bindings.
ClickShortcutStore::ClickShortcutStore(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_isEnabled(defaults.boolValue(QLatin1String(kEnabledKey)))
    , m_bindings(decodeBindings(storedData(defaults)))
{
}

ClickShortcutStore::~ClickShortcutStore() = default;

ClickShortcutStore *ClickShortcutStore::shared()
{
    return s_shared.data();
}

void ClickShortcutStore::setShared(ClickShortcutStore *store)
{
    s_shared = store;
}

ClickShortcutStore::Bindings ClickShortcutStore::defaultBindings()
{
    // Preset 0 is the loosely timed right-click ×3.
    return {{ClickShortcutAction::ToggleRecording, ClickPattern::presets()[0]}};
}

ClickShortcutStore::Bindings ClickShortcutStore::decodeBindings(const std::optional<QByteArray> &stored)
{
    if (!stored)
        return defaultBindings();
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(*stored, &error);
    // Malformed text, or JSON whose top level is an array or a scalar, falls back to the defaults
    // as a whole.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return defaultBindings();

    // The object used to be read all or nothing, so one entry written by a newer version or edited by
    // hand threw every binding away, and the next edit saved that loss. Entries are read one by one.
    const QJsonObject object = document.object();
    Bindings bindings;
    std::vector<ClickShortcutAction> unreadable;
    // Only the known actions' keys are looked up, so unknown keys are silently dropped.
    for (ClickShortcutAction action : kAllClickShortcutActions) {
        const auto entry = object.constFind(ClickShortcutActions::storedText(action));
        if (entry == object.constEnd())
            continue;
        if (const auto pattern = ClickPattern::fromJson(*entry))
            bindings[action] = *pattern;
        else
            unreadable.push_back(action);
    }
    const Bindings fallbacks = defaultBindings();
    for (ClickShortcutAction action : unreadable) {
        const auto fallback = fallbacks.find(action);
        // Only actions that have a default can fall back, and only when no readable entry already
        // holds that rhythm. For example, if toggleRecording is unreadable but discardRecording
        // holds right-click ×3, toggleRecording stays off and one rhythm keeps one action.
        const bool restored = fallback != fallbacks.end()
            && std::none_of(bindings.begin(), bindings.end(),
                [&](const auto &binding) { return binding.second == fallback->second; });
        if (restored)
            bindings[action] = fallback->second;
        qCWarning(lcShortcuts, "The stored click shortcut for %s can't be read; %s",
            qUtf8Printable(ClickShortcutActions::storedText(action)),
            restored ? "it has its default rhythm again" : "it is off");
    }
    return bindings;
}

QByteArray ClickShortcutStore::encodeBindings(const Bindings &bindings)
{
    QJsonObject object;
    for (const auto &[action, pattern] : bindings)
        object.insert(ClickShortcutActions::storedText(action), pattern.toJson());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<ClickShortcutAction> ClickShortcutStore::action(const ClickPattern &pattern) const
{
    // The map is walked in action order, so if setBindings was given a shared rhythm, the first
    // action holding it wins.
    for (const auto &[action, bound] : m_bindings)
        if (bound == pattern)
            return action;
    return std::nullopt;
}

void ClickShortcutStore::setEnabled(bool enabled)
{
    m_isEnabled = enabled;
    // The value is written and `changed` is emitted even when the value is the same as before.
    m_defaults.setValue(QLatin1String(kEnabledKey), enabled);
    Q_EMIT changed();
}

void ClickShortcutStore::setBindings(const Bindings &bindings)
{
    m_bindings = bindings;
    m_defaults.setValue(QLatin1String(kBindingsKey), encodeBindings(m_bindings));
    Q_EMIT changed();
}

void ClickShortcutStore::set(const std::optional<ClickPattern> &pattern, ClickShortcutAction action)
{
    // Changes are made to a copy so that m_bindings, the stored value and the signal all follow
    // from a single setBindings call.
    Bindings copy = m_bindings;
    if (pattern)
        std::erase_if(copy, [&](const auto &binding) { return binding.first != action && binding.second == *pattern; });
    if (pattern)
        copy[action] = *pattern;
    else
        copy.erase(action);
    setBindings(copy);
}

// ShortcutRow.cpp: the row's layout and its rhythm menu.
#include "settings-ui/ShortcutRow.h"

#include "input/ClickShortcutStore.h"
#include "settings-ui/MenuButton.h"
#include "settings-ui/PatternDots.h"
#include "theme/SymbolImage.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The screen recorder's red.
const DynamicColor &recorderRed()
{
    // Built once on first use and shared by every row.
    static const DynamicColor red(QColor::fromRgbF(1.0f, 0.27f, 0.23f));
    return red;
}

QAction *addEntry(QMenu &menu, const QString &text, bool checked)
{
    QAction *entry = menu.addAction(text);
    // Every entry carries the "checkmark" property, true or false, but only checked entries get
    // the icon.
    entry->setProperty("checkmark", checked);
    if (checked)
        entry->setIcon(MenuButton::checkmark(menu.parentWidget()));
    return entry;
}

} // namespace

QString ShortcutRow::symbol(ClickShortcutAction action)
{
    switch (action) {
    case ClickShortcutAction::ToggleRecording:
        return QStringLiteral("record.circle");
    case ClickShortcutAction::DiscardRecording:
        return QStringLiteral("trash");
    case ClickShortcutAction::ToggleZinnet:
        return QStringLiteral("power");
    case ClickShortcutAction::NextSound:
        return QStringLiteral("forward.fill");
    }
    // Reached only for a value outside the listed actions; it yields no symbol.
    return {};
}

const DynamicColor &ShortcutRow::tint(ClickShortcutAction action)
{
    switch (action) {
    case ClickShortcutAction::ToggleRecording:
        return recorderRed();
    case ClickShortcutAction::DiscardRecording:
        return Theme::system(Theme::SystemColor::Gray);
    case ClickShortcutAction::ToggleZinnet:
        return Theme::green();
    case ClickShortcutAction::NextSound:
        // NextSound falls through to the accent, as does any value outside the listed actions.
        break;
    }
    return Theme::accent();
}

// An empty binding is not custom, and neither is a pattern equal to any preset. Only a bound
// pattern missing from the presets counts as custom.
bool ShortcutRow::isCustom(const std::optional<ClickPattern> &pattern)
{
    if (!pattern)
        return false;
    const auto &presets = ClickPattern::presets();
    return std::find(presets.begin(), presets.end(), *pattern) == presets.end();
}

ShortcutRow::ShortcutRow(ClickShortcutAction action, ClickShortcutStore &store, QWidget *parent)
    : QWidget(parent)
    , m_action(action)
    , m_store(store)
    , m_dots(new PatternDots(PatternDots::Form::Compact, this))
    , m_detail(new TextLabel(ClickShortcutActions::detail(action), Theme::font(11),
          Theme::text(Theme::TextRole::Secondary), TextLabel::Lines::One, this))
    , m_menu(new MenuButton({}, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    row->addWidget(new SymbolImage(symbol(action), 11, tint(action), 18, this), 0, Qt::AlignVCenter);

    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(2);
    text->addWidget(new TextLabel(
        ClickShortcutActions::title(action), Theme::font(13), Theme::primary(), TextLabel::Lines::One, this));
    text->addWidget(m_dots);
    text->addWidget(m_detail);
    row->addLayout(text, 1);
    row->addSpacing(8); // the least room between the text and the menu, besides the spacing either side
    row->addWidget(m_menu, 0, Qt::AlignVCenter);

    setMinimumHeight(44);
    setAccessibleName(ClickShortcutActions::title(action));
    m_menu->setAccessibleName(QStringLiteral("Rhythm for %1").arg(ClickShortcutActions::title(action)));
    // The menu's entries come from populate whenever MenuButton asks for them, so the ticks
    // reflect the bindings at that moment.
    m_menu->onPopulate = [this](QMenu &menu) { populate(menu); };
    // Every store change reruns refresh, including changes made by other rows.
    connect(&m_store, &ClickShortcutStore::changed, this, &ShortcutRow::refresh);
    refresh();
}

std::optional<ClickPattern> ShortcutRow::bound() const
{
    const auto &bindings = m_store.bindings();
    const auto found = bindings.find(m_action);
    // An action with no entry in the bindings reads as unbound, which is shown as "Off".
    if (found == bindings.end())
        return std::nullopt;
    return found->second;
}

void ShortcutRow::setRecording(bool recording)
{
    // An unchanged state skips the refresh.
    if (recording == m_recording)
        return;
    m_recording = recording;
    refresh();
}

void ShortcutRow::refresh()
{
    const std::optional<ClickPattern> pattern = bound();
    m_menu->setText(pattern ? pattern->title() : QStringLiteral("Off"));
    // The menu dims to kDormantOpacity while the store is disabled, but it stays usable.
    m_menu->setOpacity(m_store.isEnabled() ? 1.0 : kDormantOpacity);
    // Dots appear only for a custom rhythm and not while recording; otherwise the detail text
    // shows. For example, a bound preset shows the detail text, with its title on the menu.
    const bool showDots = isCustom(pattern) && !m_recording;
    if (showDots)
        m_dots->setPattern(*pattern, false);
    m_dots->setVisible(showDots);
    m_detail->setVisible(!showDots);
}

void ShortcutRow::populate(QMenu &menu)
{
    const std::optional<ClickPattern> pattern = bound();
    // "Off" is ticked when nothing is bound, and choosing it binds nullopt to this action.
    connect(addEntry(menu, QStringLiteral("Off"), !pattern), &QAction::triggered, this,
        [this] { m_store.set(std::nullopt, m_action); });
    menu.addSeparator();
    for (const ClickPattern &preset : ClickPattern::presets()) {
        QString text = preset.title();
        // A preset already bound to another action keeps its entry, but the entry is labelled with
        // that action's title in lower case. Choosing it still calls set for this action.
        const std::optional<ClickShortcutAction> user = m_store.action(preset);
        if (user && *user != m_action)
            text += QStringLiteral(" (used by %1)").arg(ClickShortcutActions::title(*user).toLower());
        // Comparing the optional with the preset is false when nothing is bound, so no preset is
        // ticked then.
        connect(addEntry(menu, text, pattern == preset), &QAction::triggered, this,
            [this, preset] { m_store.set(preset, m_action); });
    }
    menu.addSeparator();
    // A custom rhythm is listed ticked but disabled, so it shows as the current one without being
    // offered as a choice.
    if (isCustom(pattern))
        addEntry(menu, pattern->title(), true)->setEnabled(false);
    // onRecord may be unset; the entry then does nothing.
    connect(addEntry(menu, QStringLiteral("Record a Rhythm\u2026"), false), &QAction::triggered, this, [this] {
        if (onRecord)
            onRecord();
    });
}

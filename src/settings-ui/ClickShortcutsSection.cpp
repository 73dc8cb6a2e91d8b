// ClickShortcutsSection.cpp: the section's layout, the switch and the one open recorder.
#include "settings-ui/ClickShortcutsSection.h"

#include "input/ClickShortcutStore.h"
#include "settings-ui/PatternRecorder.h"
#include "settings-ui/ShortcutRow.h"
#include "theme/CompactRow.h"
#include "theme/RowDivider.h"
#include "theme/SectionTitle.h"
#include "theme/SettingsGroup.h"
#include "theme/SlideReveal.h"
#include "theme/SwitchToggle.h"
#include "theme/SymbolImage.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Pads the recorder on its sides and bottom only; the row above already gives it room on top.
constexpr int kRecorderPadding = 12;

size_t indexOf(ClickShortcutAction action)
{
    // Indexes the four-entry row array directly, so every action's value must lie in 0 to 3.
    return size_t(action);
}

// The footnote under the group: a symbol and a wrapping line, both small and secondary.
QWidget *makeFootnote(QWidget *parent)
{
    auto *footnote = new QWidget(parent);
    auto *row = new QHBoxLayout(footnote);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(6);
    const DynamicColor &secondary = Theme::text(Theme::TextRole::Secondary);
    auto *symbol = new SymbolImage(QStringLiteral("info.circle"), 11, secondary, 0, footnote);
    // The symbol stands a little taller than the letters; a point lower it shares the first line's baseline.
    row->addWidget(symbol, 0, Qt::AlignTop);
    auto *text = new TextLabel(
        QStringLiteral(
            "The clicks still reach the app under the pointer, so do them over the desktop or the system tray."),
        Theme::font(11), secondary, TextLabel::Lines::Wrap, footnote);
    row->addWidget(text, 1);
    return footnote;
}

} // namespace

Motion ClickShortcutsSection::recorderMotion()
{
    // The curve rises steeply and then settles, so the recorder moves fast at first and eases into
    // place over 0.3 s.
    return Motion::curve(CubicBezier {0.22, 1.0, 0.36, 1.0}, 0.3);
}

ClickShortcutsSection::ClickShortcutsSection(ClickShortcutStore &store, Scheduler &scheduler, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_scheduler(scheduler)
    , m_switch(new SwitchToggle(SwitchToggle::Size::Small))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new SectionTitle(
        QStringLiteral("Click Shortcuts"), QStringLiteral("Mouse buttons only, never the keyboard"), this));

    auto *group = new SettingsGroup(nullptr, this);
    m_switch->setCheckable(true);
    m_switch->setAccessibleName(QStringLiteral("Click shortcuts"));
    group->addRow(new CompactRow(QStringLiteral("Click shortcuts"),
        QStringLiteral("Run an action with a click rhythm, like three quick right-clicks"), m_switch));
    for (const ClickShortcutAction action : kAllClickShortcutActions) {
        group->addDivider(RowDivider::kCompactRowInset);
        // The row and, below it while open, its recorder share one slot of the group.
        auto *slot = new QWidget(group->box());
        auto *slotLayout = new QVBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        slotLayout->setSpacing(0);
        auto *row = new ShortcutRow(action, m_store, slot);
        // Record requests go through `setRecordingFor`, which keeps at most one recorder open.
        row->onRecord = [this, action] { setRecordingFor(action); };
        slotLayout->addWidget(row);
        m_rowWidgets[indexOf(action)] = row;
        group->addRow(slot);
    }
    column->addWidget(group);
    column->addWidget(makeFootnote(this));

    connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) {
        // Writes only on a real difference. When `refresh()` sets the switch to match the store,
        // the resulting toggle writes nothing back, which avoids a loop.
        if (on != m_store.isEnabled())
            m_store.setEnabled(on);
    });
    connect(&m_store, &ClickShortcutStore::changed, this, &ClickShortcutsSection::refresh);
    refresh();
}

ClickShortcutsSection::~ClickShortcutsSection() = default;

ShortcutRow *ClickShortcutsSection::row(ClickShortcutAction action) const
{
    return m_rowWidgets[indexOf(action)];
}

PatternRecorder *ClickShortcutsSection::recorder() const
{
    if (!m_reveal)
        return nullptr;
    return m_reveal->content()->findChild<PatternRecorder *>();
}

ClickPattern ClickShortcutsSection::padPattern(ClickShortcutAction action) const
{
    const auto &bindings = m_store.bindings();
    const auto found = bindings.find(action);
    // A ready-made binding does not seed the pad; only a custom rhythm does.
    if (found != bindings.end() && ShortcutRow::isCustom(found->second))
        return found->second;
    return ClickPattern {ClickPattern::Kind::Sequence, {}, {}, false};
}

void ClickShortcutsSection::refresh()
{
    // Sets the switch only when it differs, so a store change that leaves the enabled state alone
    // emits no toggle.
    if (m_switch->isChecked() != m_store.isEnabled())
        m_switch->setChecked(m_store.isEnabled());
}

void ClickShortcutsSection::setRecordingFor(std::optional<ClickShortcutAction> action)
{
    // Asking for the action already recording is a no-op, so a second press on the same row does
    // not restart its recorder.
    if (action == m_recordingFor)
        return;
    // The old row's recording state is cleared and its recorder starts sliding away before the new
    // one opens, so two reveals can animate at once.
    if (m_recordingFor) {
        row(*m_recordingFor)->setRecording(false);
        closeRecorder();
    }
    m_recordingFor = action;
    if (action) {
        row(*action)->setRecording(true);
        openRecorder(*action);
    }
}

void ClickShortcutsSection::openRecorder(ClickShortcutAction action)
{
    // A rhythm bound to another action is a conflict; one already bound to this action is not. For
    // example, recording for A a rhythm bound to A gives none, and one bound to B gives B.
    auto conflict = [this, action](const ClickPattern &pattern) -> std::optional<ClickShortcutAction> {
        const std::optional<ClickShortcutAction> user = m_store.action(pattern);
        if (user == action)
            return std::nullopt;
        return user;
    };
    // A null pattern means the recording was cancelled. Either way the recorder closes through
    // `setRecordingFor`, which also clears the row's recording state.
    auto done = [this, action](const std::optional<ClickPattern> &pattern) {
        if (pattern)
            m_store.set(*pattern, action);
        setRecordingFor(std::nullopt);
    };

    auto *padding = new QWidget;
    auto *paddingLayout = new QVBoxLayout(padding);
    paddingLayout->setContentsMargins(kRecorderPadding, 0, kRecorderPadding, kRecorderPadding);
    auto *recorder = new PatternRecorder(padPattern(action), conflict, done, m_scheduler, padding);
    // Looks up `onTick` at each tick rather than copying it, so setting it after a recorder opens
    // still reaches that recorder.
    recorder->onTick = [this](const ScrollSound &style) {
        if (onTick)
            onTick(style);
    };
    paddingLayout->addWidget(recorder);

    ShortcutRow *owner = row(action);
    m_reveal = new SlideReveal(padding, owner->parentWidget());
    owner->parentWidget()->layout()->addWidget(m_reveal);
    m_reveal->open(recorderMotion());
}

void ClickShortcutsSection::closeRecorder()
{
    SlideReveal *leaving = m_reveal;
    // Clears `m_reveal` first, so `recorder()` returns null while the old one slides away. The
    // leaving reveal is deleted only after its close animation ends.
    m_reveal = nullptr;
    if (!leaving)
        return;
    if (auto *recorder = leaving->content()->findChild<PatternRecorder *>())
        recorder->dismiss();
    leaving->close(recorderMotion(), [leaving] { leaving->deleteLater(); });
}

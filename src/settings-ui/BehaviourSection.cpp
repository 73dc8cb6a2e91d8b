// BehaviourSection.cpp: the three groups and the quiet list that follows the settings.
#include "settings-ui/BehaviourSection.h"

#include "model/AppModel.h"
#include "model/HotKeyChoice.h"
#include "model/Settings.h"
#include "settings-ui/AddQuietAppMenu.h"
#include "settings-ui/QuietAppRow.h"
#include "settings-ui/SettingSwitch.h"
#include "settings-ui/SettingsContext.h"
#include "theme/CompactRow.h"
#include "theme/GroupHeader.h"
#include "theme/PopUpPicker.h"
#include "theme/RowDivider.h"
#include "theme/SectionTitle.h"
#include "theme/SettingsGroup.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A line of the quiet list that holds the menu (and the empty note before it).
QWidget *menuLine(TextLabel *note, AddQuietAppMenu *menu, int minimumHeight)
{
    auto *line = new QWidget;
    // The empty list passes 44 and the line under the rows passes 40, so the empty state gets the
    // taller line.
    line->setMinimumHeight(minimumHeight);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(10);
    if (note) {
        // Ignoring the note's width hint lets it take whatever width is left, with stretch 1, so
        // its text never pushes the menu out of the line.
        note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(note, 1, Qt::AlignVCenter);
    } else {
        // With no note, the stretch pushes the menu to the right edge.
        layout->addStretch(1);
    }
    layout->addWidget(menu, 0, Qt::AlignVCenter);
    return line;
}

bool sameApplications(const QList<QuietApp> &a, const QList<QuietApp> &b)
{
    // Lists of different lengths compare unequal, and mute is not compared, so a change only in
    // what to silence counts as the same applications.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const QuietApp &x, const QuietApp &y) { return x.bundleID == y.bundleID && x.name == y.name; });
}

} // namespace

BehaviourSection::BehaviourSection(const SettingsContext &context, QWidget *parent)
    : QWidget(parent)
    , m_settings(context.model.settings())
    , m_windows(context.desktopWindows)
    , m_apps(context.desktopApps)
{
    Settings &settings = m_settings;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    column->addWidget(new SectionTitle(QStringLiteral("Behaviour")));

    auto *quiet = new SettingsGroup(
        new GroupHeader(QStringLiteral("Quiet in these apps"), QStringLiteral("While one is in front, or under the pointer")));
    auto *list = new QWidget;
    m_quietList = new QVBoxLayout(list);
    m_quietList->setContentsMargins(0, 0, 0, 0);
    m_quietList->setSpacing(0);
    quiet->addRow(list);
    column->addWidget(quiet);

    // Each switch reads and writes its setting through the getter and setter given with it.
    m_calls = new SettingSwitch(
        {settings, &Settings::quietDuringCalls, &Settings::setQuietDuringCalls}, QStringLiteral("Quiet during calls"));
    m_hideRipples = new SettingSwitch({settings, &Settings::quietRipplesDuringCalls,
                                          &Settings::setQuietRipplesDuringCalls},
        QStringLiteral("Hide ripples during calls"));
    m_recording = new SettingSwitch({settings, &Settings::recordingPresetAuto, &Settings::setRecordingPresetAuto},
        QStringLiteral("Recording preset while recording"));
    m_hideRipplesRow = new CompactRow(QStringLiteral("Hide ripples too"), QString(), m_hideRipples);
    m_recordingRow = new CompactRow(QStringLiteral("Recording preset while recording"),
        QStringLiteral("While a screen recorder is open; your look comes back after"), m_recording);
    // The tooltip lists KnownRecorders::all(), the default argument.
    m_recordingRow->setToolTip(recorderTooltip());
    auto *automatic = new SettingsGroup(
        new GroupHeader(QStringLiteral("Automatic"), QStringLiteral("Nothing is recorded or listened to")));
    automatic->addRow(new CompactRow(
        QStringLiteral("Quiet during calls"), QStringLiteral("No sounds while any app uses the microphone"), m_calls));
    // The divider is kept so refresh() can hide it together with the ripples row when quiet during
    // calls is off.
    m_hideRipplesDivider = automatic->addDivider(RowDivider::kCompactRowInset);
    automatic->addRow(m_hideRipplesRow);
    automatic->addDivider(RowDivider::kCompactRowInset);
    automatic->addRow(m_recordingRow);
    column->addWidget(automatic);

    m_shortcut = new PopUpPicker;
    m_shortcut->setAccessibleName(QStringLiteral("Shortcut"));
    for (const auto &[choice, name] : kHotKeyChoiceNames)
        m_shortcut->addItem(HotKeys::label(choice), QString::fromLatin1(name));
    connect(m_shortcut, &PopUpPicker::activated, this, [this](int index) {
        // A name that maps to no choice writes nothing.
        if (const auto choice = caseFromName(kHotKeyChoiceNames, m_shortcut->itemValue(index).toString()))
            m_settings.setToggleShortcut(*choice);
    });
    auto *shortcut = new SettingsGroup;
    shortcut->addRow(new CompactRow(
        QStringLiteral("On/off shortcut"), QStringLiteral("Works in any app, no extra permission"), m_shortcut));
    column->addWidget(shortcut);

    // Every settings change runs refresh(); the direct call fills the controls once at
    // construction.
    connect(&settings, &Settings::changed, this, &BehaviourSection::refresh);
    refresh();
}

QString BehaviourSection::formattedList(const QStringList &items)
{
    // An empty list gives value(0), the empty string, and {"a"} gives "a".
    if (items.size() <= 1)
        return items.value(0);
    // {"a", "b", "c"} gives "a, b" + " or " + "c" = "a, b or c".
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + items.last();
}

QString BehaviourSection::recorderTooltip(const QList<KnownRecorders::Recorder> &recorders)
{
    QStringList names, inFront;
    for (const KnownRecorders::Recorder &recorder : recorders) {
        names << recorder.name;
        if (recorder.frontmostOnly)
            inFront << recorder.name;
    }
    QString text = QStringLiteral("Works with ") + formattedList(names) + QLatin1Char('.');
    if (!inFront.isEmpty()) {
        // Frontmost-only recorders are joined with "and", not "or": A and B give "A and B count
        // while they are in front."
        const QString who = inFront.size() == 1
            ? inFront.first()
            : inFront.first(inFront.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + inFront.last();
        text += QLatin1Char(' ') + who
            + (inFront.size() == 1 ? QStringLiteral(" counts while it is in front.")
                                   : QStringLiteral(" count while they are in front."));
    }
    return text;
}

void BehaviourSection::refresh()
{
    const bool calls = m_settings.quietDuringCalls();
    m_hideRipplesRow->setVisible(calls);
    m_hideRipplesDivider->setVisible(calls);
    {
        // Blocking activated keeps the programmatic index change from writing the setting back.
        const QSignalBlocker blocker(m_shortcut);
        m_shortcut->setCurrentIndex(
            m_shortcut->findValue(caseName(kHotKeyChoiceNames, m_settings.toggleShortcut())));
    }
    // Called on every settings change, so it rebuilds only when the applications themselves
    // changed.
    showQuietApps(m_settings.quietApps());
}

void BehaviourSection::showQuietApps(const QList<QuietApp> &apps)
{
    // On the first call m_built is false, so the list is always built once, even for an empty
    // list.
    if (m_built && sameApplications(apps, m_shown)) {
        // Only what to silence may differ: the rows stay, so a pop-up that just wrote is not pulled away.
        for (qsizetype i = 0; i < apps.size(); ++i)
            m_rows[i]->setMute(apps[i].mute);
        // The rows are updated in place, so the stored copy must carry the new mutes for the next
        // comparison.
        m_shown = apps;
        return;
    }
    m_built = true;
    m_shown = apps;
    // The old pieces may be the very button or menu whose action changed the list: they go once it returns.
    while (QLayoutItem *item = m_quietList->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Hiding at once takes the old pieces off screen now, even though deleteLater frees
            // them only afterwards.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
    // The note is reset so emptyNote() is null whenever the list has entries.
    m_emptyNote = nullptr;
    // Each rebuild needs a new menu, because the old one goes with its line.
    m_addMenu = new AddQuietAppMenu(m_settings, m_windows, m_apps);
    if (apps.isEmpty()) {
        m_emptyNote = new TextLabel(QStringLiteral("No apps yet. Zinnet plays everywhere."), Theme::font(12),
            Theme::text(Theme::TextRole::Secondary));
        m_quietList->addWidget(menuLine(m_emptyNote, m_addMenu, 44));
        return;
    }
    for (const QuietApp &app : apps) {
        auto *row = new QuietAppRow(app, m_settings, m_apps);
        m_rows.append(row);
        m_quietList->addWidget(row);
        // Every row, the last one included, is followed by a divider, which separates the final
        // row from the menu line.
        m_quietList->addWidget(new RowDivider(kQuietRowInset));
    }
    m_quietList->addWidget(menuLine(nullptr, m_addMenu, 40));
}

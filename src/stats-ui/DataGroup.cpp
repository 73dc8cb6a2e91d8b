// DataGroup.cpp: the three rows, the export through a save dialog and the confirmed reset.
#include "stats-ui/DataGroup.h"

#include "base/AtomicFile.h"
#include "stats-ui/StatsDates.h"
#include "stats/ClickStats.h"
#include "theme/AlertBox.h"
#include "theme/RowDivider.h"
#include "theme/SecondaryButton.h"
#include "theme/SettingRow.h"
#include "theme/Theme.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>

namespace {

QString exportSubtitle()
{
    // This is also the export row's subtitle whenever no export error is held.
    return QStringLiteral("Every day's counts as a JSON file");
}

QString failure(const QString &reason)
{
    return QStringLiteral("Couldn't save: ") + reason;
}

} // namespace

DataGroup::DataGroup(ClickStats &stats, QWidget *parent)
    : SettingsGroup(nullptr, parent)
    , m_stats(stats)
{
    // This row only informs; it has no button.
    addRow(new SettingRow(QStringLiteral("lock.fill"), Theme::green(),
        QStringLiteral("Stats are stored only on this computer."),
        QStringLiteral("Counts per day and hour, the app in front and your recordings' length. Never where you "
                       "click, never window titles.")));
    addDivider(RowDivider::kSettingRowInset);
    m_exportButton = new SecondaryButton(QStringLiteral("Export…"));
    m_exportRow = new SettingRow(QStringLiteral("square.and.arrow.up"), Theme::system(Theme::SystemColor::Teal),
        QStringLiteral("Export stats"), exportSubtitle(), m_exportButton);
    addRow(m_exportRow);
    addDivider(RowDivider::kSettingRowInset);
    m_resetButton = new SecondaryButton(QStringLiteral("Reset…"));
    m_resetRow = new SettingRow(QStringLiteral("arrow.counterclockwise"), Theme::system(Theme::SystemColor::Gray),
        QStringLiteral("Reset stats"), QString(), m_resetButton);
    addRow(m_resetRow);

    connect(m_exportButton, &QAbstractButton::clicked, this, &DataGroup::exportStats);
    connect(m_resetButton, &QAbstractButton::clicked, this, &DataGroup::confirmReset);
    // Each summary change refreshes both subtitles, so the "Counting since" date follows the data.
    connect(&stats, &ClickStats::summaryChanged, this, &DataGroup::refresh);
    // A reset whose save failed is saved by the store's next attempt: its failure is then past.
    connect(&stats, &ClickStats::saveStateChanged, this, [this] {
        // Only a held reset error is cleared, and only once the store no longer has a reset
        // pending. An export error is left as it is.
        if (m_resetError && !m_stats.store().resetPending()) {
            m_resetError.reset();
            refresh();
        }
    });
    refresh();
}

QString DataGroup::proposedFileName(const QDateTime &instant, const QTimeZone &zone)
{
    // The instant is converted to `zone` before its date is taken, so an instant late in the UTC
    // day can give the next day's date in a zone ahead of UTC.
    return QStringLiteral("Zinnet Stats %1.json").arg(instant.toTimeZone(zone).date().toString(Qt::ISODate));
}

void DataGroup::refresh()
{
    // A held error replaces the usual subtitle until a later success clears it.
    m_exportRow->setSubtitle(m_exportError.value_or(exportSubtitle()));
    QString since = QStringLiteral("Nothing counted yet");
    // Without a first count, the reset row reads "Nothing counted yet".
    if (const std::optional<QDateTime> &first = m_stats.summary().since)
        since = QStringLiteral("Counting since ") + StatsDates::abbreviatedDate(*first);
    m_resetRow->setSubtitle(m_resetError.value_or(since));
}

void DataGroup::exportStats()
{
    QFileDialog dialog(window(), QStringLiteral("Export Click Stats"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Export"));
    dialog.setNameFilter(QStringLiteral("JSON (*.json)"));
    dialog.setDefaultSuffix(QStringLiteral("json"));
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(proposedFileName(QDateTime::currentDateTimeUtc(), QTimeZone::systemTimeZone()));
    // The window comes to the front for the dialog, and is in front again once it is done, showing how the
    // export went, wherever the user was meanwhile.
    const auto bringForward = [this] {
        window()->raise();
        window()->activateWindow();
    };
    bringForward();
    // exec blocks until the dialog closes; only an accepted dialog with at least one selected file
    // counts, and only the first file is used.
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (chosen)
        exportTo(dialog.selectedFiles().constFirst());
    // This runs after a cancelled dialog too.
    bringForward();
}

bool DataGroup::exportTo(const QString &path)
{
    // The JSON is taken from the store at this moment and written through AtomicFile; on failure
    // its error message becomes the subtitle.
    const Expected<void> written = AtomicFile::write(path, m_stats.store().exportJSON());
    if (written)
        m_exportError.reset();
    else
        m_exportError = failure(written.error().message);
    refresh();
    return bool(written);
}

void DataGroup::confirmReset()
{
    AlertBox box(QStringLiteral("Reset your stats?"),
        QStringLiteral("Every count, streak, record, recording stat and the app list are deleted from this computer. "
                       "This can't be undone."),
        window());
    QPushButton *resetButton = box.addDestructiveButton(QStringLiteral("Reset Stats"));
    box.addCancelButton(true);
    box.exec();
    // Only the destructive button resets; any other way of closing the box leaves the stats
    // untouched.
    if (box.clickedButton() == resetButton)
        reset();
}

void DataGroup::reset()
{
    // The returned value reports the save; a failure stays shown until the saveStateChanged
    // handler sees no reset pending.
    const Expected<void> saved = m_stats.reset();
    if (saved)
        m_resetError.reset();
    else
        m_resetError = failure(saved.error().message);
    refresh();
}

// RecordingsSection.cpp: the section's rows and their buttons.
#include "recordings/RecordingsSection.h"

#include "platform/Paths.h"
#include "recordings/RecordingLibrary.h"
#include "theme/CompactRow.h"
#include "theme/RowDivider.h"
#include "theme/SecondaryButton.h"
#include "theme/SectionTitle.h"
#include "theme/SettingsGroup.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// The three buttons are made in the initializer list so the layout and the connections below can
// use them. refresh at the end fills in the folder row.
RecordingsSection::RecordingsSection(RecordingLibrary &library, std::function<void()> showRecordings, QWidget *parent)
    : QWidget(parent)
    , m_library(library)
    , m_showRecordings(std::move(showRecordings))
    , m_default(new SecondaryButton(QStringLiteral("Default")))
    , m_change(new SecondaryButton(QStringLiteral("Change…")))
    , m_show(new SecondaryButton(QStringLiteral("Show Recordings…")))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new SectionTitle(QStringLiteral("Recordings"), QStringLiteral("Menu → Record Screen…")));

    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Default and Change share one row widget, which becomes the folder row's trailing part.
    row->addWidget(m_default, 0, Qt::AlignVCenter);
    row->addWidget(m_change, 0, Qt::AlignVCenter);

    auto *group = new SettingsGroup;
    // The subtitle stays empty until refresh writes the folder path into it.
    m_folderRow = new CompactRow(QStringLiteral("Save recordings to"), QString(), buttons);
    m_folderRow->setToolTip(QStringLiteral("New recordings go here. Recordings you already made stay where they are."));
    group->addRow(m_folderRow);
    group->addDivider(RowDivider::kCompactRowInset);
    group->addRow(new CompactRow(
        QStringLiteral("Your recordings"), QStringLiteral("Watch, rename, share or make clips"), m_show));
    layout->addWidget(group);

    // Neither button updates the row itself; the library's folderChanged signal drives refresh.
    connect(m_default, &SecondaryButton::clicked, this, [this] { m_library.resetFolder(); });
    connect(m_change, &SecondaryButton::clicked, this, [this] { m_library.chooseFolder(window()); });
    // An empty showRecordings callback is allowed; the button then does nothing.
    connect(m_show, &SecondaryButton::clicked, this, [this] {
        if (m_showRecordings)
            m_showRecordings();
    });
    connect(&m_library, &RecordingLibrary::folderChanged, this, &RecordingsSection::refresh);
    refresh();
}

void RecordingsSection::refresh()
{
    // The subtitle shows the current folder with the home directory as a tilde. Default is hidden
    // while the folder is already the default. Its tooltip names the folder it would go back to.
    m_folderRow->setSubtitle(Paths::withTilde(m_library.folder()));
    m_default->setVisible(!m_library.isDefaultFolder());
    m_default->setToolTip(QStringLiteral("Back to ") + Paths::withTilde(RecordingLibrary::defaultFolder()));
}

// RecordingsView.cpp: the header, the empty state and the grid, and how they follow the library.
#include "recordings/RecordingsView.h"

#include "platform/FileHandoff.h"
#include "platform/Paths.h"
#include "recorder/RecorderStyle.h"
#include "recordings/RecordingActions.h"
#include "recordings/RecordingLibrary.h"
#include "recordings/RecordingsGrid.h"
#include "theme/LinkButton.h"
#include "theme/SecondaryButton.h"
#include "theme/SymbolImage.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The hairline under the header.
class HeaderRule : public QWidget
{
public:
    // Only the height is fixed; the layout gives the rule the full width.
    HeaderRule() { setFixedHeight(1); }

protected:
    // The divider colour is resolved for this widget at each paint.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Theme::rowDivider().resolve(this)); }
};

} // namespace

// The header comes first, because it creates m_count and m_folder, which updateItems and
// updateFolder use. The stack holds the empty state and then the grid. The two update calls at the
// end bring the view in step with the library before any signal arrives.
RecordingsView::RecordingsView(RecordingLibrary &library, const RecordingActions &actions, Scheduler &scheduler,
    RecordingCardLoader::Readers readers, QWidget *parent)
    : QWidget(parent)
    , m_library(library)
    , m_actions(actions)
{
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addWidget(new HeaderRule);
    m_content = new QStackedLayout;
    m_empty = makeEmptyState();
    m_grid = new RecordingsGrid(library, actions, scheduler, std::move(readers));
    m_content->addWidget(m_empty);
    m_content->addWidget(m_grid);
    // Stretch 1 gives the stack all the height left below the header and the rule.
    layout->addLayout(m_content, 1);

    connect(&m_library, &RecordingLibrary::itemsChanged, this, &RecordingsView::updateItems);
    connect(&m_library, &RecordingLibrary::folderChanged, this, &RecordingsView::updateFolder);
    updateFolder();
    updateItems();
}

RecordingsView::~RecordingsView() = default;

QWidget *RecordingsView::makeHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(kSideInset, kTopInset, kSideInset, kBottomInset);
    row->setSpacing(10);
    auto *title = new TextLabel(
        QStringLiteral("Recordings"), Theme::font(17, QFont::DemiBold), Theme::text(Theme::TextRole::Primary));
    // Title and count stand on one baseline: both sit at the bottom of the row's text band.
    row->addWidget(title, 0, Qt::AlignBottom);
    m_count = new TextLabel(QString(), Theme::font(12, QFont::Medium), Theme::text(Theme::TextRole::Secondary));
    row->addWidget(m_count, 0, Qt::AlignBottom);
    row->addStretch(1);
    // The link's text stays empty until updateFolder writes the folder into it.
    m_folder = new LinkButton(QString(), 12);
    m_folder->setSymbol(QStringLiteral("folder"));
    m_folder->setToolTip(QStringLiteral("Open the folder in the file manager"));
    // Reads the library's folder at click time, so a change made since the header was built is
    // followed.
    connect(m_folder, &LinkButton::clicked, this, [this] { FileHandoff::openInDefaultApp(m_library.folder()); });
    row->addWidget(m_folder, 0, Qt::AlignVCenter);
    m_change = new SecondaryButton(QStringLiteral("Change…"));
    m_change->setToolTip(QStringLiteral("Where new recordings are saved"));
    connect(m_change, &SecondaryButton::clicked, this, [this] { m_library.chooseFolder(window()); });
    row->addWidget(m_change, 0, Qt::AlignVCenter);
    return header;
}

QWidget *RecordingsView::makeEmptyState()
{
    auto *empty = new QWidget;
    auto *stack = new QVBoxLayout(empty);
    stack->setSpacing(10);
    // The stretches above and below centre the whole block vertically in the pane.
    stack->addStretch(1);
    stack->addWidget(new SymbolImage(QStringLiteral("record.circle"), 34, RecorderStyle::red()), 0, Qt::AlignHCenter);
    auto *headline = new TextLabel(
        QStringLiteral("No recordings yet"), Theme::font(15, QFont::DemiBold), Theme::text(Theme::TextRole::Primary));
    stack->addWidget(headline, 0, Qt::AlignHCenter);
    // The item's ellipsis ends the sentence: a full stop after it would read as a doubled stop.
    auto *line = new TextLabel(QStringLiteral("Record your screen with every click in it: menu → Record Screen…"),
        Theme::font(12), Theme::text(Theme::TextRole::Secondary));
    stack->addWidget(line, 0, Qt::AlignHCenter);
    stack->addSpacing(4);
    // The pane's one action, in the large size.
    m_record = new SecondaryButton(QStringLiteral("Record Screen…"), CapsuleButton::Size::Large);
    // The record action may be empty; the click then does nothing.
    connect(m_record, &SecondaryButton::clicked, this, [this] {
        if (m_actions.record)
            m_actions.record();
    });
    stack->addWidget(m_record, 0, Qt::AlignHCenter);
    stack->addStretch(1);
    return empty;
}

bool RecordingsView::showsEmptyState() const
{
    return m_content->currentWidget() == m_empty;
}

void RecordingsView::updateItems()
{
    const QList<RecordingLibrary::Item> &items = m_library.items();
    // With no recordings the count is hidden rather than shown as 0. Three items show "3".
    m_count->setText(items.isEmpty() ? QString() : QString::number(items.size()));
    m_count->setVisible(!items.isEmpty());
    // The grid gets the list even when it is empty, so cards of vanished paths are deleted.
    m_grid->setItems(items);
    // The cast gives both branches of the conditional one pointer type.
    m_content->setCurrentWidget(items.isEmpty() ? m_empty : static_cast<QWidget *>(m_grid));
}

void RecordingsView::updateFolder()
{
    m_folder->setText(Paths::withTilde(m_library.folder()));
    // A new path changes the link's width, so its size hint is marked stale.
    m_folder->updateGeometry();
}

void RecordingsView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::paneBackground().resolve(this));
}

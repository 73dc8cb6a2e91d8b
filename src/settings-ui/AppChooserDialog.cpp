// AppChooserDialog.cpp: the sorted list and its two buttons.
#include "settings-ui/AppChooserDialog.h"

#include "platform/AppIcon.h"
#include "platform/DesktopApps.h"

#include <QCollator>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kIconSide = 16;

} // namespace

// Without `apps` the dialog opens with no rows, so Keep Quiet stays disabled and accepting can
// emit nothing.
AppChooserDialog::AppChooserDialog(DesktopApps *apps, QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget)
{
    setWindowTitle(QStringLiteral("Choose an app"));
    setWindowModality(Qt::WindowModal);
    resize(360, 420);

    QList<DesktopApps::Entry> entries = apps ? apps->applications() : QList<DesktopApps::Entry>();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort keeps entries whose names compare equal, such as "gimp" and "GIMP", in the
    // order applications() returned them.
    std::stable_sort(entries.begin(), entries.end(),
        [&](const DesktopApps::Entry &a, const DesktopApps::Entry &b) { return collator.compare(a.name, b.name) < 0; });

    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setIconSize(QSize(kIconSide, kIconSide));
    m_list->setUniformItemSizes(true);
    for (const DesktopApps::Entry &entry : std::as_const(entries)) {
        auto *item = new QListWidgetItem(AppIcon::forApp(apps, entry.id, entry.name), entry.name, m_list);
        // The application id is stored in UserRole for selection() to read back, while the shown
        // text becomes the QuietApp's name.
        item->setData(Qt::UserRole, entry.id);
        item->setToolTip(entry.name);
    }

    auto *buttons = new QDialogButtonBox;
    m_keep = buttons->addButton(QStringLiteral("Keep Quiet"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_keep->setDefault(true);
    // It starts disabled because no row is selected yet; the lambda below enables it whenever at
    // least one row is selected.
    m_keep->setEnabled(false);
    connect(m_list, &QListWidget::itemSelectionChanged, this,
        [this] { m_keep->setEnabled(!m_list->selectedItems().isEmpty()); });
    // A double-click takes the same accepted path as the button, so chosen is emitted from one
    // place only.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::accepted, this, [this] {
        const QList<QuietApp> apps = selection();
        // The emptiness check keeps chosen from firing with an empty list.
        if (!apps.isEmpty())
            Q_EMIT chosen(apps);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

QList<QuietApp> AppChooserDialog::selection() const
{
    QList<QuietApp> apps;
    // Walking the rows, rather than taking selectedItems(), returns the selection in list (name)
    // order whatever order the rows were clicked in.
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem *item = m_list->item(row);
        if (item->isSelected())
            apps.append(QuietApp {item->data(Qt::UserRole).toString(), item->text(), QuietApp::Mute::Everything});
    }
    return apps;
}

// SettingsView.cpp: layout of the settings window, the panes per tab and the requested-tab hand-off.
#include "settings-ui/SettingsView.h"

#include "settings-ui/ClickPad.h"
#include "settings-ui/ControlsPane.h"
#include "settings-ui/CustomizePane.h"
#include "settings-ui/PaneScrollArea.h"
#include "settings-ui/StagePane.h"
#include "theme/SegmentedControl.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr AppModel::Tab kTabs[] = {AppModel::Tab::Basics, AppModel::Tab::Customize, AppModel::Tab::Stats};

// A one-point vertical line in the divider colour.
class PaneDivider : public QWidget
{
public:
    explicit PaneDivider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedWidth(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::rowDivider().resolve(this));
    }
};

} // namespace

QString SettingsView::title(AppModel::Tab tab)
{
    switch (tab) {
    case AppModel::Tab::Basics:
        return QStringLiteral("Basics");
    case AppModel::Tab::Customize:
        return QStringLiteral("Customize");
    case AppModel::Tab::Stats:
        return QStringLiteral("Stats");
    }
    return {};
}

SettingsView::SettingsView(const SettingsContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_model(context.model)
    , m_sidebar(new StagePane(context.model, this))
    , m_header(new SegmentedControl({title(kTabs[0]), title(kTabs[1]), title(kTabs[2])}, SegmentedControl::Look::Tabs, this))
{
    setFixedWidth(kWidth);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_sidebar);
    m_sidebar->padPlace()->layout()->addWidget(new ClickPad(context.model, context.animator));
    row->addWidget(new PaneDivider(this));

    auto *column = new QWidget(this);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 14, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_header, 0, Qt::AlignHCenter);
    m_column->addSpacing(10);
    m_header->setAccessibleName(QStringLiteral("Settings sections"));
    row->addWidget(column, 1);

    connect(m_header, &SegmentedControl::activated, this, [this](int index) { setTab(kTabs[index], true); });
    connect(&m_model, &AppModel::changed, this, &SettingsView::takeRequestedTab);
    if (const std::optional<AppModel::Tab> requested = m_model.requestedTab()) {
        m_tab = *requested;
        m_header->setCurrentIndex(int(m_tab));
    }
    m_pane = makePane(m_tab);
    m_column->addWidget(m_pane, 1);
    takeRequestedTab();
}

QWidget *SettingsView::makePane(AppModel::Tab tab)
{
    switch (tab) {
    case AppModel::Tab::Basics:
        return new ControlsPane(m_context);
    case AppModel::Tab::Customize:
        return new CustomizePane(m_context);
    case AppModel::Tab::Stats:
        break;
    }
    // Until the statistics fill their slot, the tab shows the bare pane background.
    QWidget *stats = m_context.make(m_context.statsPane);
    return stats ? stats : new QWidget;
}

void SettingsView::setTab(AppModel::Tab tab, bool animated)
{
    m_header->setCurrentIndex(int(tab), animated);
    if (tab == m_tab)
        return;
    m_tab = tab;
    // A fresh pane each time: views start from the settings, with no state left from the last visit.
    QWidget *old = m_pane;
    m_pane = makePane(tab);
    delete m_column->replaceWidget(old, m_pane); // the old pane's layout item is ours to delete
    m_pane->show();
    // Later rather than now: the request may come from inside the old pane.
    old->hide();
    old->deleteLater();
}

void SettingsView::takeRequestedTab()
{
    const std::optional<AppModel::Tab> requested = m_model.requestedTab();
    if (!requested)
        return;
    setTab(*requested, false);
    // Cleared on a later turn, so that the request is not honoured again by the next window.
    QTimer::singleShot(0, &m_model, [model = &m_model] { model->setRequestedTab(std::nullopt); });
}

void SettingsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // From the divider on: its hairline is drawn over the pane's background, not the window's.
    painter.fillRect(rect().adjusted(kSidebarWidth, 0, 0, 0), Theme::paneBackground().resolve(this));
}

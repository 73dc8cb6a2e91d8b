// SettingsView.cpp: layout of the settings window and the requested-tab hand-off.
#include "settings-ui/SettingsView.h"

#include "settings-ui/SegmentedControl.h"
#include "settings-ui/Theme.h"
#include "settings-ui/VisualEffect.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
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

SettingsView::SettingsView(AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_sidebar(new VisualEffect(VisualEffect::Material::Sidebar, VisualEffect::Blending::BehindWindow, this))
    , m_header(new SegmentedControl({title(kTabs[0]), title(kTabs[1]), title(kTabs[2])}, SegmentedControl::Look::Tabs, this))
    , m_panes(new QStackedWidget(this))
{
    setFixedWidth(kWidth);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar->setFixedWidth(kSidebarWidth);
    row->addWidget(m_sidebar);
    row->addWidget(new PaneDivider(this));

    auto *column = new QWidget(this);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 14, 0, 0);
    columnLayout->setSpacing(0);
    columnLayout->addWidget(m_header, 0, Qt::AlignHCenter);
    columnLayout->addSpacing(10);
    m_header->setAccessibleName(QStringLiteral("Settings sections"));
    for (int i = 0; i < 3; ++i) {
        auto *scroll = new QScrollArea(m_panes);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *content = new QWidget(scroll);
        scroll->viewport()->setAutoFillBackground(false);
        m_paneLayouts[i] = new QVBoxLayout(content);
        m_paneLayouts[i]->setContentsMargins(20, 6, 20, 20);
        m_paneLayouts[i]->setSpacing(18);
        m_paneLayouts[i]->addStretch(1);
        scroll->setWidget(content);
        content->setAutoFillBackground(false); // setWidget turns it on; the pane background shows through
        m_panes->addWidget(scroll);
    }
    columnLayout->addWidget(m_panes, 1);
    row->addWidget(column, 1);

    connect(m_header, &SegmentedControl::activated, this, [this](int index) { setTab(kTabs[index], true); });
    connect(&m_model, &AppModel::changed, this, &SettingsView::takeRequestedTab);
    takeRequestedTab();
}

QVBoxLayout *SettingsView::paneLayout(AppModel::Tab tab) const
{
    return m_paneLayouts[int(tab)];
}

void SettingsView::addSection(AppModel::Tab tab, QWidget *section)
{
    QVBoxLayout *pane = paneLayout(tab);
    pane->insertWidget(pane->count() - 1, section); // above the closing stretch
}

void SettingsView::setTab(AppModel::Tab tab, bool animated)
{
    m_tab = tab;
    m_header->setCurrentIndex(int(tab), animated);
    m_panes->setCurrentIndex(int(tab));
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
    painter.fillRect(rect().adjusted(kSidebarWidth + 1, 0, 0, 0), Theme::paneBackground().resolve(this));
}

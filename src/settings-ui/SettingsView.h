// SettingsView.h: the settings window's content: the sidebar on the left, a one-point divider, and on the
// right a tab header over the pane of the chosen tab (Basics, Customize, Stats). Every window starts on
// Basics unless the program asked for a tab through AppModel::requestedTab, which this view honours once
// and then clears. Main thread only.
#pragma once

#include "app/AppModel.h"

#include <QWidget>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class SegmentedControl;

class SettingsView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 720;
    static constexpr int kSidebarWidth = 280;

    explicit SettingsView(AppModel &model, QWidget *parent = nullptr);

    AppModel::Tab tab() const { return m_tab; }
    void setTab(AppModel::Tab tab, bool animated);

    // The sidebar, and the content column of each tab's scrolling pane, where sections are added.
    QWidget *sidebar() const { return m_sidebar; }
    QVBoxLayout *paneLayout(AppModel::Tab tab) const;
    // Appends a section to a tab's pane, below the ones added before; the pane takes ownership.
    void addSection(AppModel::Tab tab, QWidget *section);

    static QString title(AppModel::Tab tab);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void takeRequestedTab();

    AppModel &m_model;
    AppModel::Tab m_tab = AppModel::Tab::Basics;
    QWidget *m_sidebar;
    SegmentedControl *m_header;
    QStackedWidget *m_panes;
    QVBoxLayout *m_paneLayouts[3] = {};
};

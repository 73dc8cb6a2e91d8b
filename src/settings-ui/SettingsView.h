// SettingsView.h: the settings window's content: the sidebar on the left, a one-point divider, and on the
// right a tab header over the pane of the chosen tab (Basics, Customize, Stats). The pane is built afresh
// whenever the tab changes and the old one deleted, so every pane starts from the settings as they are.
// Every window starts on Basics unless the program asked for a tab through AppModel::requestedTab, which
// this view honours once and then clears. Main thread only.
#pragma once

#include "model/AppModel.h"
#include "settings-ui/SettingsContext.h"

#include <QWidget>

class QVBoxLayout;
class SegmentedControl;
class StagePane;

class SettingsView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 720;
    static constexpr int kSidebarWidth = 280;

    explicit SettingsView(const SettingsContext &context, QWidget *parent = nullptr);

    AppModel::Tab tab() const { return m_tab; }
    // Shows `tab` (building its pane when it is another one); the header's pill slides when `animated`.
    void setTab(AppModel::Tab tab, bool animated);

    StagePane *sidebar() const { return m_sidebar; }
    SegmentedControl *header() const { return m_header; }
    // The chosen tab's pane.
    QWidget *pane() const { return m_pane; }
    const SettingsContext &context() const { return m_context; }

    static QString title(AppModel::Tab tab);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void takeRequestedTab();
    QWidget *makePane(AppModel::Tab tab);

    SettingsContext m_context;
    AppModel &m_model;
    AppModel::Tab m_tab = AppModel::Tab::Basics;
    StagePane *m_sidebar;
    SegmentedControl *m_header;
    QVBoxLayout *m_column;
    QWidget *m_pane = nullptr;
};

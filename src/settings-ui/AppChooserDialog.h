// AppChooserDialog.h: "Choose an app": the installed applications by name and icon, several of which can be
// chosen and kept quiet at once. Names come from the desktop entries as they are, so the list shows what the
// desktop's own menus show. Window-modal over the settings window. Main thread only.
#pragma once

#include "model/QuietApp.h"

#include <QDialog>

class DesktopApps;
class QListWidget;
class QPushButton;

class AppChooserDialog : public QDialog
{
    Q_OBJECT

public:
    // `apps` may be null: the list is then empty.
    explicit AppChooserDialog(DesktopApps *apps, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    QPushButton *keepQuietButton() const { return m_keep; }
    // The selected applications in list order, each silencing everything.
    QList<QuietApp> selection() const;

Q_SIGNALS:
    // "Keep Quiet" was pressed with these applications selected.
    void chosen(const QList<QuietApp> &apps);

private:
    QListWidget *m_list;
    QPushButton *m_keep;
};

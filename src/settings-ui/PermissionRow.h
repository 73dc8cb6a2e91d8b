// PermissionRow.h: the Basics tab's input-access row. Without access (no X11 display with the input
// extension): an orange shield, "Needed to hear clicks in other apps" and "Allow…", which asks the program
// to explain; with it: an accent shield, "Allowed. Zinnet hears clicks in every app." and a green check.
// It follows the model while the window is open. Main thread only.
#pragma once

#include "theme/SettingRow.h"

class AppModel;
class SecondaryButton;
class SymbolImage;

class PermissionRow : public SettingRow
{
    Q_OBJECT

public:
    explicit PermissionRow(AppModel &model, QWidget *parent = nullptr);

    bool showsMissing() const;
    SecondaryButton *allowButton() const { return m_allow; }
    SymbolImage *allowedMark() const { return m_check; }

private:
    void refresh();

    AppModel &m_model;
    SecondaryButton *m_allow;
    SymbolImage *m_check;
};

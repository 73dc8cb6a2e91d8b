// PermissionRow.cpp: the row's two states.
#include "settings-ui/PermissionRow.h"

#include "model/AppModel.h"
#include "theme/AccessibleRole.h"
#include "theme/IconTile.h"
#include "theme/SecondaryButton.h"
#include "theme/SymbolImage.h"
#include "theme/Theme.h"

#include <QHBoxLayout>

// The base row is built with the allowed look; the refresh() call at the end of the constructor
// replaces it with whichever state the model reports.
PermissionRow::PermissionRow(AppModel &model, QWidget *parent)
    : SettingRow(QStringLiteral("checkmark.shield.fill"), Theme::accent(), QStringLiteral("Input access"), QString(),
          nullptr, parent)
    , m_model(model)
    , m_allow(new SecondaryButton(QStringLiteral("Allow…")))
    , m_check(new SymbolImage(QStringLiteral("checkmark.circle.fill"), 13, Theme::green()))
{
    // Both controls stay; the state shows one. ("Allow…" may change the state while it is being clicked.)
    auto *controls = new QWidget;
    auto *row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_allow, 0, Qt::AlignVCenter);
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    setTrailing(controls);
    m_check->setAccessibleName(QStringLiteral("Allowed"));
    // Keeps the check mark exposed to assistive technology, where it is announced by the name
    // "Allowed" set just above.
    AccessibleRole::setHidden(m_check, false);
    connect(m_allow, &SecondaryButton::clicked, this, [this] {
        // The help callback is optional; without one, clicking "Allow…" does nothing.
        if (m_model.showPermissionHelp)
            m_model.showPermissionHelp();
    });
    // Every model change re-reads the permission, so the row can flip between its two states while
    // the window is open.
    connect(&m_model, &AppModel::changed, this, &PermissionRow::refresh);
    refresh();
}

bool PermissionRow::showsMissing() const
{
    // Asks the model directly rather than reading which control is visible.
    return m_model.permissionMissing();
}

void PermissionRow::refresh()
{
    // One flag drives all four outputs: tile symbol, tile colour, subtitle, and which one of the
    // two controls is shown.
    const bool missing = m_model.permissionMissing();
    tile()->setSymbol(missing ? QStringLiteral("exclamationmark.shield.fill") : QStringLiteral("checkmark.shield.fill"));
    tile()->setColor(missing ? Theme::orange() : Theme::accent());
    setSubtitle(missing ? QStringLiteral("Needed to hear clicks in other apps")
                        : QStringLiteral("Allowed. Zinnet hears clicks in every app."));
    m_allow->setVisible(missing);
    m_check->setVisible(!missing);
}

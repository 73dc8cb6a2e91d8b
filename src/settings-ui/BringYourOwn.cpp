// BringYourOwn.cpp: the group's rows and what shows when.
#include "settings-ui/BringYourOwn.h"

#include "feedback/CustomSounds.h"
#include "model/AppModel.h"
#include "model/Settings.h"
#include "settings-ui/CustomSlotRow.h"
#include "theme/CompactRow.h"
#include "theme/GroupHeader.h"
#include "theme/RowDivider.h"
#include "theme/SwitchToggle.h"
#include "theme/SymbolImage.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

namespace {

// The size of the warning symbol and of the error text's font.
constexpr qreal kErrorSize = 11;

} // namespace

BringYourOwn::BringYourOwn(AppModel &model, CustomSounds &sounds, QWidget *parent)
    : SettingsGroup(new GroupHeader(QStringLiteral("Bring your own"), QStringLiteral("Your own clicks, kept on this computer")),
          parent)
    , m_model(model)
    , m_sounds(sounds)
{
    // slots[i] gives the slot for row i: press, release, then tick.
    const CustomSounds::Slot slots[] = {CustomSounds::Slot::Press, CustomSounds::Slot::Release, CustomSounds::Slot::Tick};
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // Dividers go only between slot rows, never before the first.
        if (i > 0)
            addDivider(RowDivider::kCompactRowInset);
        m_rows[i] = new CustomSlotRow(slots[i], sounds);
        addRow(m_rows[i]);
    }

    // The divider is kept so refresh() shows or hides it with the error line.
    m_errorDivider = addDivider(RowDivider::kCompactRowInset);
    m_errorLine = new QWidget;
    auto *line = new QHBoxLayout(m_errorLine);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(6);
    line->addWidget(new SymbolImage(QStringLiteral("exclamationmark.triangle.fill"), kErrorSize, Theme::orange()), 0,
        Qt::AlignVCenter);
    m_errorText = new TextLabel(
        QString(), Theme::font(kErrorSize), Theme::text(Theme::TextRole::Secondary), TextLabel::Lines::Wrap);
    line->addWidget(m_errorText, 1, Qt::AlignVCenter);
    addRow(m_errorLine);

    m_useDivider = addDivider(RowDivider::kCompactRowInset);
    m_useSwitch = new SwitchToggle;
    m_useSwitch->setAccessibleName(QStringLiteral("Use my sounds"));
    m_useRow = new CompactRow(QStringLiteral("Use my sounds"),
        QStringLiteral("Shown as \u201CCustom\u201D with the other sounds"), m_useSwitch);
    addRow(m_useRow);
    // clicked comes only from the user, so refresh()'s setChecked never writes the sound.
    connect(m_useSwitch, &QAbstractButton::clicked, this, [this](bool on) {
        // Off goes back to the first built-in sound, not to the one chosen before.
        m_model.settings().setSound(on ? SoundChoice::custom() : SoundChoice::builtin(SoundProfile::ID::Crisp));
        // After switching, a click is previewed.
        m_model.previewClick(std::nullopt, false);
    });

    // Both custom-sound and settings changes refresh the rows.
    connect(&sounds, &CustomSounds::changed, this, &BringYourOwn::refresh);
    connect(&model.settings(), &Settings::changed, this, &BringYourOwn::refresh);
    refresh();
}

void BringYourOwn::refresh()
{
    const std::optional<QString> error = m_sounds.lastError();
    m_errorText->setText(error.value_or(QString()));
    // With no error, the line and its divider are hidden and the text is cleared.
    m_errorDivider->setVisible(error.has_value());
    m_errorLine->setVisible(error.has_value());

    const bool press = m_sounds.hasPress();
    // The use switch and its divider appear only once a press sound exists.
    m_useDivider->setVisible(press);
    m_useRow->setVisible(press);
    // The switch's signals are kept silent while it mirrors whether the chosen sound is custom.
    const QSignalBlocker quiet(m_useSwitch);
    m_useSwitch->setChecked(m_model.settings().sound().isCustom());
}

// BringYourOwn.h: the last group of the Customize tab's Sound section: a row for each of the user's own
// sounds (press, release, scroll tick), the message of a failed import under them while there is one, and,
// while a custom press sound exists, "Use my sounds", which makes it the click sound (off: back to Crisp)
// and plays a click of what is now chosen. Follows the custom-sounds store and the settings. Main thread only.
#pragma once

#include "theme/SettingsGroup.h"

#include <array>

class AppModel;
class CompactRow;
class CustomSlotRow;
class CustomSounds;
class RowDivider;
class SwitchToggle;
class TextLabel;

class BringYourOwn : public SettingsGroup
{
    Q_OBJECT

public:
    BringYourOwn(AppModel &model, CustomSounds &sounds, QWidget *parent = nullptr);

    CustomSlotRow *row(int index) const { return m_rows.at(std::size_t(index)); }
    // The error line and the "Use my sounds" row, each hidden while it has nothing to say.
    QWidget *errorLine() const { return m_errorLine; }
    TextLabel *errorText() const { return m_errorText; }
    CompactRow *useMySoundsRow() const { return m_useRow; }
    SwitchToggle *useMySounds() const { return m_useSwitch; }

private:
    void refresh();

    AppModel &m_model;
    CustomSounds &m_sounds;
    std::array<CustomSlotRow *, 3> m_rows {};
    RowDivider *m_errorDivider;
    QWidget *m_errorLine;
    TextLabel *m_errorText;
    RowDivider *m_useDivider;
    CompactRow *m_useRow;
    SwitchToggle *m_useSwitch;
};

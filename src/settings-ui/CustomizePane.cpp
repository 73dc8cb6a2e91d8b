// CustomizePane.cpp: the column's sections in order.
#include "settings-ui/CustomizePane.h"

#include "settings-ui/BehaviourSection.h"
#include "settings-ui/ClickShortcutsSection.h"
#include "settings-ui/MomentsSection.h"
#include "settings-ui/PresetStrip.h"
#include "settings-ui/PrivacySection.h"
#include "settings-ui/ResetRow.h"
#include "settings-ui/RippleSection.h"
#include "settings-ui/ScrollSection.h"
#include "settings-ui/SettingsContext.h"
#include "settings-ui/SoundSection.h"

CustomizePane::CustomizePane(const SettingsContext &context, QWidget *parent)
    : PaneScrollArea(QMargins(24, 8, 24, 24), kSpacing, parent)
{
    // The preset strip heads the column with only the plain spacing of 10 above it; the sections
    // below it take the larger gaps declared in the header.
    m_presets = new PresetStrip(context.model);
    addPiece(m_presets);
    m_sound = new SoundSection(context);
    addPiece(m_sound, kSoundGap);
    m_scroll = new ScrollSection(context);
    addPiece(m_scroll, kSectionGap);
    m_moments = new MomentsSection(context);
    addPiece(m_moments, kSectionGap);
    m_ripple = new RippleSection(context.model.settings());
    addPiece(m_ripple, kSectionGap);
    m_behaviour = new BehaviourSection(context);
    addPiece(m_behaviour, kSectionGap);
    // The recordings section appears only when the context's slot yields a widget.
    if (QWidget *recordings = context.make(context.recordingsSection))
        addPiece(recordings, kSectionGap);
    // Without a shortcut store the section is never built, so m_shortcuts and clickShortcuts()
    // stay null.
    if (context.shortcutStore) {
        m_shortcuts = new ClickShortcutsSection(*context.shortcutStore, context.model.scheduler());
        // The lambda keeps a pointer to the model rather than the context, which is passed in by
        // reference and may not outlive the pane.
        m_shortcuts->onTick = [model = &context.model](const ScrollSound &style) {
            // A model with no playStyledTick set leaves the section's tick previews silent.
            if (model->playStyledTick)
                model->playStyledTick(std::nullopt, style, 1.0);
        };
        addPiece(m_shortcuts, kSectionGap);
    }
    m_privacy = new PrivacySection;
    addPiece(m_privacy, kSectionGap);
    m_reset = new ResetRow(context.model);
    // The reset row ends the column with a gap of 14 above it.
    addPiece(m_reset, kResetGap);
}

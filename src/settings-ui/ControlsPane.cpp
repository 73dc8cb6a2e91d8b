// ControlsPane.cpp: the Basics column, in order, and the rows built here.
#include "settings-ui/ControlsPane.h"

#include "model/Settings.h"
#include "settings-ui/CallQuietBanner.h"
#include "settings-ui/LaunchAtLoginRow.h"
#include "settings-ui/PermissionRow.h"
#include "settings-ui/RippleSizeSlider.h"
#include "settings-ui/SettingSwitch.h"
#include "settings-ui/SettingsContext.h"
#include "settings-ui/SoundPicker.h"
#include "settings-ui/VolumeRow.h"
#include "theme/DisabledFade.h"
#include "theme/PlayButton.h"
#include "theme/RowDivider.h"
#include "theme/SectionTitle.h"
#include "theme/SettingRow.h"
#include "theme/SettingsGroup.h"
#include "theme/Theme.h"

#include <QHBoxLayout>

namespace {

// A row ending in a switch bound to one setting; the switch is named like the row.
SettingRow *switchRow(const QString &symbol, const DynamicColor &tint, const QString &title, const QString &subtitle,
    const BoolSetting &binding)
{
    // The new switch becomes the row's trailing control, and the binding hands it the setting's
    // getter and setter, so flipping it writes the setting directly.
    return new SettingRow(symbol, tint, title, subtitle, new SettingSwitch(binding, title));
}

// Rows separated by hairlines that line up with their titles.
SettingsGroup *group(std::initializer_list<QWidget *> rows)
{
    auto *g = new SettingsGroup;
    bool first = true;
    for (QWidget *row : rows) {
        // A null entry is skipped and adds no divider, so a slot of the context that yields no
        // widget, such as the updates row, leaves no gap or stray hairline.
        if (!row)
            continue;
        // Dividers go only between rows that are kept: for the entries A, null and B, A is added,
        // the null is skipped, then one divider and B.
        if (!first)
            g->addDivider(RowDivider::kSettingRowInset);
        g->addRow(row);
        first = false;
    }
    return g;
}

// The Sound title's detail follows the hover-preview setting; refresh calls this again on every
// settings change, so the hint always matches how a card is auditioned.
QString soundDetail(const Settings &settings)
{
    return settings.hoverPreview() ? QStringLiteral("Rest on a card to hear it") : QStringLiteral("Press a card to hear it");
}

} // namespace

ControlsPane::ControlsPane(const SettingsContext &context, QWidget *parent)
    : PaneScrollArea(QMargins(24, 8, 24, 24), 10, parent)
    , m_settings(context.model.settings())
{
    AppModel &model = context.model;
    Settings &settings = model.settings();

    m_soundTitle = new SectionTitle(QStringLiteral("Sound"), soundDetail(settings));
    addPiece(m_soundTitle);
    m_banner = new CallQuietBanner(settings, context.micWatcher);
    // The call notice sits between the section title and the sound cards.
    addPiece(m_banner);
    m_picker = new SoundPicker(context);
    addPiece(m_picker);

    m_volume = new VolumeRow(model);
    // The Scroll ticks row's trailing control is a plain widget holding the preview button and the
    // switch side by side; with zero margins it lines up with the single controls of the other
    // rows.
    auto *ticks = new QWidget;
    auto *ticksRow = new QHBoxLayout(ticks);
    ticksRow->setContentsMargins(0, 0, 0, 0);
    ticksRow->setSpacing(10);
    auto *play = new PlayButton(QStringLiteral("Play scroll ticks"));
    // The connection's context is the model, so it is dropped if the model goes first; the preview
    // plays regardless of whether scroll ticks are switched on.
    connect(play, &PlayButton::clicked, &model, [&model] { model.previewTicks(); });
    ticksRow->addWidget(play, 0, Qt::AlignVCenter);
    ticksRow->addWidget(new SettingSwitch({settings, &Settings::scrollTicksEnabled, &Settings::setScrollTicksEnabled},
                            QStringLiteral("Scroll ticks")),
        0, Qt::AlignVCenter);
    addPiece(group({m_volume,
                 switchRow(QStringLiteral("cursorarrow.click.2"), Theme::accent(), QStringLiteral("Release sound"),
                     QStringLiteral("A lighter click as the button comes back up"),
                     {settings, &Settings::releaseSoundsEnabled, &Settings::setReleaseSoundsEnabled}),
                 new SettingRow(QStringLiteral("arrow.up.arrow.down"), Theme::system(Theme::SystemColor::Teal),
                     QStringLiteral("Scroll ticks"), QStringLiteral("A soft tick for every notch of scrolling"), ticks)}),
        6);

    addPiece(new SectionTitle(QStringLiteral("Ripples")), 16);
    m_rippleSize = new RippleSizeSlider(settings, 130, false);
    m_rippleSizeRow = new SettingRow(QStringLiteral("arrow.up.left.and.arrow.down.right"),
        Theme::system(Theme::SystemColor::Purple), QStringLiteral("Ripple size"), QString(), m_rippleSize);
    // The fade wraps the whole Ripple size row; refresh enables it only while ripples are on, and
    // rippleSizeOpacity reads its opacity back.
    m_rippleSizeFade = new DisabledFade(m_rippleSizeRow);
    addPiece(group({switchRow(QStringLiteral("circle.circle"), Theme::orange(), QStringLiteral("Click ripples"),
                        QStringLiteral("A ring under the cursor, visible in screen recordings"),
                        {settings, &Settings::ripplesEnabled, &Settings::setRipplesEnabled}),
        m_rippleSizeRow}));

    // The pet's section appears only when the context's slot yields a widget; otherwise the
    // Ripples group runs straight into General.
    if (QWidget *pet = context.make(context.petSection))
        addPiece(pet);

    addPiece(new SectionTitle(QStringLiteral("General")), 16);
    m_login = new LaunchAtLoginRow(model.launchAtLogin());
    m_permission = new PermissionRow(model);
    // The updates row comes from a context slot and may be null, which group skips.
    addPiece(group({m_login, m_permission, context.make(context.updatesRow),
        switchRow(QStringLiteral("sparkles"), Theme::orange(), QStringLiteral("Seasonal looks"),
            QStringLiteral("A jack-o'-lantern icon in October"),
            {settings, &Settings::seasonalLooks, &Settings::setSeasonalLooks}),
        new SettingRow(QStringLiteral("menubar.rectangle"), Theme::system(Theme::SystemColor::Gray),
            QStringLiteral("Can't find the icon?"),
            QStringLiteral("A full system tray can hide it. Opening Zinnet again always brings you here."))}));

    // Every settings change refreshes with animation; the first refresh below is not animated, so
    // the pane opens already in its final state.
    connect(&settings, &Settings::changed, this, [this] { refresh(true); });
    refresh(false);
}

double ControlsPane::rippleSizeOpacity() const
{
    return m_rippleSizeFade->opacity();
}

void ControlsPane::refresh(bool animated)
{
    const Settings &settings = m_settings;
    // Both steps read the current settings and do not depend on what changed, so a refresh with
    // nothing changed leaves the same text and fade state.
    m_soundTitle->setDetail(soundDetail(settings));
    // With ripples off the size row fades to its disabled look, and it fades back when they are
    // turned on again.
    m_rippleSizeFade->setEnabled(settings.ripplesEnabled(), animated);
}

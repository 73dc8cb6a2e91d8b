// StagePane.cpp: the sidebar's layout and the master switch.
#include "settings-ui/StagePane.h"

#include "model/AppModel.h"
#include "model/Settings.h"
#include "settings-ui/AppGlyph.h"
#include "settings-ui/StageFooter.h"
#include "settings-ui/StatusLine.h"
#include "theme/SwitchToggle.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The sidebar is a material view holding the header, the pad's place and the footer, and it
// follows the enabled setting.
StagePane::StagePane(AppModel &model, QWidget *parent)
    : VisualEffect(VisualEffect::Material::Sidebar, VisualEffect::Blending::BehindWindow, parent)
    , m_model(model)
    , m_glyph(new AppGlyph(this))
    , m_status(new StatusLine(model, this))
    , m_switch(new SwitchToggle(SwitchToggle::Size::Large, this))
    , m_padPlace(new QWidget(this))
    , m_footer(new StageFooter(model, this))
{
    // The width is fixed; the header, pad and footer fit inside it.
    setFixedWidth(kWidth);
    // A material lets clicks through to what lies below it; the sidebar holds controls of its own.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto *column = new QVBoxLayout(this);
    // The top band leaves room above the header; there are no side margins because the header and
    // footer pad themselves.
    column->setContentsMargins(0, kTopBand, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(kHeaderPadding, 0, kHeaderPadding, 0);
    header->setSpacing(12);
    header->addWidget(m_glyph, 0, Qt::AlignVCenter);
    auto *names = new QVBoxLayout;
    names->setSpacing(3);
    auto *name = new TextLabel(QStringLiteral("Zinnet"), Theme::font(19, QFont::DemiBold),
        Theme::text(Theme::TextRole::Primary), TextLabel::Lines::One, this);
    name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    names->addWidget(name);
    names->addWidget(m_status);
    header->addLayout(names);
    header->addStretch(1);
    header->addWidget(m_switch, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_switch->setAccessibleName(QStringLiteral("Zinnet on or off"));
    // A click writes the setting; the switch's own state comes back through refresh.
    connect(m_switch, &SwitchToggle::clicked, this, [this](bool on) { m_model.settings().setEnabled(on); });

    column->addSpacing(20);
    // A fixed-size, centred place with an empty zero-margin layout.
    m_padPlace->setFixedSize(kPadSize);
    auto *pad = new QVBoxLayout(m_padPlace);
    pad->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_padPlace, 0, Qt::AlignHCenter);

    // The stretch pushes the footer to the bottom whatever the sidebar's height.
    column->addStretch(1);
    column->addSpacing(12);
    auto *foot = new QHBoxLayout;
    foot->setContentsMargins(kFooterPadding, 0, kFooterPadding, kFooterPadding);
    foot->addWidget(m_footer);
    column->addLayout(foot);

    // Every settings change re-syncs the switch and glyph; the constructor's call sets their first
    // state.
    connect(&m_model.settings(), &Settings::changed, this, &StagePane::refresh);
    refresh();
}

void StagePane::refresh()
{
    const bool on = m_model.settings().isEnabled();
    // A value from the settings is shown, never written back.
    const QSignalBlocker blocker(m_switch);
    // The blocker silences the switch's signals until refresh returns, so setting its state here
    // emits nothing.
    m_switch->setChecked(on);
    // The glyph gets true as its second argument on every call, the first one from the constructor
    // included.
    m_glyph->setOn(on, true);
}

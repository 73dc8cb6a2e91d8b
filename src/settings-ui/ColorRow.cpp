// ColorRow.cpp: the row's pieces and what a swatch or a pick writes.
#include "settings-ui/ColorRow.h"

#include "model/HexColor.h"
#include "model/Settings.h"
#include "settings-ui/ColorWell.h"
#include "settings-ui/SwatchButton.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>

#include <functional>

namespace {

// The ripples' own colour for a text that names none.
constexpr std::uint32_t kFallback = 0x2F6BFF;

} // namespace

const std::array<QString, 8> &ColorRow::swatchColors()
{
    // Built once, on the first call; the order fixes which swatch sits where in the row.
    static const std::array<QString, 8> colors {QStringLiteral("#2F6BFF"), QStringLiteral("#FF7A45"),
        QStringLiteral("#D4F53C"), QStringLiteral("#FF4FA3"), QStringLiteral("#8B5CF6"), QStringLiteral("#14B8A6"),
        QStringLiteral("#FFC53D"), QStringLiteral("#FFFFFF")};
    return colors;
}

QColor ColorRow::wellColor(const QString &stored)
{
    return QColor(QRgb(HexColor::parse(stored).value_or(kFallback)));
}

ColorRow::ColorRow(const QString &title, Settings &settings, Getter get, Setter set, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_get(get)
    , m_set(set)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(kSpacing);
    setMinimumHeight(kMinimumHeight);

    auto *label = new TextLabel(title, Theme::font(13), Theme::primary(), TextLabel::Lines::One, this);
    label->setFixedWidth(kTitleWidth);
    row->addWidget(label, 0, Qt::AlignVCenter);
    // The expanding spacer pushes the swatches and the well to the right edge while keeping at
    // least `kGapMinimum` after the title.
    row->addSpacerItem(new QSpacerItem(kGapMinimum, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    auto *swatches = new QHBoxLayout;
    swatches->setContentsMargins(0, 0, 0, 0);
    swatches->setSpacing(kSwatchSpacing);
    for (std::size_t i = 0; i < m_swatches.size(); ++i) {
        // Each swatch captures its own copy of the text, and that copy is what it writes.
        const QString hex = swatchColors()[i];
        auto *swatch = new SwatchButton(hex, this);
        // Through std::invoke: GCC 12's undefined-behaviour checker takes `(m_settings.*m_set)(…)` inside a
        // lambda for a member access through a null pointer and stops the program.
        connect(swatch, &SwatchButton::clicked, this, [this, hex] { std::invoke(m_set, m_settings, hex); });
        swatches->addWidget(swatch, 0, Qt::AlignVCenter);
        m_swatches[i] = swatch;
    }
    row->addLayout(swatches);

    m_well = new ColorWell(this);
    m_well->setAccessibleName(QStringLiteral("Custom ") + title.toLower() + QStringLiteral(" colour"));
    // A colour confirmed in the dialog goes through `pick`, which may skip the write.
    connect(m_well, &ColorWell::picked, this, &ColorRow::pick);
    row->addWidget(m_well, 0, Qt::AlignVCenter);

    // Every settings change refreshes the row, including changes made elsewhere, so the ring and
    // the well always follow the stored text.
    connect(&m_settings, &Settings::changed, this, &ColorRow::refresh);
    refresh();
}

void ColorRow::pick(const QColor &color)
{
    const QColor rgb = color.toRgb();
    // The alpha is dropped and only red, green and blue go into the text; when no text results,
    // nothing is written.
    const std::optional<QString> text = HexColor::hex({rgb.redF(), rgb.greenF(), rgb.blueF()});
    // Equal text is skipped, so pressing OK on the colour already stored publishes no change.
    if (!text || *text == (m_settings.*m_get)())
        return;
    (m_settings.*m_set)(*text);
}

void ColorRow::refresh()
{
    const QString stored = (m_settings.*m_get)();
    for (SwatchButton *swatch : m_swatches)
        swatch->setSelected(swatch->hex() == stored);
    // The well always shows the stored colour, even when a swatch matches it.
    m_well->setColor(wellColor(stored));
}

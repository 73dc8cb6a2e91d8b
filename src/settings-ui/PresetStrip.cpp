// PresetStrip.cpp: the title, the cards, and the active mark kept in step with the settings.
#include "settings-ui/PresetStrip.h"

#include "model/AppModel.h"
#include "model/Settings.h"
#include "settings-ui/PresetCard.h"
#include "theme/SectionTitle.h"

#include <QVBoxLayout>

namespace {

// Lays the cards out side by side at exactly the same width; the pixel or two that do not divide evenly stay
// empty at the trailing end rather than widening some cards.
class CardRow : public QWidget
{
public:
    explicit CardRow(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        // The height is fixed to the size hint, the tallest card; the width follows the strip.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    void add(PresetCard *card)
    {
        // The cards are children with no layout, so resizeEvent alone places them.
        card->setParent(this);
        m_cards.append(card);
        // Tells the enclosing layout that the size hints grew with the new card.
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        int width = 0;
        int height = 0;
        for (const PresetCard *card : m_cards) {
            width += card->sizeHint().width();
            height = std::max(height, card->sizeHint().height());
        }
        // The gaps are added once between each pair: five cards add 4 × 6 = 24.
        return QSize(width + PresetStrip::kCardSpacing * std::max(0, int(m_cards.size()) - 1), height);
    }

    QSize minimumSizeHint() const override
    {
        int width = 0;
        for (const PresetCard *card : m_cards)
            width += card->minimumSizeHint().width();
        // The height stays the preferred one, because cards do not shrink in height.
        return QSize(width + PresetStrip::kCardSpacing * std::max(0, int(m_cards.size()) - 1), sizeHint().height());
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int n = int(m_cards.size());
        // An empty row has nothing to place.
        if (n == 0)
            return;
        // The integer division drops the remainder. At a width of 400 with five cards, (400 − 24)
        // / 5 gives 75, and 1 pixel stays empty at the trailing end.
        const int each = (width() - PresetStrip::kCardSpacing * (n - 1)) / n;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (int i = 0; i < n; ++i) {
            const int x = i * (each + PresetStrip::kCardSpacing);
            // In right-to-left layouts each x is mirrored, so the first card sits at the right
            // edge.
            m_cards[i]->setGeometry(rtl ? width() - x - each : x, 0, each, height());
        }
    }

private:
    QVector<PresetCard *> m_cards;
};

} // namespace

PresetStrip::PresetStrip(AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    column->addWidget(new SectionTitle(QStringLiteral("Presets"), QStringLiteral("One tap sets sound and ripple")));
    auto *row = new CardRow;
    for (const Preset preset : kAllPresets) {
        auto *card = new PresetCard(preset);
        // A click always applies the preset, even on the card already active; the lambda runs in
        // the model's context.
        connect(card, &PresetCard::clicked, &model, [&model, preset] { model.applyPreset(preset); });
        row->add(card);
        m_cards.append(card);
    }
    column->addWidget(row);
    // The first state is set without animation, so the window opens already marked.
    refresh(false);
    // Later settings changes glide the mark from card to card.
    connect(&model.settings(), &Settings::changed, this, [this] { refresh(true); });
}

PresetCard *PresetStrip::card(Preset preset) const
{
    for (PresetCard *card : m_cards)
        if (card->preset() == preset)
            return card;
    // Returns null for a preset that has no card in this strip.
    return nullptr;
}

void PresetStrip::refresh(bool animated)
{
    const std::optional<Preset> active = m_model.settings().activePreset();
    // When the settings match no preset, the optional is empty and every card goes inactive.
    for (PresetCard *card : m_cards)
        card->setActive(active == card->preset(), animated);
}

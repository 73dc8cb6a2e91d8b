// PresetStrip.h: the head of the Customize tab: "Presets" and a row of five cards, one per preset, each an
// equal share of the row. A card applies its look in one tap; the card whose look the settings have is
// marked, and the mark follows every change of the settings. Main thread only.
#pragma once

#include "model/Preset.h"

#include <QVector>
#include <QWidget>

class AppModel;
class PresetCard;

class PresetStrip : public QWidget
{
    Q_OBJECT

public:
    explicit PresetStrip(AppModel &model, QWidget *parent = nullptr);

    const QVector<PresetCard *> &cards() const { return m_cards; }
    PresetCard *card(Preset preset) const;

    static constexpr int kSpacing = 8;
    static constexpr int kCardSpacing = 6;

private:
    void refresh(bool animated);

    AppModel &m_model;
    QVector<PresetCard *> m_cards;
};

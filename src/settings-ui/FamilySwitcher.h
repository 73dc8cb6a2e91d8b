// FamilySwitcher.h: the sound picker's row of family chips on a faint capsule track. A raised pill sits behind
// the family on show and glides to a newly chosen chip; a dot marks the family of the current sound. The row
// scrolls sideways without bars (the wheel too, which goes on to the pane around it once the row is at its end
// that way), centres the chosen chip (at once when first shown, else over 0.30 s), brings a chip that takes
// the keyboard focus into view, and fades out under its trailing 18 pt. One accessible container, "Sound
// family". Made and fed by the sound picker. Main thread only.
#pragma once

#include "feedback/ProfileCatalog.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class AnimatedValue;
class EdgeFade;
class FamilyChip;

class FamilySwitcher : public QWidget
{
    Q_OBJECT

public:
    explicit FamilySwitcher(QWidget *parent = nullptr);

    const QList<FamilyChip *> &chips() const { return m_chips; }
    FamilyChip *chip(const QString &familyID) const;
    QString selected() const { return m_selected; }
    std::optional<QString> current() const { return m_current; }
    // How far the row is scrolled, in points from its start.
    double scrollOffset() const;
    // The most the row can scroll: how much of the track does not fit.
    double maxScrollOffset() const;
    // Where the pill is, in chips (0 under the first); fractional while it glides.
    double pillPosition() const;
    QRectF pillRect() const;

    // One chip per family, in order (chips are remade only when the list changes).
    void setFamilies(const std::vector<ProfileCatalog::Family> &families);
    // The family on show: its chip gets the pill (gliding when `animated`) and is centred.
    void setSelected(const QString &familyID, bool animated);
    // The family of the current sound: its chip carries the dot unless it is the one on show.
    void setCurrent(const std::optional<QString> &familyID);
    void scrollTo(double offset);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Called with the family of a chip the user clicked.
    std::function<void(const QString &)> onSelect;

    static constexpr qreal kSpacing = 4;
    static constexpr qreal kInset = 2;
    static constexpr qreal kSidePadding = 1;
    static constexpr qreal kFadeWidth = 18;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    qreal trackWidth() const;
    QRectF chipRect(int index) const;
    int indexOf(const QString &familyID) const;
    void placeChips();
    void updateMarks();
    void centreSelected(bool animated);
    void reveal(int index);

    std::vector<ProfileCatalog::Family> m_families;
    QList<FamilyChip *> m_chips;
    QString m_selected;
    std::optional<QString> m_current;
    AnimatedValue *m_pill;
    AnimatedValue *m_scroll;
    EdgeFade *m_fade;
    bool m_centred = false;
};

// RecordingCard.h: one recording in the recordings window's grid: its poster (or a film placeholder) with the
// duration in a badge, its name and its date. A click opens the preview, dragging gives the file, the context
// menu acts on the file. It loads its poster and facts itself while the grid has it in view. The grid paints
// the card's shadow, which falls outside the card. Made and kept by RecordingsGrid; main thread only.
#pragma once

#include "recordings/RecordingCardLoader.h"
#include "recordings/RecordingLibrary.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QTimeZone>
#include <QWidget>

class AnimatedValue;
class QMenu;
class Scheduler;
struct RecordingActions;

class RecordingCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal kAspect = 1.6; // the picture's width to height
    static constexpr qreal kCornerRadius = 9;
    static constexpr int kTextSpacing = 7; // between the picture and the name
    static constexpr int kShadowReach = 12; // how far the shadow falls outside the card

    // `library` and `actions` must outlive the card.
    RecordingCard(const RecordingLibrary::Item &item, RecordingLibrary &library, const RecordingActions &actions,
        Scheduler &scheduler, RecordingCardLoader::Readers readers, QWidget *parent = nullptr);
    ~RecordingCard() override;

    const RecordingLibrary::Item &item() const { return m_item; }
    bool isInView() const { return m_inView; }
    bool isHovering() const { return m_hovering; }
    // How far the hover highlight has come in, 0 to 1.
    double hoverProgress() const;
    const RecordingCardLoader &loader() const { return *m_loader; }

    // The same file with a new date, size or modification time: loading starts again, keeping what was
    // found; the facts are read again when the file changed.
    void setItem(const RecordingLibrary::Item &item);
    // The grid shows the card (loading runs) or leaves it out of view (loading stops).
    void setInView(bool inView);

    // The name shown: the file's name without its last extension.
    static QString titleText(const QString &path);
    // "Today" or "Yesterday" for those days in `zone`, else the locale's medium date; then its short time.
    static QString dateText(const QDateTime &date, const QDateTime &now, const QLocale &locale, const QTimeZone &zone);
    // The duration badge: whole seconds as m:ss, from an hour h:mm:ss.
    static QString durationText(double seconds);
    // The date line as shown now, in the user's locale and time zone.
    QString dateLine() const;
    // The badge's text, empty while the facts are unknown.
    QString badgeText() const;

    // The context menu's items for this card (the caller owns the menu).
    QMenu *makeMenu(QWidget *parent = nullptr);
    // Paints the shadow under the picture, in the card's coordinates; the grid calls it beneath the card.
    void paintShadow(QPainter &painter);

    // A card's height at this width: the picture, the gap and the two lines of text.
    static int heightFor(int width);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightFor(width); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QRectF pictureRect() const;
    RecordingCardLoader::FileStamp stamp() const;
    static QPixmap shadowImage(const QSize &size, double hover, qreal ratio);
    void setHovering(bool hovering);
    void open();
    void moveToTrash();
    void updateShadow();

    RecordingLibrary::Item m_item;
    RecordingLibrary &m_library;
    const RecordingActions &m_actions;
    RecordingCardLoader *m_loader;
    AnimatedValue *m_hover;
    AnimatedValue *m_posterFade;
    bool m_inView = false;
    bool m_hovering = false;
    QPoint m_pressAt;
    bool m_pressed = false;
    QPixmap m_shadow; // the shadow while hovered, for the size and hover state it was made for
    QSize m_shadowSize;
    double m_shadowHover = -1;
};

// RecordingCard.cpp: the card's drawing, hover, click, drag and context menu.
#include "recordings/RecordingCard.h"

#include "base/StyledDateFormat.h"
#include "platform/FileHandoff.h"
#include "recorder/ScreenRecorder.h"
#include "recordings/RecordingActions.h"
#include "theme/AnimatedValue.h"
#include "theme/Icons.h"
#include "theme/Shapes.h"
#include "theme/SoftShadow.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// The gap between the card's sides and its two lines of text.
constexpr qreal kTextInset = 2;
constexpr qreal kTitleDateSpacing = 2;
// The badge's distance from the picture's bottom-right corner.
constexpr qreal kBadgeInset = 6;
constexpr qreal kBadgePaddingX = 6;
constexpr qreal kBadgePaddingY = 2;
// The diameter of the dark disc behind the hover play symbol.
constexpr qreal kPlayDisc = 42;
constexpr qreal kDragImageWidth = 160;

QFont titleFont()
{
    return Theme::font(12, QFont::Medium);
}

QFont dateFont()
{
    return Theme::font(11);
}

QFont badgeFont()
{
    return Theme::font(11, QFont::DemiBold);
}

QColor black(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, float(opacity));
}

// A linear blend: t at 0 gives a, at 1 gives b; for example, mix(3, 8, 0.5) = 5.5.
qreal mix(qreal a, qreal b, qreal t)
{
    return a + (b - a) * t;
}

} // namespace

RecordingCard::RecordingCard(const RecordingLibrary::Item &item, RecordingLibrary &library,
    const RecordingActions &actions, Scheduler &scheduler, RecordingCardLoader::Readers readers, QWidget *parent)
    : QWidget(parent)
    , m_item(item)
    , m_library(library)
    , m_actions(actions)
    , m_loader(new RecordingCardLoader(scheduler, std::move(readers), this))
    , m_hover(new AnimatedValue(0, this))
    , m_posterFade(new AnimatedValue(0, this))
{
    // Needed so that enter and leave events arrive and drive the hover animation.
    setAttribute(Qt::WA_Hover);
    setToolTip(QFileInfo(item.path).absoluteFilePath());
    setAccessibleName(titleText(item.path));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height follows width, so a layout asking heightForWidth gets heightFor's answer.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Hover changes the card and also its shadow. The shadow lies outside the card and is painted
    // by the grid, so both must be updated.
    m_hover->onChange = [this] {
        update();
        updateShadow();
    };
    m_posterFade->onChange = [this] { update(); };
    // A poster that arrives fades in from 0 rather than appearing at once.
    connect(
        m_loader, &RecordingCardLoader::posterChanged, this, [this] { m_posterFade->animateTo(1, Theme::hover()); });
    connect(m_loader, &RecordingCardLoader::factsChanged, this, [this] { update(); });
}

RecordingCard::~RecordingCard() = default;

double RecordingCard::hoverProgress() const
{
    return m_hover->value();
}

void RecordingCard::setItem(const RecordingLibrary::Item &item)
{
    // An identical item causes no repaint and no restart.
    if (item == m_item)
        return;
    const bool sameFile = item.path == m_item.path;
    m_item = item;
    setToolTip(QFileInfo(item.path).absoluteFilePath());
    update();
    // Loading restarts only for the same path while in view. The new stamp lets the loader read
    // the facts again if the size or modification time changed.
    if (sameFile && m_inView)
        m_loader->start(m_item.path, stamp());
}

RecordingCardLoader::FileStamp RecordingCard::stamp() const
{
    return {m_item.size, m_item.modified};
}

void RecordingCard::setInView(bool inView)
{
    if (inView == m_inView)
        return;
    // Loading follows visibility: a card taken out of view stops its attempts, and coming back
    // starts again from the first attempt, keeping what was found.
    m_inView = inView;
    if (inView)
        m_loader->start(m_item.path, stamp());
    else
        m_loader->cancel();
}

QString RecordingCard::titleText(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

QString RecordingCard::dateText(
    const QDateTime &date, const QDateTime &now, const QLocale &locale, const QTimeZone &zone)
{
    using StyledDateFormat::Style;
    // Counts calendar days in `zone`, not 24-hour spans: 23:50 one day and 00:10 the next are 1
    // day apart. A future date (negative) or 2 or more days falls back to the full medium date.
    const qint64 days = date.toTimeZone(zone).date().daysTo(now.toTimeZone(zone).date());
    if (days != 0 && days != 1)
        return StyledDateFormat::format(date, Style::Medium, Style::Short, locale, zone);
    // The locale's way of joining a date and a time, with the day's name in place of the date.
    const QString dated = StyledDateFormat::format(date, Style::Medium, Style::Short, locale, zone);
    const QString day = StyledDateFormat::format(date, Style::Medium, Style::None, locale, zone);
    const QString name = days == 0 ? QStringLiteral("Today") : QStringLiteral("Yesterday");
    // The date part found inside the joined text is swapped for the day's name, keeping the
    // locale's order and its joining words.
    if (!day.isEmpty() && dated.contains(day))
        return QString(dated).replace(day, name);
    // When the date part can't be found inside the joined text, the result is the name, a comma,
    // then the short time.
    return name + QStringLiteral(", ") + StyledDateFormat::format(date, Style::None, Style::Short, locale, zone);
}

QString RecordingCard::durationText(double seconds)
{
    return ScreenRecorder::elapsedText(seconds);
}

QString RecordingCard::dateLine() const
{
    return dateText(m_item.date, QDateTime::currentDateTimeUtc(), QLocale(), QTimeZone::systemTimeZone());
}

QString RecordingCard::badgeText() const
{
    const std::optional<RecordingInfo::Facts> &facts = m_loader->facts();
    // An empty text tells paintEvent to draw no badge.
    return facts ? durationText(facts->duration) : QString();
}

int RecordingCard::heightFor(int width)
{
    const qreal text = QFontMetricsF(titleFont()).height() + kTitleDateSpacing + QFontMetricsF(dateFont()).height();
    // For example, a width of 160 gives a 100-high picture (160 / 1.6), plus the 7 gap, plus both
    // text lines, rounded up to a whole pixel.
    return int(std::ceil(width / kAspect + kTextSpacing + text));
}

QSize RecordingCard::sizeHint() const
{
    return QSize(220, heightForWidth(220));
}

QRectF RecordingCard::pictureRect() const
{
    // The picture fills the card's width at the top; the text sits below it.
    return QRectF(0, 0, width(), width() / kAspect);
}

QPixmap RecordingCard::shadowImage(const QSize &size, double hover, qreal ratio)
{
    // Black at 8 % with radius 3 at rest, at 18 % with radius 8 while hovered; 2 down.
    const QRectF picture(0, 0, size.width(), size.width() / kAspect);
    // The image extends kShadowReach on each side so the blur has room. At a width of 220 the
    // picture is 220×137.5, so the area is 244×161.5, which at ratio 2 is 488×323 device pixels.
    const QRectF area = picture.adjusted(-kShadowReach, -kShadowReach, kShadowReach, kShadowReach);
    QPixmap pixmap((area.size() * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter shadow(&pixmap);
    shadow.translate(-area.topLeft());
    SoftShadow::paint(shadow,
        {Shapes::roundedRect(picture, kCornerRadius), black(mix(0.08, 0.18, hover)), mix(3, 8, hover), QPointF(0, 2)});
    return pixmap;
}

void RecordingCard::paintShadow(QPainter &painter)
{
    const double h = m_hover->value();
    const qreal ratio = painter.device()->devicePixelRatioF();
    // Every card at rest has the same shadow: it is blurred once for all of them.
    static QPixmap s_rest;
    static QSize s_restSize;
    // At rest, all cards share the static pixmap. While hovering, each card keeps its own, tied to
    // the exact hover value, so each animation frame with a new value blurs again.
    QPixmap *cache = h == 0 ? &s_rest : &m_shadow;
    QSize *cacheSize = h == 0 ? &s_restSize : &m_shadowSize;
    // The cache is reused only when the size and device ratio match and, for the hover cache, the
    // hover value is the same.
    const bool fresh = !cache->isNull() && *cacheSize == size() && qFuzzyCompare(cache->devicePixelRatio(), ratio)
        && (h == 0 || m_shadowHover == h);
    if (!fresh) {
        *cache = shadowImage(size(), h, ratio);
        *cacheSize = size();
        if (h != 0)
            m_shadowHover = h;
    }
    // The pixmap's origin is the area's top-left corner, which lies kShadowReach above and to the
    // left of the card.
    painter.drawPixmap(QPointF(-kShadowReach, -kShadowReach), *cache);
}

void RecordingCard::updateShadow()
{
    // The shadow spills past the card, and the card's own update can't repaint outside itself, so
    // the grid repaints that wider band.
    if (QWidget *grid = parentWidget())
        grid->update(geometry().adjusted(-kShadowReach, -kShadowReach, kShadowReach, kShadowReach));
}

void RecordingCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double h = m_hover->value();
    const QRectF picture = pictureRect();
    const QPainterPath outline = Shapes::roundedRect(picture, kCornerRadius);

    painter.save();
    // Everything up to restore is clipped to the rounded outline, so the poster, placeholder and
    // badge keep the corners.
    painter.setClipPath(outline);
    painter.fillRect(picture, black(0.85));
    const std::optional<QImage> &poster = m_loader->poster();
    // A crossfade: the film placeholder is drawn at 1 − fade. At a fade of 0.3 the poster shows at
    // 0.3 and the placeholder at 0.7.
    const double fade = poster ? m_posterFade->value() : 0;
    if (poster && !poster->isNull() && fade > 0) {
        // Fitted inside the area: a movie of another shape gets dark bars.
        QSizeF fitted = QSizeF(poster->size()).scaled(picture.size(), Qt::KeepAspectRatio);
        // Centred inside the picture area.
        const QRectF target(picture.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.setOpacity(fade);
        painter.drawImage(target, *poster);
        painter.setOpacity(1);
    }
    if (fade < 1) {
        const qreal side = Icons::sideForFontSize(22);
        painter.setOpacity(1 - fade);
        Icons::paint(painter, QRectF(picture.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
            QStringLiteral("film"), QColor::fromRgbF(1, 1, 1, 0.35f));
        painter.setOpacity(1);
    }
    if (h > 0) {
        // The play badge fades in while it grows from 0.7 of its size.
        const qreal scale = mix(0.7, 1, h);
        const QPointF centre = picture.center();
        painter.setOpacity(h);
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.setPen(Qt::NoPen);
        painter.setBrush(black(0.45));
        painter.drawEllipse(QPointF(0, 0), kPlayDisc / 2, kPlayDisc / 2);
        const qreal side = Icons::sideForFontSize(18);
        Icons::paint(painter, QRectF(-side / 2, -side / 2, side, side), QStringLiteral("play.fill"), Qt::white);
        // Undoes the translate and scale now, because the badge below is still drawn inside the
        // same save and restore, in card coordinates.
        painter.resetTransform();
        painter.setOpacity(1);
    }
    const QString badge = badgeText();
    if (!badge.isEmpty()) {
        const QFontMetricsF metrics(badgeFont());
        // The badge's size is the text's width and height plus padding on each side.
        const QSizeF size(metrics.horizontalAdvance(badge) + 2 * kBadgePaddingX, metrics.height() + 2 * kBadgePaddingY);
        const QRectF box(
            picture.bottomRight() - QPointF(kBadgeInset + size.width(), kBadgeInset + size.height()), size);
        painter.setPen(Qt::NoPen);
        painter.setBrush(black(0.6));
        painter.drawPath(Shapes::capsule(box));
        painter.setFont(badgeFont());
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, badge);
    }
    painter.restore();

    // The border inside the outline: 1 wide in the box stroke at rest, 2 wide in the accent at 60 % on hover.
    painter.setBrush(Qt::NoBrush);
    // The border crossfades: at a hover of 0.25 the rest stroke shows at 0.75 and the accent
    // stroke at 0.25.
    if (h < 1) {
        painter.setOpacity(1 - h);
        painter.setPen(QPen(Theme::boxStroke().resolve(this), 1));
        painter.drawPath(Shapes::insetStroke(picture, kCornerRadius, 1));
    }
    if (h > 0) {
        QColor accent = Theme::accent().resolve(this);
        accent.setAlphaF(0.6f);
        painter.setOpacity(h);
        painter.setPen(QPen(accent, 2));
        painter.drawPath(Shapes::insetStroke(picture, kCornerRadius, 2));
    }
    painter.setOpacity(1);

    // The name, shortened in the middle, and the date under it.
    const qreal textWidth = width() - 2 * kTextInset;
    const QFontMetricsF titleMetrics(titleFont());
    qreal y = picture.bottom() + kTextSpacing;
    painter.setFont(titleFont());
    painter.setPen(Theme::primary().resolve(this));
    painter.drawText(QRectF(kTextInset, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(titleText(m_item.path), Qt::ElideMiddle, textWidth));
    y += titleMetrics.height() + kTitleDateSpacing;
    const QFontMetricsF dateMetrics(dateFont());
    painter.setFont(dateFont());
    painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
    painter.drawText(QRectF(kTextInset, y, textWidth, dateMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        dateMetrics.elidedText(dateLine(), Qt::ElideRight, textWidth));
}

void RecordingCard::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_hover->animateTo(hovering ? 1 : 0, Theme::hover());
}

void RecordingCard::enterEvent(QEnterEvent *event)
{
    setHovering(true);
    QWidget::enterEvent(event);
}

void RecordingCard::leaveEvent(QEvent *event)
{
    setHovering(false);
    QWidget::leaveEvent(event);
}

void RecordingCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    // Only records the press; the move or release decides between a drag and a click.
    m_pressAt = event->position().toPoint();
}

void RecordingCard::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    // A drag begins only past the platform's drag distance (Manhattan), so a small jitter during a
    // click still opens the recording.
    if ((event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared so that the release ending a drag doesn't count as a click.
    m_pressed = false;
    // The movie itself, as a file manager or a chat takes a dropped file.
    auto *drag = new QDrag(this);
    drag->setMimeData(FileHandoff::fileMimeData(QFileInfo(m_item.path).absoluteFilePath()));
    // The picture, at most 160 wide, held where it was taken.
    const qreal ratio = devicePixelRatioF();
    // A 320-wide card gets 0.5; a card 160 or narrower stays at 1. max(1, …) keeps a zero width
    // from dividing by zero.
    const qreal scale = std::min<qreal>(1, kDragImageWidth / std::max(1, width()));
    QPixmap image((pictureRect().size() * ratio).toSize());
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // Renders only the picture area of the card into the pixmap.
    render(&image, QPoint(), QRegion(pictureRect().toRect()));
    QPixmap shown = image.scaledToWidth(int(width() * scale * ratio), Qt::SmoothTransformation);
    shown.setDevicePixelRatio(ratio);
    drag->setPixmap(shown);
    // The hot spot is scaled like the image, so the pointer stays over the spot that was pressed.
    drag->setHotSpot((QPointF(m_pressAt) * scale).toPoint());
    drag->exec(Qt::CopyAction);
}

void RecordingCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press that began here without turning into a drag, and a release inside
    // the card.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        open();
}

void RecordingCard::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = makeMenu(this);
    // Deleted once closed, since popup returns at once and nothing else deletes the menu.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QMenu *RecordingCard::makeMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // The path is captured by value, so the actions use the path as it was when the menu was made.
    const QString path = QFileInfo(m_item.path).absoluteFilePath();
    menu->addAction(QStringLiteral("Open"), this, [this] { open(); });
    menu->addAction(QStringLiteral("Play in Video Player"), this, [path] { FileHandoff::openInDefaultApp(path); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Show in Folder"), this, [path] { FileHandoff::showInFolder(path); });
    menu->addAction(QStringLiteral("Copy"), this, [path] { FileHandoff::copyFile(path); });
    menu->addAction(QStringLiteral("Post to X"), this, [this, path] {
        if (m_actions.postToX)
            m_actions.postToX(path);
    });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Move to Trash"), this, [this] { moveToTrash(); });
    return menu;
}

void RecordingCard::open()
{
    // The active window is passed so the preview can be placed beside it.
    if (m_actions.open)
        m_actions.open(QFileInfo(m_item.path).absoluteFilePath(), QApplication::activeWindow());
}

void RecordingCard::moveToTrash()
{
    // At once, without asking; the library's refresh takes the card away.
    const Expected<void> moved = m_library.trash(m_item.path);
    // A failure alerts only when an alert action is set; a success shows nothing.
    if (!moved && m_actions.alert)
        m_actions.alert(QStringLiteral("Zinnet couldn't move the recording to the Trash."), moved.error().message);
}

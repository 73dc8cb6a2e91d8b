// WhatsNewView.cpp: the what's-new window's column, its small hero icon and its bottom bar.
#include "tour/WhatsNewView.h"

#include "theme/PrimaryButton.h"
#include "theme/QuietButton.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "tour/HeroIcon.h"
#include "tour/Rise.h"
#include "tour/StepTitle.h"
#include "tour/WhatsNewRow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The hero icon at 0.52 in a 200 x 136 frame, faded out from 49 px to 68 px off its centre.
class SmallHero : public QWidget
{
public:
    // The HeroIcon child serves only as a source to render from; this widget paints a scaled,
    // masked copy of it.
    explicit SmallHero(QWidget *parent = nullptr)
        : QWidget(parent)
        , m_hero(new HeroIcon(this))
    {
        setFixedSize(200, 136);
        m_hero->resize(int(HeroIcon::kCanvas), int(HeroIcon::kCanvas));
        // Hidden so it never paints itself at full size over this widget.
        m_hero->hide();
        m_frame.setSingleShot(true);
        // A single-shot timer. paintEvent restarts it after every paint, so the icon animates only
        // as long as painting continues.
        connect(&m_frame, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        // Clicks pass through to the scroll area beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal dpr = devicePixelRatioF();
        // Rendered at the device pixel ratio so the scaled-down copy stays sharp on high-density
        // screens.
        QImage hero(QSize(int(HeroIcon::kCanvas), int(HeroIcon::kCanvas)) * dpr, QImage::Format_ARGB32_Premultiplied);
        hero.setDevicePixelRatio(dpr);
        hero.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground leaves the image transparent where the icon
        // draws nothing.
        m_hero->render(&hero, QPoint(), QRegion(), QWidget::DrawChildren);

        QImage picture(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(dpr);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            const QPointF c(width() / 2.0, height() / 2.0);
            // Drawn at 0.52 of its canvas, centred in the 200 × 136 frame.
            const qreal side = HeroIcon::kCanvas * 0.52;
            p.drawImage(QRectF(c.x() - side / 2, c.y() - side / 2, side, side), hero);
            // The mask is opaque out to 0.72 × 68 ≈ 49 px and fades to clear at 68 px.
            // DestinationIn multiplies the picture's alpha by it, so the edge fades out.
            QRadialGradient mask(c, 68);
            mask.setColorAt(0, Qt::black);
            mask.setColorAt(0.72, Qt::black);
            mask.setColorAt(1, Qt::transparent);
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.fillRect(rect(), mask);
        }
        QPainter painter(this);
        painter.drawImage(0, 0, picture);
        // The next frame is scheduled only while visible and motion is not reduced. The delay in
        // seconds is turned into milliseconds and rounded up, so the timer never fires before it.
        if (isVisible() && !Theme::reduceMotion())
            m_frame.start(int(std::ceil(HeroIcon::nextFrameDelay(m_hero->currentTime()) * 1000)));
    }

private:
    HeroIcon *m_hero;
    QTimer m_frame;
};

} // namespace

WhatsNewView::WhatsNewView(const WhatsNewNotes::Release &release, const QString &webAddress, QWidget *parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_seeAll(new QuietButton(QStringLiteral("See All Changes"), this))
    , m_continue(new PrimaryButton(QStringLiteral("Continue"), this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Hero, title, summary and notes sit in the scrolling content; the button bar is added below
    // the scroll area and stays fixed.
    auto *content = new QWidget;
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 20, 0, 16);
    inner->setSpacing(0);
    inner->addWidget(rise(new SmallHero, 0), 0, Qt::AlignHCenter);
    inner->addSpacing(10);
    auto *title = new TextLabel(QStringLiteral("What’s new in Zinnet ") + release.version,
        Theme::font(24, QFont::DemiBold), Theme::primary(), TextLabel::Lines::Wrap);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setAccessibleDescription(QStringLiteral("heading"));
    // Fixed widths give the wrapping labels a width to wrap at, while they stay centred.
    title->setFixedWidth(460);
    inner->addWidget(rise(title, 1), 0, Qt::AlignHCenter);
    inner->addSpacing(5);
    auto *summary = new TextLabel(release.summary, Theme::font(13), Theme::text(Theme::TextRole::Secondary),
        TextLabel::Lines::Wrap);
    summary->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    summary->setFixedWidth(400);
    inner->addWidget(rise(summary, 2), 0, Qt::AlignHCenter);
    inner->addSpacing(22);
    auto *notes = new QWidget;
    // The notes column is 432 px wide, so each row is sized by heightForWidth at that width.
    notes->setFixedWidth(kNotesWidth);
    auto *list = new QVBoxLayout(notes);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(16);
    for (int i = 0; i < release.items.size(); ++i) {
        // A row's index is its order, which staggers its entrance by 0.14 s per row.
        auto *row = new WhatsNewRow(release.items[i], i);
        m_rows.append(row);
        list->addWidget(row);
    }
    inner->addWidget(notes, 0, Qt::AlignHCenter);
    // The stretch keeps the content at the top when the window is taller than it.
    inner->addStretch(1);

    m_scroll->setWidget(content);
    // The content follows the viewport's width. Backgrounds are left unfilled so the paper painted
    // by this view shows through.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);

    auto *bar = new QWidget(this);
    // The bar's fixed height is what paintEvent uses to place the divider.
    bar->setFixedHeight(kBarHeight);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(24, 0, 24, 0);
    buttons->setSpacing(6);
    m_seeAll->setSymbol(QStringLiteral("arrow.up.right"));
    // The tooltip appends "/changelog" to the given address.
    m_seeAll->setToolTip(QStringLiteral("Open ") + webAddress + QStringLiteral("/changelog in your browser"));
    buttons->addWidget(m_seeAll);
    buttons->addStretch(1);
    buttons->addWidget(m_continue);
    column->addWidget(bar);

    // Each action is checked before it is called, so a view given no action ignores the click.
    connect(m_seeAll, &QuietButton::clicked, this, [this] {
        if (onSeeAll)
            onSeeAll();
    });
    connect(m_continue, &PrimaryButton::clicked, this, [this] {
        if (onContinue)
            onContinue();
    });
    // Continue starts with focus, making it the keyboard's default action.
    m_continue->setFocus();
}

void WhatsNewView::keyPressEvent(QKeyEvent *event)
{
    // A Return or Enter that reaches this view clicks Continue, which then calls onContinue
    // through the clicked connection. Other keys go to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_continue->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WhatsNewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The paper is filled here because the scroll area and its content do not fill their
    // backgrounds.
    painter.fillRect(rect(), Theme::paper().resolve(this));
    // The line across the bar's top edge.
    painter.fillRect(QRectF(0, height() - kBarHeight, width(), 1), Theme::rowDivider().resolve(this));
}

// RecorderBarView.cpp: the bar's row (12 and 9 of padding, 10 between items, 4 within a group), the tiles'
// shared label (a 15-point symbol in an 18-high frame over a 10-point title, 4 apart) and the Record shadow.
#include "recorder/RecorderBarView.h"

#include "recorder/BarDivider.h"
#include "recorder/HudButton.h"
#include "recorder/RecordButton.h"
#include "recorder/RecorderBarModel.h"
#include "recorder/RecorderStyle.h"
#include "theme/Icons.h"
#include "theme/SoftShadow.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace {

using RecorderStyle::white;

// Tile label geometry: the symbol is sized for a 15-point font and centred in an 18-high frame,
// with the title 4 below it.
constexpr qreal kSymbolSize = 15;
constexpr qreal kSymbolFrame = 18;
constexpr qreal kTitleSize = 10;
constexpr qreal kLabelSpacing = 4;

QFont tileFont()
{
    return Theme::font(kTitleSize, QFont::Medium);
}

// The tiles' label: symbol over title, centred; `symbol` and `title` are read at paint time.
HudButton::Label tileLabel(std::function<RecorderBarModel::Tile()> tile, bool menuMark = false)
{
    // The lambda calls tile() on every paint, so the label always shows the model's current symbol
    // and title without being set again.
    return [tile = std::move(tile), menuMark](QPainter &painter, const QRectF &rect, double opacity) {
        const RecorderBarModel::Tile t = tile();
        // A dimmed tile draws at 60 % of the opacity the button passes in.
        const double alpha = opacity * (t.dimmed ? 0.6 : 1.0);
        const QFont font = tileFont();
        const QFontMetricsF metrics(font);
        // The symbol frame, the gap and one text line are centred as a block: with a 13-high line
        // the block is 35 high and starts 23 − 17.5 = 5.5 from the top of a 46-high tile.
        const qreal height = kSymbolFrame + kLabelSpacing + metrics.height();
        const qreal top = rect.center().y() - height / 2;
        const qreal side = Icons::sideForFontSize(kSymbolSize);
        // The symbol is centred horizontally and also inside its 18-high frame, whatever side the
        // icon helper returns.
        Icons::paint(painter, QRectF(rect.center().x() - side / 2, top + (kSymbolFrame - side) / 2, side, side),
            t.symbol, white(alpha));
        painter.setFont(font);
        painter.setPen(white(alpha));
        // The title box spans the tile's full width and is centred in it, so longer titles grow
        // out evenly to both sides.
        painter.drawText(QRectF(rect.left(), top + kSymbolFrame + kLabelSpacing, rect.width(), metrics.height()),
            Qt::AlignHCenter | Qt::AlignTop, t.title);
        if (menuMark) {
            // The mark that this tile opens a menu.
            const qreal mark = Icons::sideForFontSize(7);
            // The chevron sits in the top right corner, 8 in from the right and 7 down from the
            // top.
            Icons::paint(painter, QRectF(rect.right() - 8 - mark, rect.top() + 7, mark, mark),
                QStringLiteral("chevron.down"), white(opacity * 0.6));
        }
    };
}

// A tile as wide as 70 points, or as its title where that is wider, so that no title is cut.
HudButton *makeTile(const QString &widestTitle, QWidget *parent)
{
    const qreal title = QFontMetricsF(tileFont()).horizontalAdvance(widestTitle);
    // Width is the larger of 70 and the title plus 8, rounded up: a title measuring 74.2 gives
    // ceil(82.2) = 83.
    const int width = std::max(RecorderBarView::kTileWidth, int(std::ceil(title + 8)));
    return new HudButton(QSize(width, RecorderBarView::kTileHeight), 9, parent);
}

} // namespace

RecorderBarView::RecorderBarView(RecorderBarModel &model, QWidget *parent)
    : HudBackground(Shape::RoundedRect, true, kCornerRadius, parent)
    , m_model(model)
    , m_close(new HudButton(QSize(26, 26), 13, this))
    , m_fullScreen(makeTile(QStringLiteral("Full Screen"), this))
    , m_area(makeTile(QStringLiteral("Area"), this))
    , m_microphone(makeTile(QStringLiteral("No Mic"), this))
    , m_systemAudio(makeTile(QStringLiteral("Computer Audio"), this))
    , m_record(new RecordButton(this))
{
    setObjectName(QStringLiteral("recorderBar"));
    // Strong focus lets the bar receive the Esc and Return presses handled in keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);

    // The close label is a faint white disc filling the button with the cross centred on it.
    m_close->setLabel([](QPainter &painter, const QRectF &rect, double opacity) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(0.1));
        painter.drawEllipse(rect);
        const qreal side = Icons::sideForFontSize(11);
        Icons::paint(painter, QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
            QStringLiteral("xmark"), white(opacity));
    });
    m_close->setToolTip(QStringLiteral("Close"));
    // Each label reads its tile from the model at paint time; refresh only has to set selection
    // and tooltips and ask for a repaint.
    m_fullScreen->setLabel(tileLabel([this] { return m_model.fullScreenTile(); }));
    m_area->setLabel(tileLabel([this] { return m_model.areaTile(); }));
    m_microphone->setLabel(tileLabel([this] { return m_model.microphoneTile(); }, true));
    m_systemAudio->setLabel(tileLabel([this] { return m_model.systemAudioTile(); }));

    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (m_model.onClose)
            m_model.onClose();
    });
    connect(m_fullScreen, &QAbstractButton::clicked, this, [this] {
        if (m_model.onMode)
            m_model.onMode(RecorderBarModel::Mode::FullScreen);
    });
    connect(m_area, &QAbstractButton::clicked, this, [this] {
        if (m_model.onMode)
            m_model.onMode(RecorderBarModel::Mode::Area);
    });
    connect(m_microphone, &QAbstractButton::clicked, this, [this] {
        if (m_model.onMicrophoneMenu)
            m_model.onMicrophoneMenu();
    });
    // The one field the bar writes itself; the model then emits changed, which calls refresh.
    connect(m_systemAudio, &QAbstractButton::clicked, this, [this] { m_model.setSystemAudio(!m_model.systemAudio()); });
    connect(m_record, &QAbstractButton::clicked, this, [this] {
        // Checks canRecord as well, the same rule the Return key follows in keyPressEvent.
        if (m_model.canRecord() && m_model.onRecord)
            m_model.onRecord();
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 9, 12, 9);
    row->setSpacing(10);
    // The layout fixes the bar to its size hint, so a wider tile widens the whole bar.
    row->setSizeConstraint(QLayout::SetFixedSize);
    // A pair of related tiles sits 4 apart inside a group, while the row keeps 10 between groups
    // and dividers.
    const auto group = [](QWidget *first, QWidget *second) {
        auto *layout = new QHBoxLayout;
        layout->setSpacing(4);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(first);
        layout->addWidget(second);
        return layout;
    };
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    row->addWidget(new BarDivider(this), 0, Qt::AlignVCenter);
    row->addLayout(group(m_fullScreen, m_area));
    row->addWidget(new BarDivider(this), 0, Qt::AlignVCenter);
    row->addLayout(group(m_microphone, m_systemAudio));
    row->addWidget(new BarDivider(this), 0, Qt::AlignVCenter);
    row->addWidget(m_record, 0, Qt::AlignVCenter);

    // Every model change refreshes; the direct call shows the starting state at once.
    connect(&m_model, &RecorderBarModel::changed, this, &RecorderBarView::refresh);
    refresh();
}

QSize RecorderBarView::sizeHint() const
{
    // The layout's size hint, which already includes the margins.
    return layout() ? layout()->sizeHint() : HudBackground::sizeHint();
}

void RecorderBarView::refresh()
{
    // Selection and tooltip come from the model's tile; update repaints the label, which reads the
    // model again.
    const auto apply = [](HudButton *button, const RecorderBarModel::Tile &tile) {
        button->setSelected(tile.selected);
        button->setToolTip(tile.help);
        button->update();
    };
    apply(m_fullScreen, m_model.fullScreenTile());
    apply(m_area, m_model.areaTile());
    apply(m_microphone, m_model.microphoneTile());
    apply(m_systemAudio, m_model.systemAudioTile());
    // When recording is not possible the Record button is disabled, which also dims its capsule
    // and stops its hover.
    m_record->setEnabled(m_model.canRecord());
    m_record->setToolTip(m_model.recordHelp());
    // Repaints the bar itself, so the Record shadow appears or goes with canRecord.
    update();
}

void RecorderBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    // The shadow is painted here because it spills outside the button; the unscaled capsule is
    // moved into bar coordinates by the button's position, so the shadow does not follow the
    // button's hover or press scale.
    if (m_model.canRecord()) {
        QColor shadow = RecorderStyle::red();
        shadow.setAlphaF(0.45f);
        SoftShadow::paint(
            painter, {m_record->capsule().translated(QPointF(m_record->pos())), shadow, 8, QPointF(0, 2)});
    }
}

void RecorderBarView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_model.onClose)
            m_model.onClose();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_model.canRecord() && m_model.onRecord)
            m_model.onRecord();
        return;
    default:
        // Any other key goes to the background's own handling.
        HudBackground::keyPressEvent(event);
    }
}

// RenameField.cpp: the field, the pencil, the highlight and the two commits.
#include "recordings/RenameField.h"

#include "recordings/RecordingPreviewModel.h"
#include "theme/AnimatedValue.h"
#include "theme/SymbolImage.h"
#include "theme/Theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

RenameField::RenameField(RecordingPreviewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_edit(new QLineEdit(model.title()))
    , m_pencil(new SymbolImage(QStringLiteral("pencil"), 10, Theme::text(Theme::TextRole::Tertiary)))
    , m_pencilOpacity(new AnimatedValue(0, this))
{
    setToolTip(QStringLiteral("Click to rename"));
    setAttribute(Qt::WA_Hover);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kHorizontalPadding, 3, kHorizontalPadding, 3);
    row->setSpacing(6);

    m_edit->setFrame(false);
    m_edit->setPlaceholderText(QStringLiteral("Name"));
    m_edit->setFont(Theme::font(kFontSize, QFont::DemiBold));
    m_edit->setAccessibleName(QStringLiteral("Name"));
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::text(Theme::TextRole::Primary).dark());
    palette.setColor(QPalette::PlaceholderText, Theme::text(Theme::TextRole::Tertiary).dark());
    m_edit->setPalette(palette);
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);

    auto *effect = new QGraphicsOpacityEffect(m_pencil);
    effect->setOpacity(0);
    m_pencil->setGraphicsEffect(effect);
    row->addWidget(m_pencil, 0, Qt::AlignVCenter);
    m_pencilOpacity->onChange = [this, effect] { effect->setOpacity(m_pencilOpacity->value()); update(); };

    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &text) { m_model.setTitle(text); });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { m_model.onRename(m_model.title()); });
    connect(&m_model, &RecordingPreviewModel::titleChanged, this, &RenameField::showTitle);
    showTitle();
}

// The field loses its focus while it is taken apart; that is no commit.
RenameField::~RenameField()
{
    m_edit->removeEventFilter(this);
}

double RenameField::pencilOpacity() const
{
    return m_pencilOpacity->value();
}

void RenameField::enterEvent(QEnterEvent *event)
{
    setHovering(true);
    QWidget::enterEvent(event);
}

void RenameField::leaveEvent(QEvent *event)
{
    setHovering(false);
    QWidget::leaveEvent(event);
}

bool RenameField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusIn)
            setFocused(true);
        else if (event->type() == QEvent::FocusOut)
            setFocused(false);
        else if (event->type() == QEvent::Resize && !m_focused)
            showTitle();
    }
    return QWidget::eventFilter(watched, event);
}

void RenameField::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    followState();
}

void RenameField::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    followState();
    if (focused) {
        // The whole name to edit, the cursor where a click in the shortened one put it (a click on a panel
        // that isn't active yet lands before the focus does).
        const int cursor = m_edit->cursorPosition();
        showTitle();
        m_edit->setCursorPosition(cursor);
        return;
    }
    // Leaving the field commits whatever it holds; gaining the focus commits nothing.
    m_model.onRename(m_model.title());
    showTitle();
}

void RenameField::showTitle()
{
    const QString &title = m_model.title();
    if (m_focused) {
        if (m_edit->text() != title)
            m_edit->setText(title);
        return;
    }
    // A line edit given a longer text than it holds shows the text's end, where it puts the cursor: a zoomed
    // copy's name read "et Recording … (zoom)". The room is what the line edit keeps for a text it shows
    // whole: its contents less the text margins, 2 pixels each side, the cursor's pixel and the font's
    // overhangs.
    const QFontMetrics metrics(m_edit->font());
    const QMargins margins = m_edit->textMargins();
    const int room = m_edit->contentsRect().width() - margins.left() - margins.right() - 2 * 2 - 1
        - std::max(0, -metrics.minLeftBearing()) - std::max(0, -metrics.minRightBearing());
    const QString shown = metrics.elidedText(title, Qt::ElideRight, std::max(0, room));
    if (m_edit->text() != shown)
        m_edit->setText(shown);
    m_edit->setCursorPosition(0);
}

void RenameField::followState()
{
    m_pencilOpacity->animateTo(m_hovering || m_focused ? 1 : 0, Theme::hover());
    update();
}

void RenameField::paintEvent(QPaintEvent *)
{
    const double fill = m_focused ? 0.10 : (m_hovering ? 0.05 : 0.0);
    if (fill <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(box, QColor::fromRgbF(1, 1, 1, float(fill)));
}

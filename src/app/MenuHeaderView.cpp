// MenuHeaderView.cpp: the header's layout, its update and the switch.
#include "app/MenuHeaderView.h"

#include "theme/BrandImages.h"
#include "theme/SwitchToggle.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The icon is painted by paintEvent rather than laid out: its box runs from x 11 (kIconTrailing
// minus kIconSide) to x 39. The layout's text column starts at kTextLeading, 6 px to the right of
// the icon.
constexpr int kIconSide = 28;
constexpr int kIconTrailing = 39; // the icon's right edge, from the row's left edge
constexpr int kTextLeading = 45;
constexpr int kSwitchTrailing = 16;
constexpr int kSwitchGap = 12;
constexpr qreal kTitleSize = 13;
constexpr qreal kStatusSize = 11;

} // namespace

MenuHeaderView::MenuHeaderView(QWidget *parent)
    : QWidget(parent)
    , m_title(new TextLabel(QStringLiteral("Zinnet"), Theme::font(kTitleSize, QFont::DemiBold),
          Theme::text(Theme::TextRole::Primary), TextLabel::Lines::One, this))
    , m_status(new TextLabel(
          QString(), Theme::font(kStatusSize), Theme::text(Theme::TextRole::Secondary), TextLabel::Lines::One, this))
    , m_toggle(new SwitchToggle(SwitchToggle::Size::Small, this))
{
    // The minimum size and the Fixed vertical policy keep the row 50 px tall. Expanding lets it
    // grow as wide as the menu.
    setMinimumSize(kSize);
    resize(kSize);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // A long status is cut rather than pushing the switch.
    m_status->setSizePolicy(QSizePolicy::Ignored, m_status->sizePolicy().verticalPolicy());
    m_toggle->setAccessibleName(QStringLiteral("Zinnet on or off"));
    // QAbstractButton::clicked fires only when the user activates the switch, not on setChecked.
    // So update() moving the switch never reaches onToggle.
    connect(m_toggle, &QAbstractButton::clicked, this, &MenuHeaderView::toggled);

    // The stretches above and below the two labels centre them vertically in the row.
    auto *text = new QVBoxLayout;
    text->setSpacing(1);
    text->addStretch();
    text->addWidget(m_title);
    text->addWidget(m_status);
    text->addStretch();

    auto *row = new QHBoxLayout(this);
    // The left margin keeps the text clear of the painted icon. The right margin puts the switch's
    // right edge 16 px from the row's edge.
    row->setContentsMargins(kTextLeading, 0, kSwitchTrailing, 0);
    row->setSpacing(0);
    // With stretch factor 1, the text column takes all spare width, so the switch stays at its own
    // size.
    row->addLayout(text, 1);
    row->addSpacing(kSwitchGap);
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    // The colours are set once here because no palette or parent change may arrive before the
    // first show.
    followMenuColours();
}

void MenuHeaderView::update(bool isOn, const QString &status, bool attention)
{
    m_toggle->setChecked(isOn);
    m_status->setText(status);
    m_status->setColor(attention ? Theme::orange() : Theme::text(Theme::TextRole::Secondary));
    m_attention = attention;
    m_iconOpacity = isOn ? 1.0 : kOffOpacity;
    // The base QWidget::update is called explicitly because this method hides it. The repaint is
    // needed so the icon is drawn again at the new opacity.
    QWidget::update();
}

bool MenuHeaderView::isOn() const
{
    return m_toggle->isChecked();
}

QString MenuHeaderView::status() const
{
    return m_status->text();
}

void MenuHeaderView::toggled()
{
    // onToggle may be unset. The switch's state is read after the click, so the callback receives
    // the new state.
    if (onToggle)
        onToggle(m_toggle->isChecked());
}

void MenuHeaderView::paintEvent(QPaintEvent *)
{
    // The application's window icon is preferred, then the brand icon. If both are null, nothing
    // is painted.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = BrandImages::appIcon();
    if (icon.isNull())
        return;
    QPainter painter(this);
    painter.setOpacity(m_iconOpacity);
    // For the 50 px row, y is (50 - 28) / 2 = 11, giving the box (11, 11, 28, 28).
    const QRect box(kIconTrailing - kIconSide, (height() - kIconSide) / 2, kIconSide, kIconSide);
    icon.paint(&painter, box);
}

void MenuHeaderView::changeEvent(QEvent *event)
{
    // A ParentChange arrives when the row is placed into the menu, whose palette can differ from
    // the one the row was built with.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        followMenuColours();
    QWidget::changeEvent(event);
}

// The menu is drawn by the desktop's style, which may be light on a dark desktop or the other way round:
// the row's own colours follow the menu it sits in.
void MenuHeaderView::followMenuColours()
{
    // The menu's window colour decides whether the row uses the light or the dark scheme.
    Theme::setColorScheme(this, Appearance::schemeFromWindowColor(palette().color(QPalette::Window)));
}

// GalleryPage.cpp: the gallery's content, built from the real widgets with plausible settings texts.
#include "theme/gallery/GalleryPage.h"

#include "theme/CompactRow.h"
#include "theme/GroupHeader.h"
#include "theme/IconTile.h"
#include "theme/Icons.h"
#include "theme/LinkButton.h"
#include "theme/PopUpPicker.h"
#include "theme/PrimaryButton.h"
#include "theme/QuietButton.h"
#include "theme/RowDivider.h"
#include "theme/SecondaryButton.h"
#include "theme/SectionTitle.h"
#include "theme/SegmentedControl.h"
#include "theme/SettingRow.h"
#include "theme/SettingsGroup.h"
#include "theme/SwitchToggle.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "theme/VisualEffect.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A small switch by default, set on or off, with the name screen readers announce.
SwitchToggle *makeSwitch(bool on, const QString &name, SwitchToggle::Size size = SwitchToggle::Size::Small)
{
    auto *toggle = new SwitchToggle(size);
    toggle->setChecked(on);
    toggle->setAccessibleName(name);
    return toggle;
}

// A named colour of the theme: a chip of the colour over the page and its name.
class Swatch : public QWidget
{
public:
    Swatch(const QString &name, const DynamicColor &color)
        : m_name(name)
        , m_color(color)
    {
        // 96 by 46 is a 26-px chip across the top, then the name in a 16-px band from y = 30.
        setFixedSize(96, 46);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The chip is inset one pixel on each side so its 1-px outline stays inside the widget.
        const QRectF chip(1, 1, width() - 2, 26);
        // The colour is resolved against this widget, so the chip follows the appearance it is
        // shown in.
        painter.fillPath(Shapes(chip), m_color.resolve(this));
        painter.strokePath(Shapes(chip), QPen(Theme::boxStroke().resolve(this), 1));
        painter.setFont(Theme::font(10));
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        painter.drawText(QRectF(0, 30, width(), 16), Qt::AlignLeft | Qt::AlignVCenter, m_name);
    }

private:
    // The same rounded path serves the fill and the outline, so the two always match.
    static QPainterPath Shapes(const QRectF &r)
    {
        QPainterPath path;
        path.addRoundedRect(r, 6, 6);
        return path;
    }

    QString m_name;
    DynamicColor m_color;
};

// One symbol as it appears on an icon tile and on its own, with its name.
class SymbolCell : public QWidget
{
public:
    explicit SymbolCell(const QString &name)
        : m_name(name)
    {
        // In a 160-by-30 cell, the tile sits at the left, 3 px down; the bare symbol is drawn at x
        // = 30, and the name takes the rest from x = 52.
        setFixedSize(160, 30);
        // The tile is a child of the cell, so it is laid out and freed with it.
        auto *tile = new IconTile(name, Theme::accent(), this);
        tile->move(0, 3);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor ink = Theme::primary().resolve(this);
        // Here the same symbol is drawn on its own at 16 px in the primary ink, vertically centred
        // from y = 7 to 23.
        Icons::paint(painter, QRectF(30, 7, 16, 16), m_name, ink);
        painter.setFont(Theme::font(9.5));
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        // TextWrapAnywhere lets a long dotted name break mid-word within its 108 px instead of
        // running past the cell.
        painter.drawText(
            QRectF(52, 0, width() - 52, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere, m_name);
    }

private:
    QString m_name;
};

QWidget *soundGroup()
{
    // Dividers go only between rows, each at the setting-row inset, so the last row has none below
    // it.
    auto *group = new SettingsGroup(new GroupHeader(QStringLiteral("Sound"), QStringLiteral("What you hear")));
    group->addRow(new SettingRow(QStringLiteral("speaker.wave.2.fill"), Theme::system(Theme::SystemColor::Pink),
        QStringLiteral("Volume"), {}, makeSwitch(true, QStringLiteral("Volume"))));
    group->addDivider(RowDivider::kSettingRowInset);
    group->addRow(new SettingRow(QStringLiteral("cursorarrow.click.2"), Theme::accent(),
        QStringLiteral("Release sound"), QStringLiteral("A lighter click as the button comes back up"),
        makeSwitch(true, QStringLiteral("Release sound"))));
    group->addDivider(RowDivider::kSettingRowInset);
    group->addRow(new SettingRow(QStringLiteral("arrow.up.arrow.down"), Theme::system(Theme::SystemColor::Teal),
        QStringLiteral("Scroll ticks"), QStringLiteral("A soft tick for every notch of scrolling"),
        makeSwitch(false, QStringLiteral("Scroll ticks"))));
    group->addDivider(RowDivider::kSettingRowInset);
    group->addRow(new SettingRow(QStringLiteral("menubar.rectangle"), Theme::system(Theme::SystemColor::Gray),
        QStringLiteral("Can't find the icon?"),
        QStringLiteral("A full system tray can hide it. Opening Zinnet again always brings you here."),
        new SecondaryButton(QStringLiteral("Tray Settings…"))));
    return group;
}

QWidget *compactGroup()
{
    auto *group = new SettingsGroup;
    // Three segments with the second, "Subtle", chosen, at a fixed 190 px.
    auto *stereo = new SegmentedControl({QStringLiteral("Off"), QStringLiteral("Subtle"), QStringLiteral("Wide")});
    stereo->setFixedWidth(190);
    stereo->setCurrentIndex(1);
    group->addRow(new CompactRow(
        QStringLiteral("Stereo"), QStringLiteral("Sounds follow the pointer across your screens"), stereo));
    group->addDivider(RowDivider::kCompactRowInset);
    // Each item has a title and a value; a separator follows the first item to set it apart from
    // the named sounds.
    auto *picker = new PopUpPicker;
    picker->addItem(QStringLiteral("Same as left"), QStringLiteral("same"));
    picker->addSeparator();
    picker->addItem(QStringLiteral("Crisp"), QStringLiteral("crisp"));
    picker->addItem(QStringLiteral("Soft"), QStringLiteral("soft"));
    picker->setCurrentIndex(0);
    group->addRow(new CompactRow(
        QStringLiteral("Right click"), QStringLiteral("A different sound for the other button"), picker));
    group->addDivider(RowDivider::kCompactRowInset);
    // A row with no control, whose long subtitle shows it wraps rather than being cut.
    group->addRow(new CompactRow(QStringLiteral("A row without a control"),
        QStringLiteral("Its subtitle is long enough to wrap onto a second line and make the row taller than its "
                       "minimum; it is never cut.")));
    return group;
}

// A row of widgets from the left, with room at its end.
QWidget *row(const QList<QWidget *> &widgets, int spacing, const QMargins &margins = {4, 0, 4, 0})
{
    // The stretch added after the widgets keeps them packed from the left, whatever the row's
    // width.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch(1);
    return row;
}

QWidget *buttonsRow()
{
    // A primary button that is disabled, shown beside the enabled ones.
    auto *disabled = new PrimaryButton(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    // Margins of 6 above and 10 below give the buttons room from the rows around them.
    return row({new PrimaryButton(QStringLiteral("Continue")), new SecondaryButton(QStringLiteral("Back")),
                   new QuietButton(QStringLiteral("Reset All Settings…")), disabled},
        10, {4, 6, 4, 10});
}

QWidget *controlsRow()
{
    // The switch is on and then disabled, so it shows the disabled look of the on state.
    auto *disabled = makeSwitch(true, QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    auto *play = new PrimaryButton(QStringLiteral("Play"));
    play->setSymbol(QStringLiteral("play.fill"));
    return row({makeSwitch(false, QStringLiteral("Small off")), makeSwitch(true, QStringLiteral("Small on")),
                   makeSwitch(false, QStringLiteral("Large off"), SwitchToggle::Size::Large),
                   makeSwitch(true, QStringLiteral("Zinnet on or off"), SwitchToggle::Size::Large), disabled, play,
                   new LinkButton(QStringLiteral("About Zinnet"), 11)},
        12);
}

QWidget *materialsRow()
{
    // Each material is blended within the window: blending behind it would replace the page's
    // pixels through Source composition instead of painting over them.
    const std::pair<VisualEffect::Material, QString> materials[] = {
        {VisualEffect::Material::Sidebar, QStringLiteral("Sidebar")},
        {VisualEffect::Material::HudWindow, QStringLiteral("Heads-up")},
        {VisualEffect::Material::Popover, QStringLiteral("Popover")},
    };
    QList<QWidget *> panels;
    for (const auto &[material, name] : materials) {
        auto *effect = new VisualEffect(material, VisualEffect::Blending::WithinWindow);
        effect->setFixedSize(120, 44);
        // The heads-up material is dark in both appearances, so its label is always white; the
        // other labels use the primary ink.
        auto *label = new TextLabel(name, Theme::font(11, QFont::Medium),
            material == VisualEffect::Material::HudWindow ? DynamicColor(QColor(Qt::white)) : Theme::primary(),
            TextLabel::Lines::One, effect);
        // The 16-px label at y = 14 sits centred in the 44-px panel, with 14 px above and below.
        label->setGeometry(10, 14, 100, 16);
        panels.append(effect);
    }
    return row(panels, 10);
}

QWidget *swatches()
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(6);
    // Twelve named theme colours, laid out in order.
    const std::pair<QString, DynamicColor> colors[] = {
        {QStringLiteral("accent"), Theme::accent()},
        {QStringLiteral("accentSoft"), Theme::accentSoft()},
        {QStringLiteral("orange"), Theme::orange()},
        {QStringLiteral("zest"), Theme::zest()},
        {QStringLiteral("green"), Theme::green()},
        {QStringLiteral("box"), Theme::box()},
        {QStringLiteral("boxStroke"), Theme::boxStroke()},
        {QStringLiteral("rowDivider"), Theme::rowDivider()},
        {QStringLiteral("paneBackground"), Theme::paneBackground()},
        {QStringLiteral("paper"), Theme::paper()},
        {QStringLiteral("padFill"), Theme::padFill()},
        {QStringLiteral("padDot"), Theme::padDot()},
    };
    int i = 0;
    for (const auto &[name, color] : colors) {
        // Five to a row: index i goes to row i / 5, column i % 5, so the 12 swatches fill two rows
        // and leave two in the third, at columns 0 and 1.
        layout->addWidget(new Swatch(name, color), i / 5, i % 5);
        ++i;
    }
    return grid;
}

QWidget *symbols()
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(2);
    const QStringList names = Icons::names();
    // For example, symbol 9 lands in row 2, column 1.
    constexpr int kColumns = 4; // the page must stay within a 1080-high screen as symbols are added
    // Cells follow the order of Icons::names().
    for (int i = 0; i < names.size(); ++i)
        layout->addWidget(new SymbolCell(names[i]), i / kColumns, i % kColumns);
    return grid;
}

} // namespace

GalleryPage::GalleryPage(ColorScheme scheme, QWidget *parent)
    : QWidget(parent)
    , m_scheme(scheme)
{
    // The page is set to the appearance it shows, before any of its content is built.
    Theme::setColorScheme(this, scheme);
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(20, 18, 20, 20);
    columns->setSpacing(24);

    auto *left = new QVBoxLayout;
    left->setSpacing(10);
    // The subtitle names the appearance the page shows.
    left->addWidget(new SectionTitle(QStringLiteral("Look"),
        scheme == ColorScheme::Dark ? QStringLiteral("Dark appearance") : QStringLiteral("Light appearance")));
    auto *tabs = new SegmentedControl(
        {QStringLiteral("Basics"), QStringLiteral("Customize"), QStringLiteral("Stats")}, SegmentedControl::Look::Tabs);
    // The tabs are centred across the column rather than stretched.
    left->addWidget(tabs, 0, Qt::AlignHCenter);
    left->addWidget(new SectionTitle(QStringLiteral("Rows and groups"), QStringLiteral("Changes apply at once")));
    left->addWidget(soundGroup());
    left->addWidget(compactGroup());
    left->addWidget(new SectionTitle(QStringLiteral("Buttons and controls")));
    left->addWidget(buttonsRow());
    left->addWidget(controlsRow());
    left->addWidget(new SectionTitle(QStringLiteral("Materials")));
    left->addWidget(materialsRow());
    left->addWidget(new SectionTitle(QStringLiteral("Colours")));
    left->addWidget(swatches());
    // The stretch holds all the sections at the top of the column.
    left->addStretch(1);

    auto *right = new QVBoxLayout;
    right->setSpacing(10);
    // The subtitle is the number of symbols shown below.
    right->addWidget(new SectionTitle(QStringLiteral("Symbols"), QString::number(Icons::names().size())));
    right->addWidget(symbols());
    right->addStretch(1);

    auto *leftColumn = new QWidget;
    leftColumn->setLayout(left);
    // The left column is a fixed 520 px wide; the symbols column takes whatever width is left.
    leftColumn->setFixedWidth(520);
    // Aligned to the top, so a taller symbols column doesn't centre the left one vertically.
    columns->addWidget(leftColumn, 0, Qt::AlignTop);
    columns->addLayout(right);
}

void GalleryPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole page is filled with the pane background of its appearance under the widgets.
    painter.fillRect(rect(), Theme::paneBackground().resolve(this));
}

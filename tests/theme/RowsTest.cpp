// Rows, groups and headings laid out by the real layouts: heights, paddings and insets, wrapping subtitles
// that grow a row instead of being cut, the one-line group header detail, the wrapping section detail, and a
// group without a header being its box alone.
#include "ThemeTestSupport.h"

#include "theme/CompactRow.h"
#include "theme/GroupHeader.h"
#include "theme/IconTile.h"
#include "theme/RowDivider.h"
#include "theme/SectionTitle.h"
#include "theme/SettingRow.h"
#include "theme/SettingsGroup.h"
#include "theme/SwitchToggle.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QAccessible>
#include <QCoreApplication>
#include <QLayout>

namespace {

// Long enough to wrap onto several lines at the 320 and 220 widths used below, so the wrapping
// checks see more than one line.
const QString kLongText = QStringLiteral(
    "A full system tray can hide it. Opening Zinnet again always brings you here, whatever else is open.");

// Shows `widget` at `width`, as tall as it asks to be for that width, with every nested layout done.
void layOut(QWidget &widget, int width)
{
    // Wrapping widgets report their height for this exact width through heightForWidth; the others
    // fall back to their size hint.
    const int height = widget.hasHeightForWidth() ? widget.heightForWidth(width) : widget.sizeHint().height();
    // Taking the larger of the two keeps a row at its minimum height even when its text alone
    // would ask for less.
    widget.resize(width, std::max(height, widget.minimumSizeHint().height()));
    widget.show();
    // Delivers the posted layout requests, so every nested layout has placed its children before
    // the test reads their geometry.
    QCoreApplication::sendPostedEvents();
}

} // namespace

class RowsTest : public ThemeFixture
{
};

TEST_F(RowsTest, RowsHaveTheirPaddingsAndMinimumHeights)
{
    struct Case
    {
        const char *name;
        LabeledRow *row;
        int height;
        int titleX;
        int verticalPadding;
    };
    SettingRow setting(
        QStringLiteral("gearshape"), Theme::accent(), QStringLiteral("Release sound"), {}, new SwitchToggle);
    CompactRow compact(QStringLiteral("Stereo"), {}, new SwitchToggle);
    // The setting row's title starts at 48, which is the 12-point padding, the 24-point tile and a
    // 12-point gap; the compact row has no tile, so its title starts at the 12-point padding.
    const Case cases[] = {{"setting", &setting, 48, 48, 10}, {"compact", &compact, 40, 12, 9}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        layOut(*c.row, 400);
        EXPECT_EQ(c.row->height(), c.height);
        const QRect title = c.row->titleLabel()->geometry();
        EXPECT_EQ(title.x(), c.titleX);
        // For the setting row the centre is near 24 and for the compact row near 20; the one-point
        // tolerance absorbs rounding of the centre.
        EXPECT_NEAR(title.center().y(), c.height / 2.0, 1.0); // a lone title sits in the middle
        // With an empty subtitle the label is hidden within the row, even though the row itself is
        // shown.
        EXPECT_FALSE(c.row->subtitleLabel()->isVisibleTo(c.row));
        const QRect trailing = c.row->trailing()->geometry();
        // right() is the last pixel, so adding one gives the control's outer edge: 388, 12 points
        // in from the right.
        EXPECT_EQ(trailing.right() + 1, 400 - 12);
        EXPECT_NEAR(trailing.center().y(), c.height / 2.0, 1.0);
    }
    // A 24-point tile 12 points from the top of a 48-point row is centred vertically.
    EXPECT_EQ(setting.tile()->geometry(), QRect(12, 12, IconTile::kSide, IconTile::kSide));
}

TEST_F(RowsTest, LongSubtitlesWrapAndGrowTheRow)
{
    for (LabeledRow *row : std::initializer_list<LabeledRow *> {
             new SettingRow(QStringLiteral("menubar.rectangle"), Theme::system(Theme::SystemColor::Gray),
                 QStringLiteral("Can't find the icon?"), kLongText, new SwitchToggle),
             new CompactRow(QStringLiteral("Right click"), kLongText)}) {
        // The rows are created inside the list; this takes ownership so each row is deleted at the
        // end of its own pass.
        std::unique_ptr<LabeledRow> owner(row);
        layOut(*row, 320);
        const TextLabel *subtitle = row->subtitleLabel();
        const qreal line = QFontMetricsF(subtitle->font()).lineSpacing();
        // The label is at least as tall as its text needs at its own width, so no line is clipped.
        EXPECT_GE(subtitle->height(), subtitle->heightForWidth(subtitle->width())); // never cut
        // More than one and a half line spacings can only mean at least two lines.
        EXPECT_GT(subtitle->height(), line * 1.5); // it did wrap
        EXPECT_GT(row->height(), row->minimumHeight());
        // The subtitle begins kTextSpacing below the title's last pixel; bottom() plus one is the
        // title's outer edge.
        EXPECT_EQ(subtitle->y(), row->titleLabel()->geometry().bottom() + 1 + LabeledRow::kTextSpacing);
        // The compact row here has no trailing control, so only the setting row is checked.
        if (row->trailing()) { // the text keeps clear of the control
            // A gap of at least 36 points between the text and the control.
            EXPECT_LE(subtitle->geometry().right() + 36, row->trailing()->x());
        }
    }
}

TEST_F(RowsTest, GroupStacksHeaderAndTouchingRows)
{
    SettingsGroup group(new GroupHeader(QStringLiteral("Sound"), QStringLiteral("What you hear")));
    auto *first = new SettingRow(QStringLiteral("speaker.wave.2.fill"), Theme::accent(), QStringLiteral("Volume"));
    auto *second = new SettingRow(QStringLiteral("arrow.up.arrow.down"), Theme::accent(), QStringLiteral("Ticks"));
    // Rows and dividers stack from top to bottom in the order they are added.
    group.addRow(first);
    RowDivider *divider = group.addDivider(RowDivider::kSettingRowInset);
    group.addRow(second);
    layOut(group, 360);

    EXPECT_EQ(group.box()->y(), group.header()->height() + SettingsGroup::kHeaderSpacing);
    // Two 48-point rows around a one-point divider, with no spacing between them.
    EXPECT_EQ(group.box()->height(), 48 + 1 + 48);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 360, 48));
    // The divider spans the full width; its inset only moves where its line starts, not its
    // geometry.
    EXPECT_EQ(divider->geometry(), QRect(0, 48, 360, 1));
    EXPECT_EQ(second->geometry(), QRect(0, 49, 360, 48));
    EXPECT_EQ(divider->inset(), 48);

    // A default-built group has no header.
    SettingsGroup bare;
    bare.addRow(new CompactRow(QStringLiteral("Alone")));
    layOut(bare, 360);
    EXPECT_EQ(bare.box()->geometry(), QRect(0, 0, 360, 40)); // no header, no gap
    // Without a header the group is exactly as tall as its box.
    EXPECT_EQ(bare.height(), 40);
}

TEST_F(RowsTest, HeaderDetailStaysOnOneLineSectionDetailWraps)
{
    GroupHeader header(QStringLiteral("Sound"), kLongText);
    const int oneLine = header.sizeHint().height();
    // Even with a long detail, the minimum width stays small because the detail is cut rather than
    // forcing the header to be wider.
    EXPECT_LE(header.minimumSizeHint().width(), 80); // the detail gives way
    // A fixed vertical policy means the header never grows to make room for a second line.
    EXPECT_EQ(header.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_LT(oneLine, 2 * QFontMetricsF(Theme::font(11)).lineSpacing());

    SectionTitle title(QStringLiteral("Behaviour"), kLongText);
    // With a detail the title wraps, so a narrow width needs more height than a wide one.
    EXPECT_GT(title.heightForWidth(220), title.heightForWidth(2000));
    SectionTitle plain(QStringLiteral("Behaviour"));
    // A title alone is one line at any width.
    EXPECT_EQ(plain.heightForWidth(220), plain.heightForWidth(2000));
}

TEST_F(RowsTest, AssistiveTechnologyHearsHeadingsAndRowsNotTiles)
{
    SectionTitle title(QStringLiteral("Sound"));
    QAccessibleInterface *heading = QAccessible::queryAccessibleInterface(&title);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->role(), QAccessible::Heading);
    EXPECT_EQ(heading->text(QAccessible::Name), QStringLiteral("Sound"));

    SettingRow row(QStringLiteral("gearshape"), Theme::accent(), QStringLiteral("Release sound"),
        QStringLiteral("A lighter click"), new SwitchToggle);
    layOut(row, 400);
    QAccessibleInterface *tile = QAccessible::queryAccessibleInterface(row.tile());
    ASSERT_NE(tile, nullptr);
    // The tile is marked invisible, so assistive technology skips it.
    EXPECT_TRUE(tile->state().invisible);
    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(&row);
    // The row is named by its title, not by its subtitle.
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Release sound"));
    EXPECT_GE(element->childCount(), 2); // its control stays reachable
}

// The path reader on the cases that decide how artwork data is read: splitting at minus signs and letters,
// implicit repetition, skipped relative commands, missing or unreadable operands, H after a close, and
// numbers read the same in any locale. It cannot check artwork beyond the strings given here.
#include "pet/NibboArt.h"
#include "pet/SVGPath.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <vector>

namespace {

using Type = QPainterPath::ElementType;

struct Element
{
    Type type;
    double x, y;
};

struct Case
{
    const char16_t *data;
    std::vector<Element> elements;
};

const Case kCases[] = {
    {u"M752 330L790 298", {{Type::MoveToElement, 752, 330}, {Type::LineToElement, 790, 298}}},
    {u"M10-20", {{Type::MoveToElement, 10, -20}}},
    {u"M10 20 30 40", {{Type::MoveToElement, 10, 20}, {Type::LineToElement, 30, 40}}},
    {u"10 20", {{Type::MoveToElement, 10, 20}}},
    {u"m10 10l5 5", {}},
    {u"M1 2L3", {{Type::MoveToElement, 1, 2}, {Type::LineToElement, 3, 0}}},
    // The letter Z is read as the missing y and consumed: no close.
    {u"M1 1L5 Z", {{Type::MoveToElement, 1, 1}, {Type::LineToElement, 5, 0}}},
    // After a close, H keeps the y of the last end point read (20), not that of the subpath's start (Qt
    // starts the next line at the start again).
    {u"M0 0L10 20Z H5",
        {{Type::MoveToElement, 0, 0}, {Type::LineToElement, 10, 20}, {Type::LineToElement, 0, 0},
            {Type::MoveToElement, 0, 0}, {Type::LineToElement, 5, 20}}},
    {u"M1.5.5 2", {{Type::MoveToElement, 0, 2}}},
    {u"M1e3 5", {{Type::MoveToElement, 1, 0}, {Type::LineToElement, 3, 5}}},
    {u"M+3 .5V-1.25", {{Type::MoveToElement, 3, 0.5}, {Type::LineToElement, 3, -1.25}}},
    // Tabs are not separators: "1\t2" is one unreadable item.
    {u"M1\t2 7", {{Type::MoveToElement, 0, 7}}},
    {u"M1,2,3,4", {{Type::MoveToElement, 1, 2}, {Type::LineToElement, 3, 4}}},
    {u"M--1 2", {{Type::MoveToElement, 0, -1}, {Type::LineToElement, 2, 0}}},
};

std::vector<Element> elementsOf(const QPainterPath &path)
{
    std::vector<Element> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        out.push_back({e.type, e.x, e.y});
    }
    return out;
}

void expectCases()
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(QString::fromUtf16(c.data).toStdString());
        const QPainterPath path = SVGPath::parse(c.data);
        if (c.elements.empty()) { // an untouched path still holds Qt's initial move to the origin
            EXPECT_TRUE(path.isEmpty());
            continue;
        }
        const std::vector<Element> actual = elementsOf(path);
        ASSERT_EQ(actual.size(), c.elements.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(actual[i].type, c.elements[i].type);
            EXPECT_DOUBLE_EQ(actual[i].x, c.elements[i].x);
            EXPECT_DOUBLE_EQ(actual[i].y, c.elements[i].y);
        }
    }
}

} // namespace

TEST(SVGPath, ReadsTheCasesAsDesigned)
{
    expectCases();
}

TEST(SVGPath, ReadsTheSameUnderALocaleWithADecimalComma)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char *const c = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    expectCases();
    if (c)
        std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
}

TEST(SVGPath, ClosesTheTileAndFillsWithTheWindingRule)
{
    const QPainterPath tile = NibboArt::tileOutline();
    EXPECT_EQ(tile.fillRule(), Qt::WindingFill);
    const QRectF box = tile.boundingRect();
    EXPECT_NEAR(box.left(), 100, 1e-6);
    EXPECT_NEAR(box.top(), 100, 1e-6);
    EXPECT_NEAR(box.right(), 924, 1e-6);
    EXPECT_NEAR(box.bottom(), 924, 1e-6);
    EXPECT_TRUE(tile.contains(QPointF(512, 512)));
    EXPECT_FALSE(tile.contains(QPointF(102, 102))); // the rounded corner
}

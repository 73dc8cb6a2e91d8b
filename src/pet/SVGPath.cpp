// SVGPath.cpp: splitting path data into letters and numbers, then interpreting them with implicit repetition
// of the last command. Numbers are read in the C locale whatever the user's locale, and only when the whole
// item is one number.
#include "pet/SVGPath.h"

#include "base/CNumber.h"

#include <QTextBoundaryFinder>

#include <cmath>
#include <vector>

namespace {

bool isLetter(QStringView character)
{
    if (character.isEmpty())
        return false;
    const char32_t first = character.toUcs4().value(0);
    return QChar::isLetter(first);
}

// Splits the text into items: each letter is one, numbers end at spaces, commas, letters and before a minus.
std::vector<QString> split(QStringView data)
{
    std::vector<QString> items;
    QString number;
    bool collecting = false;
    const auto endNumber = [&] {
        if (collecting)
            items.push_back(number);
        number.clear();
        collecting = false;
    };

    const QString text = data.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = finder.toNextBoundary();
        if (end <= start)
            end = text.size();
        const QStringView character = QStringView(text).mid(start, end - start);
        start = end;
        if (isLetter(character)) {
            endNumber();
            items.push_back(character.toString());
        } else if (character == u" " || character == u",") {
            endNumber();
        } else if (character == u"-") {
            endNumber();
            number = QStringLiteral("-");
            collecting = true;
        } else {
            number += character;
            collecting = true;
        }
    }
    endNumber();
    return items;
}

// The value of an item that is wholly one decimal number ("-12.5", ".5", "+3"), else 0.
double numberValue(const QString &item)
{
    return readCNumber(item).value_or(0);
}

class Reader
{
public:
    explicit Reader(std::vector<QString> items)
        : m_items(std::move(items))
    {
    }

    QPainterPath read()
    {
        m_path.setFillRule(Qt::WindingFill);
        while (m_next < m_items.size()) {
            const QString &item = m_items[m_next];
            if (isLetter(item)) {
                ++m_next;
                m_command = item;
                if (item == u"Z" || item == u"z") {
                    m_path.closeSubpath();
                    continue;
                }
            }
            carryOut();
        }
        return m_path;
    }

private:
    double operand()
    {
        if (m_next >= m_items.size())
            return 0;
        return numberValue(m_items[m_next++]);
    }

    QPointF point()
    {
        const double x = operand();
        const double y = operand();
        return {x, y};
    }

    void carryOut()
    {
        if (m_command == u"M") {
            m_point = point();
            m_path.moveTo(m_point);
            m_command = QStringLiteral("L");
        } else if (m_command == u"L") {
            m_point = point();
            m_path.lineTo(m_point);
        } else if (m_command == u"H") {
            m_point.setX(operand());
            m_path.lineTo(m_point);
        } else if (m_command == u"V") {
            m_point.setY(operand());
            m_path.lineTo(m_point);
        } else if (m_command == u"C") {
            const QPointF c1 = point();
            const QPointF c2 = point();
            m_point = point();
            m_path.cubicTo(c1, c2, m_point);
        } else if (m_command == u"Q") {
            const QPointF c = point();
            m_point = point();
            m_path.quadTo(c, m_point);
        } else {
            // Relative commands, arcs and the rest are not part of the artwork: skip one item at a time
            // until the next letter.
            operand();
        }
    }

    std::vector<QString> m_items;
    std::size_t m_next = 0;
    QString m_command = QStringLiteral("M");
    QPointF m_point;
    QPainterPath m_path;
};

} // namespace

QPainterPath SVGPath::parse(QStringView data)
{
    return Reader(split(data)).read();
}

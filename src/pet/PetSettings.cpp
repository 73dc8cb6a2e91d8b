// PetSettings.cpp: reading and writing the pet's keys.
#include "pet/PetSettings.h"

#include "base/CNumber.h"
#include "platform/UserDefaults.h"

#include <QStringList>

#include <cmath>
#include <vector>

namespace {

const QString kEnabled = QStringLiteral("petEnabled");
const QString kSize = QStringLiteral("petSize");
const QString kOnTop = QStringLiteral("petOnTop");
const QString kHide = QStringLiteral("petHideInRecordings");
const QString kCenter = QStringLiteral("petCenter");

} // namespace

PetSettings::PetSettings(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_enabled(defaults.boolValue(kEnabled))
    , m_size(sizeNamed(defaults.stringValue(kSize).value_or(QString())).value_or(Size::Small))
    , m_alwaysOnTop(defaults.boolValue(kOnTop))
    , m_hideInRecordings(defaults.boolValue(kHide))
{
}

QString PetSettings::sizeName(Size size)
{
    switch (size) {
    case Size::Small:
        return QStringLiteral("small");
    case Size::Medium:
        return QStringLiteral("medium");
    case Size::Large:
        return QStringLiteral("large");
    }
    return QStringLiteral("small");
}

std::optional<PetSettings::Size> PetSettings::sizeNamed(const QString &name)
{
    for (const Size size : {Size::Small, Size::Medium, Size::Large})
        if (name == sizeName(size))
            return size;
    return std::nullopt;
}

double PetSettings::bodySize(Size size)
{
    switch (size) {
    case Size::Small:
        return 72;
    case Size::Medium:
        return 84;
    case Size::Large:
        return 96;
    }
    return 72;
}

void PetSettings::setEnabled(bool enabled)
{
    m_enabled = enabled;
    Q_EMIT changed();
    m_defaults.setValue(kEnabled, enabled);
}

void PetSettings::setSize(Size size)
{
    m_size = size;
    Q_EMIT changed();
    m_defaults.setValue(kSize, sizeName(size));
}

void PetSettings::setAlwaysOnTop(bool onTop)
{
    m_alwaysOnTop = onTop;
    Q_EMIT changed();
    m_defaults.setValue(kOnTop, onTop);
}

void PetSettings::setHideInRecordings(bool hide)
{
    m_hideInRecordings = hide;
    Q_EMIT changed();
    m_defaults.setValue(kHide, hide);
}

std::optional<QPointF> PetSettings::center() const
{
    const QVariant value = m_defaults.object(kCenter);
    // An unquoted "100,200" in the INI file comes back as a list of two texts.
    if (value.typeId() == QMetaType::QStringList)
        return centerFromText(value.toStringList().join(QLatin1Char(',')));
    if (const std::optional<QString> text = m_defaults.stringValue(kCenter))
        return centerFromText(*text);
    return std::nullopt;
}

void PetSettings::setCenter(std::optional<QPointF> center)
{
    if (center)
        m_defaults.setValue(kCenter, centerText(*center));
    else
        m_defaults.remove(kCenter);
}

QString PetSettings::centerText(QPointF center)
{
    // llround rounds halves away from zero, and an integer has no negative zero: -0.4 is stored as "0".
    return QStringLiteral("%1,%2").arg(std::llround(center.x())).arg(std::llround(center.y()));
}

std::optional<QPointF> PetSettings::centerFromText(const QString &text)
{
    // Pieces that are not one finite number (words, spaces around digits, "nan", "inf", "1e999") are
    // skipped, so they can never reach the placement as a non-finite coordinate.
    std::vector<double> numbers;
    for (const QString &piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const std::optional<double> number = readCNumber(piece))
            numbers.push_back(*number);
    if (numbers.size() != 2)
        return std::nullopt;
    return QPointF(numbers[0], numbers[1]);
}

// CNumber.h: reading a number from stored or authored text the same way in every locale: the whole text
// must be one finite decimal number as the C locale writes it ("-12.5", ".5", "+3"); no surrounding spaces,
// no decimal comma, no infinities. Pure.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

std::optional<double> readCNumber(QStringView text);

// CNumber.cpp: std::from_chars, which ignores the user's locale, with a leading plus sign allowed.
#include "base/CNumber.h"

#include <charconv>
#include <cmath>
#include <string>

// Strips one leading plus, because from_chars rejects it. "+3" becomes "3", which gives 3.0. "+-3"
// and "++3" are refused rather than read as -3.
std::optional<double> readCNumber(QStringView text)
{
    std::string bytes = text.toString().toStdString();
    if (!bytes.empty() && bytes.front() == '+') {
        bytes.erase(0, 1);
        if (!bytes.empty() && (bytes.front() == '+' || bytes.front() == '-'))
            return std::nullopt;
    }
    // Empty text or a lone "+" gives none.
    if (bytes.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    // Trailing text such as "3 " fails the end check, and parsed "inf" or "nan" fail isfinite.
    if (error != std::errc() || end != bytes.data() + bytes.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

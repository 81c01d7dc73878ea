#include "metadata/images/ImageFacts.h"

#include <cmath>
#include <limits>

namespace ImageReaders {
namespace {
constexpr int UnitInch = 2;
constexpr int UnitCentimetre = 3;
// The component reports every number as a 32-bit signed integer.
constexpr qint64 MaxReported = std::numeric_limits<qint32>::max();
} // namespace

qint64 dpiFromPixelsPerMetre(qint64 ppm)
{
    // A negative density is meaningless; the format has no way to say "none" but 0.
    if (ppm <= 0)
        return 0;
    return qMin((ppm * 254 + 5000) / 10000, MaxReported);
}

qint64 dpiFromRational(quint32 numerator, quint32 denominator, int unit)
{
    if (denominator == 0)
        return 0;
    const quint64 n = numerator;
    const quint64 d = denominator;
    // Integer arithmetic keeps exact halves exact (2835/100 cm and the like).
    quint64 dpi = 0;
    if (unit == UnitInch)
        dpi = (2 * n + d) / (2 * d);
    else if (unit == UnitCentimetre)
        dpi = (254 * n + 50 * d) / (100 * d);
    return qint64(qMin<quint64>(dpi, quint64(MaxReported)));
}

qint64 dpiFromFloat(double value, int unit)
{
    if (!std::isfinite(value) || value <= 0)
        return 0;
    double dpi = 0;
    if (unit == UnitInch)
        dpi = value;
    else if (unit == UnitCentimetre)
        dpi = value * 2.54;
    else
        return 0;
    dpi = std::floor(dpi + 0.5);
    // Converting a double beyond the integer range is undefined, so clamp first.
    return dpi >= double(MaxReported) ? MaxReported : qint64(dpi);
}

} // namespace ImageReaders

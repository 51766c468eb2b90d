/*
 * Turns an axis extent into evenly spaced round tick values, and tick values into label text.
 * NiceTicks widens a degenerate range, picks a step of 1, 2 or 5 times a power of ten, and snaps
 * the bounds outward to multiples of that step. FormatAxisNumber sends each value to the grouped
 * decimal writer or the scientific writer; both write the magnitude first and add the sign
 * afterwards.
 */
#include "charts/axis_labels.h"

#include <algorithm>
#include <cmath>

#include "kelda/data/curve_table.h"

namespace kelda::charts {

namespace {

// Puts a comma before each digit that has a multiple of three digits after it, so "1234567"
// becomes "1,234,567". The input holds digits only, with no sign.
QString groupThousands(const QString& digits) {
    QString grouped;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) grouped += QLatin1Char(',');
        grouped += digits.at(i);
    }
    return grouped;
}

QString plain(double value) {
    QString text = QString::number(std::fabs(value), 'f', 3);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point);
    QString result = groupThousands(whole) + fraction;
    // Rounding can leave "0" for a small negative value such as -0.0004, which then gets no sign;
    // -1234.5 reads "-1,234.5".
    if (value < 0 && result != QLatin1String("0")) result.prepend(QLatin1Char('-'));
    return result;
}

QString scientific(double value) {
    if (value == 0.0) return QStringLiteral("0.0E0");
    // Mantissa rounded to three decimals first: 9.9996 must become 1.0E+1.
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    double mantissa = std::fabs(value) / std::pow(10.0, exponent);
    mantissa = std::round(mantissa * 1000.0) / 1000.0;
    if (mantissa >= 10.0) {
        mantissa /= 10.0;
        ++exponent;
    }
    QString text = QString::number(mantissa, 'f', 3);
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0"))) text.chop(1);
    if (value < 0) text.prepend(QLatin1Char('-'));
    return text + QLatin1Char('E') + QString::number(exponent);
}

} // namespace

QString FormatAxisNumber(double value, std::string_view format) {
    if (!std::isfinite(value)) return QString();
    // Any format other than the scientific one, an empty one included, gets the grouped decimal
    // form.
    return format == kelda::data::kAxisFormatScientific ? scientific(value) : plain(value);
}

AxisTicks NiceTicks(double low, double high) {
    if (!std::isfinite(low) || !std::isfinite(high)) low = high = 0.0;
    if (low > high) std::swap(low, high);
    if (high - low <= std::fabs(high) * 1e-12) {
        // One value: a band of a tenth of it on each side, or ±1 around 0.
        const double half = low == 0.0 ? 1.0 : std::fabs(low) * 0.1;
        low -= half;
        high += half;
    }
    const double rough = (high - low) / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough) {
            step = factor * power;
            break;
        }
    AxisTicks ticks;
    // The 1e-9 nudges keep a bound that is already a multiple of the step from moving out a whole
    // step through rounding error. For 0..7: rough is 1.4, the step is 2, and the ticks are 0, 2,
    // 4, 6, 8. A single value of 50 is first widened to 45..55.
    ticks.minimum = std::floor(low / step + 1e-9) * step;
    ticks.maximum = std::ceil(high / step - 1e-9) * step;
    const int count = static_cast<int>(std::lround((ticks.maximum - ticks.minimum) / step));
    for (int i = 0; i <= count; ++i) {
        double v = ticks.minimum + i * step;
        if (std::fabs(v) < step * 1e-9) v = 0.0; // no "-0" from rounding
        ticks.values.push_back(v);
    }
    return ticks;
}

} // namespace kelda::charts

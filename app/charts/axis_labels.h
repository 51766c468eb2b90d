// The axis labels of the curve-table chart: where the ticks go and how their
// numbers read. Kept apart from the widget so that the formats can be held
// against the two patterns of the curve tables ("#,##0.###" and "#.0##E-0").
#pragma once

#include <QString>
#include <string_view>
#include <vector>

namespace kelda::charts {

// A number in one of the chart's two axis formats:
// "#,##0.###" — thousands grouped with ",", at most three decimals, no
//               trailing zeros ("1,234.5", "0", "-0.125");
// "#.0##E-0"  — one digit before the point, one to three after it, an
//               exponent with a sign only when negative ("2.5E5", "1.0E-4").
QString FormatAxisNumber(double value, std::string_view format);

struct AxisTicks {
    double minimum = 0.0;
    double maximum = 1.0;
    std::vector<double> values; // from minimum to maximum, evenly spaced
};

// Round tick values (1, 2 or 5 times a power of ten apart, about five of them)
// covering [low, high]. A range of one value, or none, is widened around it, so
// that a single point still gets an axis.
AxisTicks NiceTicks(double low, double high);

} // namespace kelda::charts

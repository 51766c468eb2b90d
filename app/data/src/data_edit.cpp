/*
 * A numeric entry field held as text: the value is evaluated from that text on each request, and
 * check() validates it for the integer-only rule and the minimum and maximum, replacing an
 * out-of-range entry with the limit it crossed. Every text change goes through showText, which
 * tells the observer only when the text really differs; caption, units and enabled changes go
 * through notifyLabel. The limit setters keep minVal_ no greater than maxVal_ and pull the current
 * value inside them. formatValue picks hexadecimal, 15 significant digits or the exact decimal
 * form.
 */
#include "kelda/data/data_edit.h"

#include "kelda/data/number_format.h"
#include "kelda/data/units.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace kelda::data {

namespace {

// The 32-bit integer range as doubles, used by clipToIntegerRange while the field is integer-only.
constexpr double kIntMin = -2147483648.0;
constexpr double kIntMax = 2147483647.0;

// Entries within 1e-10 of a whole number count as whole: arithmetic such as
// 0.57*100 lands a few units of the last binary place off the integer it means.
bool isWhole(double value, double& whole) {
    // Example: 0.57*100 gives 56.99999999999999, which rounds to 57 with a difference near 7e-15,
    // so it counts as whole.
    whole = std::round(value);
    return std::fabs(value - whole) <= 1e-10;
}

} // namespace

// A separator of 0 falls back to DecimalSeparator(); the limits come from the definition
// unclipped, even for an integer-only field.
DataEditModel::DataEditModel(const DataEditDefinition& definition, char decimalSeparator)
    : separator_(decimalSeparator != 0 ? decimalSeparator : DecimalSeparator()), caption_(definition.caption),
      unitsString_(definition.unitsString), units_(ClampUnitSystem(definition.units)),
      integerOnly_(definition.integerOnly), minVal_(definition.minVal), maxVal_(definition.maxVal),
      hex_(definition.hex) {
    // Set directly, not through showText, so no observer hears the initial 0.
    text_ = formatValue(0.0);
}

void DataEditModel::setText(std::string text) {
    showText(std::move(text));
}

// The text is the only stored value: every call evaluates it again with the field's separator.
EvalResult DataEditModel::number() const {
    return Evaluate(text_, separator_);
}

void DataEditModel::setNumber(double value) {
    // Clamps into [minVal_, maxVal_] before formatting; a NaN passes both tests unchanged.
    if (value < minVal_) value = minVal_;
    if (value > maxVal_) value = maxVal_;
    showText(formatValue(value));
}

CheckResult DataEditModel::check() {
    // Cleared first, so any early return leaves the field invalid.
    valid_ = false;
    CheckResult result;
    const EvalResult entry = number();
    if (!entry.ok) {
        // Integer-only fields replace the evaluator's message with their own.
        result.message = integerOnly_ ? std::string(kMsgEntryMustBeValidInteger) : entry.message;
        result.refocus = true;
        return result;
    }
    double value = entry.value;
    if (integerOnly_) {
        double whole = 0.0;
        if (!isWhole(value, whole)) {
            result.message = kMsgEntryMustBeInteger;
            result.refocus = true;
            return result;
        }
        // The rounded value is what is kept and shown, so 56.99999999999999 becomes 57.
        value = whole;
    }
    // An entry out of range is replaced by the limit but still reported as invalid with refocus.
    // Example: minimum 1, entry 0 gives text "1" and the at-least message ending in "1".
    if (value < minVal_) {
        setNumber(minVal_);
        result.message = std::string(kMsgEntryAtLeast) + formatValue(minVal_);
        result.refocus = true;
        return result;
    }
    if (value > maxVal_) {
        setNumber(maxVal_);
        result.message = std::string(kMsgEntryAtMost) + formatValue(maxVal_);
        result.refocus = true;
        return result;
    }
    // A valid entry is rewritten in the field's own format before it is accepted.
    showText(formatValue(value));
    valid_ = true;
    result.valid = true;
    return result;
}

void DataEditModel::setCaption(std::string caption) {
    caption_ = std::move(caption);
    notifyLabel();
}

void DataEditModel::setUnitsString(std::string unitsString) {
    unitsString_ = std::move(unitsString);
    notifyLabel();
}

void DataEditModel::setUnits(int units) {
    units_ = ClampUnitSystem(units);
    notifyLabel();
}

std::string DataEditModel::labelText() const {
    if (unitsString_.empty()) return caption_;
    return caption_ + " (" + FieldUnitsLabel(unitsString_, units_) + ")";
}

void DataEditModel::setEnabled(bool enabled) {
    enabled_ = enabled;
    notifyLabel();
}

// Turning integer-only off leaves the limits as they are; turning it on clips them to the 32-bit
// range.
void DataEditModel::setIntegerOnly(bool integerOnly) {
    integerOnly_ = integerOnly;
    if (integerOnly_) {
        minVal_ = clipToIntegerRange(minVal_);
        maxVal_ = clipToIntegerRange(maxVal_);
        moveValueInsideLimits();
    }
}

void DataEditModel::setMinVal(double value) {
    value = clipToIntegerRange(value);
    // A minimum above the maximum is lowered to it, so minVal_ <= maxVal_ keeps holding.
    minVal_ = value > maxVal_ ? maxVal_ : value;
    moveValueInsideLimits();
}

void DataEditModel::setMaxVal(double value) {
    value = clipToIntegerRange(value);
    maxVal_ = value < minVal_ ? minVal_ : value;
    moveValueInsideLimits();
}

void DataEditModel::setHex(bool hex) {
    hex_ = hex;
    // Only text that evaluates is reformatted; other text stays as typed.
    if (const EvalResult current = number(); current.ok) showText(formatValue(current.value));
}

std::string DataEditModel::formatValue(double value) const {
    // Hexadecimal needs a whole number that fits 64 bits; anything else is shown
    // in decimal rather than wrapped. Negative values keep their sign ("-$0010"),
    // which the evaluator reads back as the same value.
    if (hex_ && std::isfinite(value) && std::fabs(value) < 9.2e18) {
        // Example: -16 gives "-$0010"; %04llX pads to at least four hex digits.
        const auto whole = static_cast<std::int64_t>(std::llround(value));
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%s$%04llX", whole < 0 ? "-" : "",
                      static_cast<unsigned long long>(whole < 0 ? -whole : whole));
        return buffer;
    }
    // A value a unit conversion there and back left a few units in its last
    // bit away from what was typed shows as typed: 15 significant digits,
    // when they read back within four units in the last place. Any other
    // value shows exactly.
    if (std::isfinite(value) && value != 0.0) {
        // Example: 0.1+0.2 is 0.30000000000000004; fifteen digits give "0.3", which is one step
        // away, so the loop reaches it and "0.3" is shown.
        const std::string fifteen = FormatGeneral(value, 15, '.');
        double shown = value;
        std::from_chars(fifteen.data(), fifteen.data() + fifteen.size(), shown);
        double near = value;
        for (int ulp = 0; ulp < 4 && near != shown; ++ulp) near = std::nextafter(near, shown);
        if (near == shown) return FormatGeneral(value, 15, separator_);
    }
    return FormatExact(value, separator_);
}

bool DataEditModel::movesCaretToEndBeforeTyping(char typed, bool wholeTextSelected) {
    // True when one of + - / * ^ = % ! is typed while the whole text is selected.
    return wholeTextSelected && std::string_view("+-/*^=%!").find(typed) != std::string_view::npos;
}

void DataEditModel::showText(std::string text) {
    // Unchanged text notifies nobody, so setNumber with the shown value is silent.
    if (text == text_) return;
    text_ = std::move(text);
    if (observer_ != nullptr) observer_->textChanged(text_);
}

void DataEditModel::notifyLabel() {
    if (observer_ != nullptr) observer_->labelChanged(labelText(), enabled_);
}

double DataEditModel::clipToIntegerRange(double value) const {
    if (!integerOnly_) return value;
    return value < kIntMin ? kIntMin : (value > kIntMax ? kIntMax : value);
}

void DataEditModel::moveValueInsideLimits() {
    // Text that does not evaluate is left alone; otherwise setNumber replaces a value outside the
    // limits with that limit.
    const EvalResult current = number();
    if (!current.ok) return;
    if (current.value < minVal_)
        setNumber(minVal_);
    else if (current.value > maxVal_)
        setNumber(maxVal_);
}

} // namespace kelda::data

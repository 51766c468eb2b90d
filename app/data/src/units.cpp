#include "kelda/data/units.h"

#include <array>
#include <cmath>

namespace kelda::data {

namespace {

struct UnitSymbol {
    std::string_view symbol;
    std::string_view label[3]; // English, SI, other
    double factor;             // English units in one SI unit
};

// The two defining constants: the international foot is exactly 0.3048 m and
// the pound-force exactly 4.4482216152605 N. Every factor below is derived
// from them, and a conversion back divides by the same factor it multiplied
// by, so that SI → English → SI returns each value as it was typed (to the
// last bit or two, far inside the 8 significant digits a file keeps).
constexpr double kMetresPerInch = 0.3048 / 12.0;
constexpr double kNewtonsPerPound = 4.4482216152605;
constexpr double kPoundsPerKilonewton = 1000.0 / kNewtonsPerPound;
// Mass: lb·s²/in and the slug (lb·s²/ft) in one megagram.
constexpr double kKilogramsPerPoundSecond2PerInch = kNewtonsPerPound / kMetresPerInch;
constexpr double kKilogramsPerSlug = kNewtonsPerPound / 0.3048;

constexpr std::array<UnitSymbol, 10> kSymbols{{
    {"F", {"lbs", "kN", "F"}, kPoundsPerKilonewton},
    {"F1", {"kips", "kN", "F"}, kPoundsPerKilonewton / 1000.0},
    {"F2", {"tons", "kN", "F"}, kPoundsPerKilonewton / 2000.0},
    {"F4", {"lb-sec2/in", "Mg", "M"}, 1000.0 / kKilogramsPerPoundSecond2PerInch},
    {"F5", {"sec", "sec", "T"}, 1.0},
    {"F6", {"slug", "Mg", "F"}, 1000.0 / kKilogramsPerSlug},
    {"L", {"in", "m", "L"}, 1.0 / kMetresPerInch},
    {"L1", {"in", "mm", "L"}, 0.001 / kMetresPerInch},
    {"L2", {"ft", "m", "L"}, 1.0 / 0.3048},
    {"L3", {"rad", "rad", "L"}, 1.0},
}};

const UnitSymbol& symbolOf(std::string_view name) {
    for (const UnitSymbol& s : kSymbols)
        if (s.symbol == name) return s;
    return kSymbols[0];
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the optional "^digit" after a symbol; a missing exponent is 1.
int readExponent(std::string_view term, std::size_t& i) {
    if (i < term.size() && term[i] == '^') {
        ++i;
        if (i < term.size() && isDigit(term[i])) return term[i++] - '0';
    }
    return 1;
}

double termFactor(std::string_view term) {
    double factor = 1.0;
    std::size_t i = 0;
    if (i < term.size() && term[i] == 'F') {
        ++i;
        std::string name = "F";
        if (i < term.size() && std::string_view("012456").find(term[i]) != std::string_view::npos) {
            if (term[i] != '0') name += term[i];
            ++i;
        }
        factor *= std::pow(symbolOf(name).factor, readExponent(term, i));
        ++i; // the separator between force and length, as the "-" of "F-L"
    }
    if (i < term.size() && term[i] == 'L') {
        ++i;
        std::string name = "L";
        if (i < term.size() && term[i] >= '0' && term[i] <= '3') {
            if (term[i] != '0') name += term[i];
            ++i;
        }
        factor *= std::pow(symbolOf(name).factor, readExponent(term, i));
    }
    return factor;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string_view labelOf(std::string_view symbol, int system) {
    return symbolOf(symbol).label[ClampUnitSystem(system) - 1];
}

} // namespace

int ClampUnitSystem(int system) {
    return system < kEnglish ? kEnglish : (system > kOtherUnits ? kOtherUnits : system);
}

double UnitsFactor(int fromSystem, int toSystem, std::string_view unitsString) {
    const std::size_t slash = unitsString.find('/');
    const std::string_view numerator = unitsString.substr(0, slash);
    const std::string_view denominator =
        slash == std::string_view::npos ? std::string_view() : unitsString.substr(slash + 1);
    const double q = termFactor(numerator) / termFactor(denominator);
    if (fromSystem == kEnglish && toSystem == kSI) return 1.0 / q;
    if (fromSystem == kSI && toSystem == kEnglish) return q;
    return 1.0;
}

double ConvertUnits(double value, int fromSystem, int toSystem, std::string_view unitsString) {
    fromSystem = ClampUnitSystem(fromSystem);
    toSystem = ClampUnitSystem(toSystem);
    if (fromSystem == toSystem || fromSystem == kOtherUnits || toSystem == kOtherUnits) return value;
    // Both directions go through the one factor q (English units per SI
    // unit): multiplying one way and dividing the other makes the two
    // conversions each other's inverse to a unit or two in the last bit, far
    // below the 15 significant digits a field shows and the 8 a file keeps.
    const double q = UnitsFactor(kSI, kEnglish, unitsString);
    return toSystem == kEnglish ? value * q : value / q;
}

std::string UnitsLabel(std::string_view unitsString, int system) {
    std::string label(unitsString);
    for (const std::string_view symbol : {"F2", "F1", "F4", "F5", "F6", "F", "L3", "L2", "L1", "L"})
        replaceAll(label, symbol, labelOf(symbol, system));
    return label;
}

std::string FieldUnitsLabel(std::string_view unitsString, int system) {
    std::string label(unitsString);
    if (ClampUnitSystem(system) == kOtherUnits) return label;
    const auto replaceFirstKind = [&](std::initializer_list<std::string_view> kinds, std::string_view plain) {
        for (const std::string_view symbol : kinds) {
            if (label.find(symbol) != std::string::npos) {
                replaceAll(label, symbol, labelOf(symbol, system));
                return;
            }
        }
        replaceAll(label, plain, labelOf(plain, system));
    };
    replaceFirstKind({"F6", "F5", "F4", "F2", "F1"}, "F");
    replaceFirstKind({"L2", "L1", "L3"}, "L");
    return label;
}

} // namespace kelda::data

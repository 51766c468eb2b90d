/*
 * Converts between a held value and the value a field shows: in English units, Feet divides inches
 * by 12 and PoundsPerSqFt multiplies psi by 144, with HeldValue undoing each.
 */
#include "dialogs/display_values.h"

#include "kelda/data/units.h"

namespace kelda::dialogs {

double ShownValue(double held, Display display, int units) {
    // Any other unit system shows and stores the held value unchanged.
    if (units != data::kEnglish) return held;
    switch (display) {
    case Display::Feet:
        return held / kInchesPerFoot;
    case Display::PoundsPerSqFt:
        // For example, 0.5 psi shows as 72 psf.
        return held * kSquareInchesPerSquareFoot;
    case Display::AsHeld:
        break;
    }
    return held;
}

double HeldValue(double shown, Display display, int units) {
    if (units != data::kEnglish) return shown;
    switch (display) {
    case Display::Feet:
        return shown * kInchesPerFoot;
    case Display::PoundsPerSqFt:
        return shown / kSquareInchesPerSquareFoot;
    case Display::AsHeld:
        break;
    }
    return shown;
}

} // namespace kelda::dialogs

// How the dialogs show a few held values in other units than the data file
// keeps them. An English project holds lengths in inches and pressures in psi,
// which is what the engine reads; an engineer thinks of a wall height or a
// water depth in feet and of a surcharge in pounds per square foot, so those
// fields show feet and psf and convert back on storing. SI and "other" units
// show the held value unchanged.
#pragma once

namespace kelda::dialogs {

inline constexpr double kInchesPerFoot = 12.0;
inline constexpr double kSquareInchesPerSquareFoot = 144.0;

enum class Display {
    AsHeld,       // shown as held
    Feet,         // held in inches, shown in feet (English)
    PoundsPerSqFt // held in psi, shown in psf (English)
};

// The value a field shows for a held value of the unit system `units`.
double ShownValue(double held, Display display, int units);
// The held value of a shown one; the inverse of ShownValue.
double HeldValue(double shown, Display display, int units);

} // namespace kelda::dialogs

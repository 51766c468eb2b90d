"""Unit systems and values that carry their unit.

Every value of a wall and of its results is in the units of its data file,
the units the engine computes in:

========  ======  ======  =======  =========  ==========  =======
system    length  force   moment   EI         line load   stress
========  ======  ======  =======  =========  ==========  =======
English   in      lb      lb-in    lb-in^2    lb/in       lb/in^2
SI        m       kN      kN-m     kN-m^2     kN/m        kN/m^2
other     L       F       F-L      F-L^2      F/L         F/L^2
========  ======  ======  =======  =========  ==========  =======

(The desktop program shows depths in feet and soil weights per cubic foot
for English walls; the file, the engine and this package use inches.)
"""

from enum import IntEnum

__all__ = ["Units", "Quantity", "unit_label"]


class Units(IntEnum):
    """The unit system of a wall, numbered as the data file stores it."""

    ENGLISH = 1  #: inches and pounds
    SI = 2  #: metres and kilonewtons
    OTHER = 3  #: the user's own force F and length L

    @classmethod
    def of(cls, value):
        """The unit system named by ``value``: a member, 1 to 3, or a name
        such as ``"SI"`` or ``"english"``."""
        return _enum_member(cls, value, "units")


_SYMBOLS = {
    Units.ENGLISH: {"F": "lb", "L": "in"},
    Units.SI: {"F": "kN", "L": "m"},
    Units.OTHER: {"F": "F", "L": "L"},
}


def unit_label(dimension, units):
    """The label of a dimension in a unit system: ``unit_label("F/L^2", 2)``
    is ``"kN/m^2"``. F stands for force and L for length; other text
    (``"deg"``, ``"rad"``, ``"%"``) is kept as it stands."""
    if not dimension:
        return ""
    symbols = _SYMBOLS[Units.of(units)]
    return "".join(symbols.get(c, c) for c in dimension)


class Quantity(float):
    """A float that knows its unit: ``wall.free_height`` is ``180.0 in``.

    It is a float in every other respect; arithmetic gives plain floats.
    """

    __slots__ = ("unit",)

    def __new__(cls, value, unit):
        q = float.__new__(cls, value)
        q.unit = unit
        return q

    def __repr__(self):
        return f"{float.__repr__(self)} {self.unit}"

    __str__ = __repr__

    def __reduce__(self):
        return (Quantity, (float(self), self.unit))


def _enum_member(cls, value, what):
    """A member of an IntEnum from a member, its number, or its name (case
    and blanks do not matter: ``"soft clay"`` names ``Soil.SOFT_CLAY``)."""
    if isinstance(value, cls):
        return value
    if isinstance(value, str):
        key = value.strip().upper().replace(" ", "_").replace("-", "_")
        if key in cls.__members__:
            return cls.__members__[key]
    elif isinstance(value, int) and not isinstance(value, bool):
        try:
            return cls(value)
        except ValueError:
            pass
    elif isinstance(value, float) and value.is_integer():
        return _enum_member(cls, int(value), what)
    names = ", ".join(m.name.lower().replace("_", " ") for m in cls)
    raise ValueError(f"{what} is one of {names} (or 1 to {len(cls)}), not {value!r}")

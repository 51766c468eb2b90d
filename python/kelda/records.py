"""The rows of a wall's tables as immutable records.

Each record lists its fields with their dimension (F force, L length, see
:mod:`kelda.units`); values read from a wall carry their unit
(:class:`~kelda.units.Quantity`). Records are changed by making new ones:
``section.with_(ei=5.4e9)``.
"""

import math
from enum import IntEnum
from numbers import Integral, Real

from .units import Quantity, _enum_member, unit_label

__all__ = [
    "Soil",
    "RestraintKind",
    "SurchargeKind",
    "EarthPressure",
    "Restraint",
    "Section",
    "Load",
    "Spring",
    "PyModifier",
    "DistributedLoad",
    "Surcharge",
    "SoilValues",
    "Layer",
    "PyCurveSet",
    "EICurve",
]


class Soil(IntEnum):
    """Soil types of the soil layers."""

    SOFT_CLAY = 1
    STIFF_CLAY_WITH_FREE_WATER = 2
    STIFF_CLAY_WITHOUT_FREE_WATER = 3
    SAND = 4
    SILT = 5  #: a c-phi soil
    STRONG_ROCK = 6
    WEAK_ROCK = 7


class RestraintKind(IntEnum):
    DEFLECTION = 1  #: the deflection is given at the node
    SLOPE = 2  #: the slope is given at the node


class SurchargeKind(IntEnum):
    POINT = 1  #: magnitude in F
    LINE = 2  #: magnitude in F/L
    STRIP = 3  #: magnitude in F/L^2


class EarthPressure(IntEnum):
    """The earth-pressure option of a wall."""

    NONE = 0
    USER = 1  #: the distributed loads given by the user
    TRIANGULAR = 2  #: generated from the soil layers
    TRAPEZOIDAL = 3  #: generated, for anchored walls (not with construction stages)


# Field kinds.
_INT = "int"
_BOOL = "bool"
_REAL = "real"


class _Field:
    __slots__ = ("name", "kind", "dimension", "enum", "optional")

    def __init__(self, name, kind, dimension="", enum=None, optional=False):
        self.name, self.kind, self.dimension, self.enum, self.optional = name, kind, dimension, enum, optional


def _real(value, name):
    if isinstance(value, bool) or not isinstance(value, Real):
        raise TypeError(f"{name} must be a number, not {value!r}")
    value = float(value)
    if not math.isfinite(value):
        raise ValueError(f"{name} must be a finite number, not {value!r}")
    return value


def _integer(value, name):
    if isinstance(value, bool):
        raise TypeError(f"{name} must be a whole number, not {value!r}")
    if isinstance(value, Integral):
        value = int(value)
    elif isinstance(value, Real) and float(value).is_integer():
        value = int(value)
    else:
        raise ValueError(f"{name} must be a whole number, not {value!r}")
    if not -(2**31) <= value < 2**31:
        raise ValueError(f"{name} must lie within the integer range, not {value}")
    return value


def _points(value, name, dimensions):
    """A curve's points as a tuple of pairs; a sequence of pairs or a NumPy
    array of two columns."""
    try:
        pairs = [tuple(p) for p in value]
    except TypeError:
        raise TypeError(f"{name} must be a sequence of pairs, not {value!r}") from None
    points = []
    for i, pair in enumerate(pairs):
        if len(pair) != 2:
            raise ValueError(f"{name}[{i}] must be a pair of numbers, not {pair!r}")
        points.append(tuple(_real(v, f"{name}[{i}]") for v in pair))
    return tuple(points)


class Record:
    """An immutable record: fields by name, compared by value."""

    __slots__ = ()
    _fields = ()

    def __init__(self, *args, **kwargs):
        if len(args) > len(self._fields):
            raise TypeError(f"{type(self).__name__} takes {len(self._fields)} values, not {len(args)}")
        values = dict(zip((f.name for f in self._fields), args))
        for key, value in kwargs.items():
            if key in values:
                raise TypeError(f"{type(self).__name__} got {key} twice")
            values[key] = value
        unknown = set(values) - {f.name for f in self._fields}
        if unknown:
            raise TypeError(f"{type(self).__name__} has no field {', '.join(sorted(unknown))}")
        for f in self._fields:
            if f.name not in values:
                if not f.optional:
                    raise TypeError(f"{type(self).__name__} needs {f.name}")
                values[f.name] = None
            object.__setattr__(self, f.name, self._check(f, values[f.name]))
        self._validate()

    def _check(self, f, value):
        if value is None:
            if f.optional:
                return None
            raise TypeError(f"{f.name} must be given")
        if f.enum is not None:
            return _enum_member(f.enum, value, f.name)
        if f.kind == _INT:
            return _integer(value, f.name)
        if f.kind == _BOOL:
            if isinstance(value, (bool, Integral)) or (isinstance(value, Real) and float(value) in (0.0, 1.0)):
                return bool(value)
            raise TypeError(f"{f.name} must be True or False, not {value!r}")
        if f.kind == _REAL:
            value_unit = getattr(value, "unit", None)
            checked = _real(value, f.name)
            return Quantity(checked, value_unit) if value_unit else checked
        return value

    def _validate(self):
        pass

    def __setattr__(self, name, value):
        raise AttributeError(f"{type(self).__name__} does not change: use with_({name}=...)")

    def with_(self, **changes):
        """A copy with the given fields changed."""
        values = self.as_dict()
        for key in changes:
            if key not in values:
                raise TypeError(f"{type(self).__name__} has no field {key}")
        values.update(changes)
        return type(self)(**values)

    def as_dict(self):
        return {f.name: getattr(self, f.name) for f in self._fields}

    def _values(self):
        return tuple(getattr(self, f.name) for f in self._fields)

    def __eq__(self, other):
        if type(other) is not type(self):
            return NotImplemented
        return self._values() == other._values()

    def __hash__(self):
        return hash((type(self).__name__, self._values()))

    def __repr__(self):
        inner = ", ".join(f"{f.name}={getattr(self, f.name)!r}" for f in self._fields if getattr(self, f.name) is not None)
        return f"{type(self).__name__}({inner})"

    def __reduce__(self):
        return (_rebuild, (type(self), self.as_dict()))

    @classmethod
    def dimension_of(cls, field):
        """The dimension of a field (``"F-L^2"``); ``""`` for pure numbers."""
        for f in cls._fields:
            if f.name == field:
                return f.dimension
        raise AttributeError(f"{cls.__name__} has no field {field}")

    @classmethod
    def coerce(cls, value):
        """A record from a record, a mapping of fields or a sequence of values."""
        if isinstance(value, cls):
            return value
        if isinstance(value, dict):
            return cls(**value)
        if isinstance(value, (tuple, list)):
            return cls(*value)
        raise TypeError(f"a {cls.__name__} is needed, not {value!r}")


def _rebuild(cls, values):
    return cls(**values)


def _record(name, fields, doc, base=Record):
    cls = type(name, (base,), {"__slots__": tuple(f.name for f in fields), "_fields": tuple(fields), "__doc__": doc})
    cls.__module__ = __name__
    return cls


Restraint = _record(
    "Restraint",
    [
        _Field("kind", _INT, enum=RestraintKind),
        _Field("node", _INT),
        _Field("deflection", _REAL, "L"),
        _Field("slope", _REAL, "rad"),
    ],
    "A deflection or a slope given at a node (station) of the wall.",
)

Section = _record(
    "Section",
    [
        _Field("from_node", _INT),
        _Field("to_node", _INT),
        _Field("interpolate", _BOOL),
        _Field("ei", _REAL, "F-L^2"),
    ],
    "A row of the wall stiffness: the flexural rigidity EI from one node to\n"
    "another, constant or interpolated linearly to the end node of the next row.",
)

Load = _record(
    "Load",
    [
        _Field("from_node", _INT),
        _Field("to_node", _INT),
        _Field("interpolate", _BOOL),
        _Field("lateral", _REAL, "F"),
        _Field("moment", _REAL, "F-L"),
        _Field("axial", _REAL, "F"),
    ],
    "Concentrated loads applied at the nodes from one node to another.",
)

Spring = _record(
    "Spring",
    [
        _Field("from_node", _INT),
        _Field("to_node", _INT),
        _Field("interpolate", _BOOL),
        _Field("lateral", _REAL, "F/L"),
        _Field("rotational", _REAL, "F-L/rad"),
    ],
    "Lateral springs (a tie-back, a strut) and rotational restraints at nodes.",
)

PyModifier = _record(
    "PyModifier",
    [_Field("depth", _REAL, "L"), _Field("p_multiplier", _REAL), _Field("y_multiplier", _REAL)],
    "p-y modification factors at a depth.",
)

DistributedLoad = _record(
    "DistributedLoad",
    [_Field("depth", _REAL, "L"), _Field("load", _REAL, "F/L")],
    "A point of the user-specified distributed load (earth pressure as a line load).",
)


class _Surcharge(Record):
    __slots__ = ()

    @property
    def magnitude_dimension(self):
        """The dimension of the magnitude, which depends on the kind."""
        return {SurchargeKind.POINT: "F", SurchargeKind.LINE: "F/L", SurchargeKind.STRIP: "F/L^2"}[self.kind]


Surcharge = _record(
    "Surcharge",
    [
        _Field("kind", _INT, enum=SurchargeKind),
        _Field("magnitude", _REAL, "F|F/L|F/L^2"),
        _Field("distance", _REAL, "L"),
        _Field("width", _REAL, "L"),
    ],
    "A point, line or strip load on the backfill at a distance from the wall.",
    base=_Surcharge,
)

# The soil values each soil type takes, in the order of the program's soil
# parameter tables.
_SOIL_VALUES = {
    Soil.SOFT_CLAY: ("unit_weight", "cohesion", "e50", "k"),
    Soil.STIFF_CLAY_WITH_FREE_WATER: ("unit_weight", "cohesion", "e50", "k"),
    Soil.STIFF_CLAY_WITHOUT_FREE_WATER: ("unit_weight", "cohesion", "e50", "k"),
    Soil.SAND: ("unit_weight", "friction_angle", "k"),
    Soil.SILT: ("unit_weight", "friction_angle", "cohesion", "e50", "k"),
    Soil.STRONG_ROCK: ("unit_weight", "uniaxial_strength"),
    Soil.WEAK_ROCK: ("unit_weight", "uniaxial_strength", "krm", "modulus", "rqd"),
}

SoilValues = _record(
    "SoilValues",
    [
        _Field("unit_weight", _REAL, "F/L^3", optional=True),
        _Field("cohesion", _REAL, "F/L^2", optional=True),
        _Field("friction_angle", _REAL, "deg", optional=True),
        _Field("e50", _REAL, optional=True),
        _Field("k", _REAL, "F/L^3", optional=True),
        _Field("uniaxial_strength", _REAL, "F/L^2", optional=True),
        _Field("krm", _REAL, optional=True),
        _Field("modulus", _REAL, "F/L^2", optional=True),
        _Field("rqd", _REAL, "%", optional=True),
    ],
    "The soil values at the top or the bottom of a layer. Each soil type takes\n"
    "some of them (Layer.values_of); the others are None. e50 is the strain\n"
    "at half the strength of the clay criteria, k the modulus of subgrade\n"
    "reaction, krm the strain constant of weak rock, rqd the rock quality\n"
    "designation in percent.",
)


class _Layer(Record):
    __slots__ = ()

    @staticmethod
    def values_of(soil):
        """The names of the soil values a soil type takes."""
        return _SOIL_VALUES[_enum_member(Soil, soil, "soil")]

    def _validate(self):
        needed = _SOIL_VALUES[self.soil]
        for side in ("top", "bottom"):
            values = getattr(self, side)
            extra = [n for n in SoilValues._fields if n.name not in needed and getattr(values, n.name) is not None]
            if extra:
                # A changed soil type keeps the values the new type shares.
                object.__setattr__(self, side, values.with_(**{f.name: None for f in extra}))

    def _check(self, f, value):
        if f.name in ("top", "bottom"):
            return SoilValues.coerce(value)
        return super()._check(f, value)

    def with_(self, **changes):
        """A copy with fields changed; a soil value (``friction_angle=32``)
        changes the top and the bottom of the layer alike."""
        shared = {k: changes.pop(k) for k in list(changes) if k in _SOIL_VALUE_NAMES}
        layer = super().with_(**changes) if changes else self
        if shared:
            layer = Record.with_(layer, top=layer.top.with_(**shared), bottom=layer.bottom.with_(**shared))
        return layer

    def __getattr__(self, name):
        # A soil value of the whole layer: the value when the top and the
        # bottom agree.
        if name in _SOIL_VALUE_NAMES:
            top, bottom = getattr(self.top, name), getattr(self.bottom, name)
            if top != bottom:
                raise ValueError(
                    f"the {name} of this layer differs between its top ({top!r}) and its bottom ({bottom!r}): "
                    f"read layer.top.{name} or layer.bottom.{name}"
                )
            return top
        raise AttributeError(f"Layer has no field {name}")

    def missing(self):
        """The soil values the layer's soil type needs and does not have."""
        needed = _SOIL_VALUES[self.soil]
        return [
            f"{side}.{name}" for side in ("top", "bottom") for name in needed if getattr(getattr(self, side), name) is None
        ]


_SOIL_VALUE_NAMES = frozenset(f.name for f in SoilValues._fields)

Layer = _record(
    "Layer",
    [
        _Field("soil", _INT, enum=Soil),
        _Field("depth", _REAL, "L"),
        _Field("top", None),
        _Field("bottom", None),
    ],
    "A soil layer: its soil type, the depth of its bottom below the top of the\n"
    "wall, and the soil values at its top and its bottom.",
    base=_Layer,
)


class _Curve(Record):
    __slots__ = ()
    _point_dimensions = ("", "")

    def _check(self, f, value):
        if f.name == "points":
            return _points(value, "points", self._point_dimensions)
        return super()._check(f, value)


class _PyCurveSet(_Curve):
    __slots__ = ()
    _point_dimensions = ("L", "F/L")


class _EICurve(_Curve):
    __slots__ = ()
    _point_dimensions = ("F-L", "F-L^2")


PyCurveSet = _record(
    "PyCurveSet",
    [
        _Field("node", _INT),
        _Field("points", None),
        _Field("p_multiplier", _REAL),
        _Field("y_multiplier", _REAL),
    ],
    "An external p-y curve at a node: points (y, p), deflection y in L and\n"
    "soil resistance p in F/L, with multipliers for p and y.",
    base=_PyCurveSet,
)

EICurve = _record(
    "EICurve",
    [_Field("from_node", _INT), _Field("to_node", _INT), _Field("points", None)],
    "A nonlinear moment against EI curve for the nodes from one node to another:\n"
    "points (moment in F-L, EI in F-L^2).",
    base=_EICurve,
)


# ---------------------------------------------------------------------------
# Records and the flat rows of the compiled module, in file units.


def _labelled(value, dimension, units):
    return Quantity(value, unit_label(dimension, units)) if dimension else value


def _plain_from_row(cls, row, units):
    values = []
    for f, v in zip(cls._fields, row):
        if f.kind == _REAL:
            values.append(_labelled(v, f.dimension, units))
        elif f.kind == _BOOL:
            values.append(v == 2.0)  # mode 2: interpolate to the end node of the next row
        else:
            values.append(int(v))
    return cls(*values)


def _plain_to_row(record):
    row = []
    for f in record._fields:
        v = getattr(record, f.name)
        row.append(2.0 if v else 1.0) if f.kind == _BOOL else row.append(float(v))
    return row


def from_row(cls, row, units):
    """The record of one row of the compiled module's table."""
    if cls is Layer:
        soil = Soil(int(row[0]))
        names = _SOIL_VALUES[soil]
        n = len(names)
        sides = []
        for values in (row[2 : 2 + n], row[2 + n : 2 + 2 * n]):
            sides.append(
                SoilValues(**{k: _labelled(v, SoilValues.dimension_of(k), units) for k, v in zip(names, values)})
            )
        return Layer(soil, _labelled(row[1], "L", units), *sides)
    if cls is PyCurveSet:
        points = tuple(zip(row[3::2], row[4::2]))
        return PyCurveSet(int(row[0]), points, row[1], row[2])
    if cls is EICurve:
        return EICurve(int(row[0]), int(row[1]), tuple(zip(row[2::2], row[3::2])))
    if cls is Surcharge:
        record = _plain_from_row(cls, row, units)
        return record.with_(magnitude=_labelled(row[1], record.magnitude_dimension, units))
    return _plain_from_row(cls, row, units)


def to_row(record):
    """The compiled module's row of a record; ValueError for a layer that
    lacks soil values its soil type needs."""
    if isinstance(record, Layer):
        missing = record.missing()
        if missing:
            soil = record.soil.name.lower().replace("_", " ")
            raise ValueError(f"a layer of {soil} needs {', '.join(missing)}")
        names = _SOIL_VALUES[record.soil]
        return [float(record.soil), float(record.depth)] + [
            float(getattr(side, n)) for side in (record.top, record.bottom) for n in names
        ]
    if isinstance(record, PyCurveSet):
        return [float(record.node), float(record.p_multiplier), float(record.y_multiplier)] + [
            v for p in record.points for v in p
        ]
    if isinstance(record, EICurve):
        return [float(record.from_node), float(record.to_node)] + [v for p in record.points for v in p]
    return _plain_to_row(record)

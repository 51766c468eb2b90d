"""A wall: the data of one wall data file, as values with their units."""

import os

from . import _kelda
from .errors import InputError, StageValueError
from .records import (
    DistributedLoad,
    EarthPressure,
    EICurve,
    Layer,
    Load,
    PyCurveSet,
    PyModifier,
    Restraint,
    Section,
    Spring,
    Surcharge,
    _integer,
    _real,
    from_row,
)
from .units import Quantity, Units, _enum_member, unit_label

__all__ = ["Wall"]

_FORMATS = {"2013": 1, "3.0": 2, "2.0": 3}
_MAX_TITLE = 80


def _format_number(path, format):
    if format is None:
        return 2 if os.fsdecode(path).lower().endswith(".kld") else 1
    key = str(format)
    if key not in _FORMATS:
        raise ValueError(f"the data format is one of 2013, 3.0 and 2.0, not {format!r}")
    return _FORMATS[key]


class _Attribute:
    """A value of a wall, read from its data and never set: walls change
    through ``wall.with_``."""

    def __set_name__(self, owner, name):
        self.name = name

    def __get__(self, wall, owner=None):
        if wall is None:
            return self
        return wall._value(self)

    def __set__(self, wall, value):
        raise AttributeError(f"a wall does not change: use wall.with_({self.name}=...)")


class _Scalar(_Attribute):
    """A single value of a wall."""

    def __init__(self, kind, dimension="", doc=""):
        self.kind = kind
        self.dimension = dimension
        self.__doc__ = doc

    def from_raw(self, raw, units):
        if self.kind is int:
            return int(raw)
        if self.kind is bool:
            return raw != 0.0
        if self.kind in (Units, EarthPressure):
            return self.kind(int(raw))
        return Quantity(raw, unit_label(self.dimension, units)) if self.dimension else raw

    def coerce(self, value, units):
        if self.kind is int:
            return _integer(value, self.name)
        if self.kind is bool:
            if isinstance(value, bool) or value in (0, 1):
                return bool(value)
            raise TypeError(f"{self.name} must be True or False, not {value!r}")
        if self.kind is Units:
            return Units.of(value)
        if self.kind is EarthPressure:
            return _enum_member(EarthPressure, value, self.name)
        number = _real(value, self.name)
        unit = getattr(value, "unit", None)
        if unit is not None and units is not None and unit != unit_label(self.dimension, units):
            raise ValueError(f"{self.name} is in {unit_label(self.dimension, units)}, not {unit}")
        return number


class _Table(_Attribute):
    """A table of a wall as a tuple of records."""

    def __init__(self, record, doc=""):
        self.record = record
        self.__doc__ = doc


class Wall:
    """The data of one wall data file (``.kl4d``): a single problem, a
    short-term and a long-term problem, or up to five construction stages.

    Read one with :meth:`read` or :meth:`from_text`; its values are
    attributes in the units of its file (see :mod:`kelda.units`), its tables
    tuples of records (see :mod:`kelda.records`). A wall never changes:
    :meth:`with_` makes a changed copy, and :meth:`write` writes the file
    the desktop program writes for it. A staged wall gives each stage as a
    wall of its own in :attr:`stages`; an attribute of the whole staged wall
    is the stages' common value (:class:`~kelda.errors.StageValueError` when
    they differ).
    """

    __slots__ = ("_project", "_name", "_cache")

    def __init__(self, *args, **kwargs):
        raise TypeError("a wall is read: Wall.read(path) or Wall.from_text(text)")

    # ---- making walls

    @classmethod
    def read(cls, path, format=None):
        """Reads a wall data file. ``format`` is ``"2013"`` (the current
        format), ``"3.0"`` or ``"2.0"``; by default ``"3.0"`` for a ``.kld``
        file and ``"2013"`` otherwise. Raises :class:`InputError` with the
        reader's message when the file cannot be read as a wall."""
        with open(path, "rb") as f:
            data = f.read()
        name = os.path.splitext(os.path.basename(os.fsdecode(path)))[0]
        return cls._parse(data, _format_number(path, format), name)

    @classmethod
    def from_text(cls, text, format="2013", name=None):
        """A wall from the text (str or bytes) of a wall data file."""
        if isinstance(text, str):
            data = text.encode("utf-8", "surrogateescape")
        elif isinstance(text, (bytes, bytearray, memoryview)):
            data = bytes(text)
        else:
            raise TypeError(f"the text of a data file is needed, not {type(text).__name__}")
        return cls._parse(data, _format_number("", format), name)

    @classmethod
    def _parse(cls, data, format_number, name):
        try:
            project = _kelda.read_project(data, format_number)
        except _kelda.ReadError as e:
            raise InputError.from_reader(str(e)) from None
        return cls._make(project, name)

    @classmethod
    def _make(cls, project, name):
        wall = object.__new__(cls)
        wall._project = project
        wall._name = name
        wall._cache = {}
        return wall

    # ---- the file

    @property
    def data(self):
        """The bytes of the data file the desktop program writes for this wall."""
        return self._project.text

    @property
    def text(self):
        """The data file as text (CR LF line ends)."""
        return self._project.text.decode("utf-8", "surrogateescape")

    @property
    def name(self):
        """The name of the file the wall was read from, without its folder and
        extension; None for a wall made from text."""
        return self._name

    def write(self, path):
        """Writes the data file, byte for byte as the desktop program writes
        it. The file is replaced whole or not at all: the data go to a
        temporary file beside it, which is then renamed over it."""
        _kelda.write_file(os.fsencode(path), self._project.text)

    # ---- values

    title = property(
        lambda self: self._project.title.decode("utf-8", "surrogateescape"),
        doc="The project title (at most 80 characters).",
    )
    units = _Scalar(Units, doc="The unit system of the file and of every value.")
    increments = _Scalar(int, doc="The number of increments NINC: stations 0 (the top) to NINC (the tip).")
    increment_length = _Scalar(float, "L", "The length h of an increment; station n lies at depth n·h.")
    max_deflection = _Scalar(float, "L", "The largest deflection the iteration allows.")
    tolerance = _Scalar(float, "L", "The deflection closure tolerance of the iteration.")
    free_height = _Scalar(float, "L", "The free height H of the wall: the depth of the excavation.")
    active_width = _Scalar(float, "L", "The width Wa for the active earth pressure.")
    py_width = _Scalar(float, "L", "The width Wp for the p-y soil resistance.")
    water_depth_backfill = _Scalar(float, "L", "The depth of the water table on the backfill side.")
    water_depth_excavation = _Scalar(float, "L", "The depth of the water table on the excavation side.")
    pressure_factor = _Scalar(float, "", "The modification factor of the active earth pressure.")
    backfill_slope = _Scalar(float, "deg", "The slope of the backfill.")
    uniform_surcharge = _Scalar(float, "F/L^2", "The uniform load on the backfill.")
    surcharge_distance = _Scalar(float, "L", "The distance of the single surcharges of the surcharge line.")
    point_surcharge = _Scalar(float, "F", "The single point load of the surcharge line.")
    line_surcharge = _Scalar(float, "F/L", "The single line load of the surcharge line.")
    strip_surcharge = _Scalar(float, "F/L^2", "The single strip load of the surcharge line.")
    strip_width = _Scalar(float, "L", "The width of the single strip load.")
    extra_option = _Scalar(int, doc="The option integer of the wall configuration line, kept as read.")
    earth_pressure = _Scalar(EarthPressure, doc="How the earth pressure is given.")
    generate_py = _Scalar(bool, doc="Whether p-y curves are generated from the soil layers.")
    long_term = _Scalar(bool, doc="Whether a long-term analysis follows the short-term one.")

    restraints = _Table(Restraint, "Deflections and slopes given at nodes.")
    sections = _Table(Section, "The wall stiffness, top down.")
    loads = _Table(Load, "Concentrated loads at nodes.")
    springs = _Table(Spring, "Lateral springs (tie-backs, struts) and rotational restraints.")
    py_modifiers = _Table(PyModifier, "p-y modification factors by depth.")
    distributed_loads = _Table(DistributedLoad, "The user-specified earth pressure (earth_pressure USER).")
    long_term_distributed_loads = _Table(DistributedLoad, "The user-specified earth pressure of the long term.")
    surcharges = _Table(Surcharge, "Point, line and strip loads on the backfill.")
    layers = _Table(Layer, "The soil layers, top down.")
    long_term_layers = _Table(Layer, "The soil layers of the long-term analysis.")
    py_curves = _Table(PyCurveSet, "External p-y curves at nodes.")
    ei_curves = _Table(EICurve, "Nonlinear moment against EI curves.")

    @property
    def stage_count(self):
        """The number of construction stages; 1 for a wall without stages."""
        return self._project.stage_count

    @property
    def stages(self):
        """The construction stages, each a wall of its own (as it would be
        analysed alone); empty for a wall without stages."""
        if "stages" not in self._cache:
            count = self._project.stage_count
            stages = tuple(Wall._make(self._project.stage(k), self._name) for k in range(count)) if count > 1 else ()
            self._cache["stages"] = stages
        return self._cache["stages"]

    def unit_of(self, name):
        """The unit of a value: ``wall.unit_of("free_height")`` is ``"m"``
        for an SI wall."""
        d = type(self).__dict__.get(name)
        if not isinstance(d, _Scalar):
            raise AttributeError(f"a wall has no single value {name}")
        return unit_label(d.dimension, self.units)

    def _block_value(self, d, block):
        key = (d.name, block)
        if key not in self._cache:
            p = self._project
            if isinstance(d, _Table):
                units = p.units(block)
                value = tuple(from_row(d.record, row, units) for row in p.table(block, d.name))
            else:
                value = d.from_raw(p.scalar(block, d.name), p.units(block))
            self._cache[key] = value
        return self._cache[key]

    def _value(self, d):
        values = [self._block_value(d, b) for b in range(self._project.stage_count)]
        if any(v != values[0] for v in values[1:]):
            raise StageValueError(
                f"{d.name} differs between the construction stages: read it from wall.stages[k].{d.name}"
            )
        return values[0]

    # ---- changes

    def with_(self, **changes):
        """A copy of the wall with values changed, written and read back as
        the desktop program would.

        Names are the attributes (``free_height=4.5``), a table whole
        (``springs=[...]``), or a part of one as ``"layers[1].friction_angle"``
        or ``layers__1__friction_angle``; a soil value of a layer changes its
        top and bottom alike (``layer.top.k`` one side). On a staged wall a
        name changes every stage; ``"stages[2].free_height"`` one stage, and
        ``stages=[...]`` gives the walls of the stages. New values are in the
        wall's units; ``units=`` converts the wall as the desktop program
        does, and values given with it are in the new units. Changing the
        division (``increments``, ``increment_length``) keeps node-numbered
        inputs (restraints, sections, loads, springs, curves) at their depths.
        """
        if not changes:
            return self
        from ._changes import apply_changes

        return apply_changes(self, changes)

    def run(self, report=False, **options):
        """Analyses the wall: the same as ``kelda.run(wall, report)``."""
        from .analysis import run

        return run(self, report, **options)

    # ---- Python protocols

    def __eq__(self, other):
        if not isinstance(other, Wall):
            return NotImplemented
        return self._project.text == other._project.text

    def __hash__(self):
        return hash(self._project.text)

    def __reduce__(self):
        return (_wall_from_data, (self._project.text, self._name))

    def __repr__(self):
        kind = (
            f"{self.stage_count} construction stages"
            if self.stage_count > 1
            else "short and long term"
            if self.long_term
            else "one problem"
        )
        units = {Units.ENGLISH: "English", Units.SI: "SI", Units.OTHER: "other"}[self._block_value(Wall.units, 0)]
        return f"<Wall {self.title!r}: {units} units, {kind}>"


def _wall_from_data(data, name):
    return Wall._make(_kelda.read_project(data, 1), name)

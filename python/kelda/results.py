"""The results of an analysis: one problem per stage or term, with the
station results as NumPy arrays in the units of the data file."""

import math
import os

from .errors import InputError
from .units import Quantity, Units, unit_label

__all__ = ["Result", "Problem", "Summary", "EarthPressureTable", "PyCurve", "envelope"]

# The dimensions of the station results (F force, L length).
_STATION_DIMENSIONS = {
    "station": "",
    "depth": "L",
    "deflection": "L",
    "slope": "rad",
    "moment": "F-L",
    "shear": "F",
    "reaction": "F",
    "ei": "F-L^2",
}

_SUMMARY_DIMENSIONS = {
    "top_deflection": "L",
    "max_deflection": "L",
    "max_deflection_depth": "L",
    "max_moment": "F-L",
    "max_moment_depth": "L",
    "max_shear": "F",
    "max_shear_depth": "L",
}


def envelope(summaries):
    """The summary values of several problems: each the value of largest
    magnitude (the first on a tie) with its depth; NaN for none."""
    values = [math.nan] * len(_SUMMARY_DIMENSIONS)
    for s in summaries:
        for value_at, depth_at in ((0, None), (1, 2), (3, 4), (5, 6)):
            if math.isnan(values[value_at]) or abs(s[value_at]) > abs(values[value_at]):
                values[value_at] = s[value_at]
                if depth_at is not None:
                    values[depth_at] = s[depth_at]
    return values


class Summary:
    """The values a study keeps of an analysis: the deflection at the top of
    the wall, and the largest deflection, moment and shear (by magnitude,
    with their signs) with the depths where they occur. NaN where there are
    no results."""

    __slots__ = ("ending", "iterations", *_SUMMARY_DIMENSIONS)
    fields = tuple(_SUMMARY_DIMENSIONS)

    def __init__(self, ending, iterations, values, units):
        self.ending = ending
        self.iterations = iterations
        for name, value in zip(self.fields, values):
            label = unit_label(_SUMMARY_DIMENSIONS[name], units) if units else ""
            setattr(self, name, Quantity(value, label) if label else float(value))

    def as_dict(self):
        """The values as plain floats, with the ending and the iterations."""
        d = {"ending": self.ending, "iterations": self.iterations}
        d.update((name, float(getattr(self, name))) for name in self.fields)
        return d

    def __repr__(self):
        values = ", ".join(f"{n}={getattr(self, n)!r}" for n in self.fields)
        return f"Summary(ending={self.ending!r}, iterations={self.iterations}, {values})"


class EarthPressureTable(tuple):
    """The earth-pressure points the report shows, as line loads per unit
    length of wall (F/L): depth, total pressure, the pressure without the
    surcharge part, and the surcharge part."""

    __slots__ = ()
    _names = ("depth", "total", "without_surcharge", "surcharge")

    def __new__(cls, depth, total, without_surcharge, surcharge):
        return tuple.__new__(cls, (depth, total, without_surcharge, surcharge))

    depth = property(lambda self: self[0])
    total = property(lambda self: self[1])
    without_surcharge = property(lambda self: self[2])
    surcharge = property(lambda self: self[3])

    def __repr__(self):
        return f"EarthPressureTable({len(self[0])} points)"


class PyCurve:
    """The p-y curve a station was supported by in the last iteration, after
    the multipliers, the chaining of curves down the wall and the
    interpolation between them: soil resistance p (F/L) against deflection
    y (L)."""

    __slots__ = ("station", "depth", "y", "p")

    def __init__(self, station, depth, y, p):
        self.station, self.depth, self.y, self.p = station, depth, y, p

    def __repr__(self):
        return f"PyCurve(station={self.station}, depth={self.depth!r}, {len(self.y)} points)"


class Problem:
    """One analysed problem: a single problem ("Results"), a "Short-Term" or
    "Long-Term" problem, or a construction stage ("Stage 2").

    ``ending`` is ``"completed"``, ``"warning"`` (``warnings`` and
    ``message`` say which) or ``"error"`` (``message`` holds the engine's
    text; there are no station results). The station results are read-only
    NumPy arrays over stations 0 (the top) to NINC (the tip).
    """

    __slots__ = ("_output", "_index", "_info", "_arrays", "_py_curves")

    def __init__(self, output, index):
        self._output = output
        self._index = index
        self._info = output.problem(index)
        self._arrays = {}
        self._py_curves = None

    name = property(lambda self: self._info["name"])
    number = property(lambda self: self._info["number"], doc="The problem's number in the run, from 1.")
    ending = property(lambda self: self._info["ending"])
    message = property(lambda self: self._info["message"])
    warnings = property(lambda self: tuple(self._info["warnings"]))
    iterations = property(lambda self: self._info["iterations"])
    stop_code = property(lambda self: self._info["stop_code"], doc="The stop code of a soil routine's stop.")

    @property
    def units(self):
        units = self._info["units"]
        return Units(units) if units in (1, 2, 3) else None

    def unit_of(self, name):
        """The unit of a result: ``problem.unit_of("moment")`` is ``"kN-m"``."""
        dimension = _STATION_DIMENSIONS.get(name, _SUMMARY_DIMENSIONS.get(name))
        if dimension is None:
            raise KeyError(name)
        return unit_label(dimension, self.units) if self.units else ""

    def _array(self, name):
        if name not in self._arrays:
            self._arrays[name] = self._output.array(self._index, name)
        return self._arrays[name]

    station = property(lambda self: self._array("station"), doc="Station numbers.")
    depth = property(lambda self: self._array("depth"), doc="Depth below the top of the wall (L).")
    deflection = property(lambda self: self._array("deflection"), doc="Deflection (L).")
    slope = property(lambda self: self._array("slope"), doc="Slope (rad).")
    moment = property(lambda self: self._array("moment"), doc="Bending moment (F-L).")
    shear = property(lambda self: self._array("shear"), doc="Shear (F).")
    reaction = property(lambda self: self._array("reaction"), doc="Net soil reaction per station (F).")
    ei = property(lambda self: self._array("ei"), doc="Flexural rigidity EI used (F-L^2).")

    @property
    def earth_pressure(self):
        return EarthPressureTable(
            *(self._array(n) for n in ("pressure_depth", "pressure_total", "pressure_without_surcharge", "pressure_surcharge"))
        )

    @property
    def py_curves(self):
        """The p-y curve each station with soil support used, top down."""
        if not self._output.py_curves:
            raise ValueError("the run did not gather the p-y curves: run it with py_curves=True")
        if self._py_curves is None:
            station, depth, start, y, p = self._output.curves(self._index)
            self._py_curves = tuple(
                PyCurve(int(station[k]), float(depth[k]), y[start[k] : start[k + 1]], p[start[k] : start[k + 1]])
                for k in range(len(station))
            )
        return self._py_curves

    def summary(self):
        return Summary(self.ending, self.iterations, self._info["summary"], self.units)

    def __repr__(self):
        return f"<Problem {self.name!r}: {self.ending}, {len(self.depth)} stations>"


class Result:
    """The outcome of analysing one wall.

    ``problems`` holds one :class:`Problem` per problem analysed, and the
    problem the run ended in when it ended in an error. ``ending`` is the
    worst of theirs. A run of :func:`kelda.run_many` whose data the engine
    refused has ``ending == "error"`` and the :class:`InputError` in
    ``error``. ``report``, ``plot_data`` and ``notes`` hold the texts of the
    three output files when the run kept them (``report=True``).
    """

    __slots__ = ("_output", "name", "error", "_problems")

    def __init__(self, output, name=None, error=None):
        self._output = output
        self.name = name
        self.error = error
        self._problems = None

    @property
    def problems(self):
        if self._problems is None:
            self._problems = tuple(Problem(self._output, i) for i in range(self._output.problem_count))
        return self._problems

    ending = property(lambda self: self._output.ending, doc='"completed", "warning" or "error".')
    message = property(lambda self: self._output.message, doc="The engine's text of an error that ended the run.")

    def _text(self, data):
        return data.decode("utf-8", "replace") if data else None

    report = property(lambda self: self._text(self._output.report), doc="The report (.kl4o) with report=True.")
    plot_data = property(lambda self: self._text(self._output.plot), doc="The plot data (.kl4p) with report=True.")
    notes = property(lambda self: self._text(self._output.notes), doc="The processor-run notes (.kl4r) with report=True.")

    def __getitem__(self, key):
        """A problem by its position or by its name (``result["Stage 2"]``)."""
        if isinstance(key, str):
            for p in self.problems:
                if p.name == key:
                    return p
            raise KeyError(key)
        return self.problems[key]

    def __iter__(self):
        return iter(self.problems)

    def __len__(self):
        return len(self.problems)

    def summary(self):
        """The :class:`Summary` of the run: for one problem its own; for
        several the envelope, each value the one of largest magnitude over
        the problems (the first on a tie) with its depth."""
        problems = [p for p in self.problems if p.ending != "error"]
        units = problems[0].units if problems else (self.problems[0].units if self.problems else None)
        values = envelope(p._info["summary"] for p in problems)
        iterations = max((p.iterations for p in self.problems), default=0)
        return Summary(self.ending, iterations, values, units)

    def to_pandas(self):
        """The station results of every problem as one DataFrame indexed by
        problem name and station (pandas needed)."""
        try:
            import pandas as pd
        except ImportError:
            raise ImportError("Result.to_pandas needs pandas (Debian: python3-pandas)") from None
        frames = []
        for p in self.problems:
            if p.ending == "error":
                continue
            columns = {name: p._array(name) for name in _STATION_DIMENSIONS}
            frame = pd.DataFrame(columns)
            frame.insert(0, "problem", p.name)
            frames.append(frame)
        columns = ["problem", *_STATION_DIMENSIONS]
        frame = pd.concat(frames, ignore_index=True) if frames else pd.DataFrame(columns=columns)
        frame = frame.set_index(["problem", "station"])
        units = next((p.units for p in self.problems if p.units), None)
        frame.attrs["units"] = {n: unit_label(d, units) if units else "" for n, d in _STATION_DIMENSIONS.items()}
        return frame

    def write_files(self, path):
        """Writes the report, plot data and notes of a run made with
        ``report=True`` beside ``path`` (a data file name or a stem):
        PATH.kl4o, PATH.kl4p and PATH.kl4r."""
        from . import _kelda

        if not self._output.report:
            raise ValueError("the run kept no report: run it with report=True")
        stem = os.path.splitext(os.fsdecode(path))[0] if os.fsdecode(path).lower().endswith(".kl4d") else os.fsdecode(path)
        for extension, data in ((".kl4o", self._output.report), (".kl4p", self._output.plot), (".kl4r", self._output.notes)):
            _kelda.write_file(os.fsencode(stem + extension), data)

    def __reduce__(self):
        return (Result, (self._output, self.name, self.error))

    def __repr__(self):
        names = ", ".join(f"{p.name}: {p.ending}" for p in self.problems)
        return f"<Result {self.name or ''} {self.ending} ({names})>".replace("<Result  ", "<Result ")


def result_of(output, name=None):
    """The Result of an output of the compiled module; an output whose data
    the engine refused carries its InputError."""
    error = InputError.from_engine(output.message) if output.input_error else None
    return Result(output, name, error)

"""Wall.with_: names of values, their checks, and the changes handed to the
compiled module per block (one block per construction stage)."""

import functools
import re

from . import _kelda
from .errors import DivisionWarning, InputError
from .records import EarthPressure, Record
from .wall import Wall, _Scalar, _Table, _MAX_TITLE

# Tables whose rows the desktop program keeps in a plain table window with
# a minimum and a maximum row count, and the two curve tables, of which only
# the maximum binds (a file may hold a single curve set).
_CHART_TABLES = ("py_curves", "ei_curves")
# The tables that only a generated soil section (earth pressure or p-y
# curves generated from the soil) writes.
_SOIL_TABLES = ("layers", "surcharges")


def _descriptors():
    values = {}
    for name, d in vars(Wall).items():
        if isinstance(d, (_Scalar, _Table)):
            values[name] = d
    return values


_VALUES = _descriptors()


@functools.lru_cache(maxsize=1024)
def parse_name(key):
    """The steps of a name: ``"stages[1].layers[0].k"`` and
    ``stages__1__layers__0__k`` both give ``("stages", 1, "layers", 0, "k")``."""
    if "__" in key and "[" not in key and "." not in key:
        parts = key.split("__")
    else:
        parts = []
        for piece in key.split("."):
            found = re.fullmatch(r"([A-Za-z_]\w*)((?:\[-?\d+\])*)", piece)
            if not found:
                raise ValueError(f"{key!r} does not name a value of a wall")
            parts.append(found.group(1))
            parts.extend(re.findall(r"-?\d+", found.group(2)))
    if any(p == "" for p in parts):
        raise ValueError(f"{key!r} does not name a value of a wall")
    return tuple(int(p) if re.fullmatch(r"-?\d+", p) else p for p in parts)


def _replace(value, steps, new, record=None):
    """``value`` with the part that ``steps`` names replaced by ``new``."""
    step = steps[0]
    if isinstance(step, int):
        items = list(value)
        if not -len(items) <= step < len(items):
            raise IndexError(f"there is no row {step}: the table has {len(items)}")
        if len(steps) == 1:
            items[step] = record.coerce(new) if record is not None else new
        else:
            items[step] = _replace(items[step], steps[1:], new)
        return tuple(items)
    if not isinstance(value, Record):
        raise ValueError(f"{step} is not a part of {value!r}")
    if len(steps) == 1:
        return value.with_(**{step: new})
    return value.with_(**{step: _replace(getattr(value, step), steps[1:], new)})


class _Block:
    """The changes to one block of a wall."""

    def __init__(self, wall, block, staged):
        self.wall = wall
        self.block = block
        self.staged = staged
        self.title = None
        self.scalars = {}
        self.tables = {}

    def current(self, name):
        if name in self.scalars:
            return self.scalars[name]
        if name in self.tables:
            return self.tables[name]
        return self.wall._block_value(_VALUES[name], self.block)

    def set(self, steps, new):
        root, rest = steps[0], steps[1:]
        if root == "title":
            if rest:
                raise ValueError("the title has no parts")
            self.title = _title(new)
            return
        d = _VALUES.get(root)
        if d is None:
            raise ValueError(f"a wall has no value {root}")
        if isinstance(d, _Scalar):
            if rest:
                raise ValueError(f"{root} has no parts")
            units = None if "units" in self.scalars else self.wall._project.units(self.block)
            value = d.coerce(new, units)
            if root == "increments" and value < 1:
                raise ValueError(f"increments must be at least 1, not {value}")
            if root == "increment_length" and not value > 0:
                raise ValueError(f"increment_length must be positive, not {value}")
            self.scalars[root] = value
            return
        if not rest:
            if isinstance(new, (str, bytes)) or not hasattr(new, "__iter__"):
                raise TypeError(f"{root} takes a sequence of {d.record.__name__} records")
            self.tables[root] = tuple(d.record.coerce(v) for v in new)
        else:
            self.tables[root] = _replace(self.current(root), rest, new, d.record)

    def check(self):
        ep = self.current("earth_pressure")
        generated = ep in (EarthPressure.TRIANGULAR, EarthPressure.TRAPEZOIDAL) or self.current("generate_py")
        long_term = self.current("long_term")
        if self.staged and long_term:
            raise ValueError("a staged wall has no long-term analysis")
        if self.staged and ep == EarthPressure.TRAPEZOIDAL:
            raise ValueError("construction stages take the triangular earth pressure, not the trapezoidal")
        if not self.current("sections"):
            raise ValueError("the wall needs at least one section (wall stiffness row)")
        if ep == EarthPressure.USER and not self.current("distributed_loads"):
            raise ValueError("earth_pressure USER needs distributed_loads")
        if ep != EarthPressure.USER and self.tables.get("distributed_loads"):
            raise ValueError("distributed_loads are the earth pressure of earth_pressure USER")
        for name in _SOIL_TABLES:
            if not generated and self.tables.get(name):
                raise ValueError(f"{name} are used when earth pressure or p-y curves are generated from the soil")
        if generated and not self.current("layers"):
            raise ValueError("generating earth pressure or p-y curves needs layers")
        for name in ("long_term_layers", "long_term_distributed_loads"):
            if not long_term and self.tables.get(name):
                raise ValueError(f"{name} need long_term=True")
        if long_term and not self.wall._block_value(_VALUES["long_term"], self.block):
            # A long-term analysis starts from the short-term soil and loads.
            for name, source in (("long_term_layers", "layers"), ("long_term_distributed_loads", "distributed_loads")):
                if name not in self.tables:
                    self.tables[name] = self.current(source)
        for name, rows in self.tables.items():
            _check_rows(name, rows)

    def changes(self):
        scalars = dict(self.scalars)
        units = scalars.pop("units", None)
        increments = scalars.pop("increments", None)
        increment_length = scalars.pop("increment_length", None)
        from .records import to_row

        return {
            "title": None if self.title is None else self.title.encode("utf-8", "surrogateescape"),
            "units": None if units is None else int(units),
            "increments": increments,
            "increment_length": None if increment_length is None else float(increment_length),
            "scalars": [(name, float(value)) for name, value in scalars.items()],
            "tables": [(name, [to_row(r) for r in rows]) for name, rows in self.tables.items()],
        }


def _title(title):
    if not isinstance(title, str):
        raise TypeError(f"the title is text, not {title!r}")
    if "\r" in title or "\n" in title:
        raise ValueError("the title is one line")
    if len(title) > _MAX_TITLE:
        raise ValueError(f"the title has at most {_MAX_TITLE} characters, not {len(title)}")
    return title


@functools.lru_cache(maxsize=None)
def _limits(name):
    return _kelda.table_row_limits(name)


def _check_rows(name, rows):
    if not rows:
        return
    least, most = _limits(name)
    count = len(rows)
    if name in _CHART_TABLES:
        least = 1
    if count < least or (most and count > most):
        raise ValueError(f"{name} holds {least} to {most} rows, not {count}")
    point_limits = {"py_curves": "py_curve_points", "ei_curves": "ei_curve_points"}.get(name)
    if point_limits:
        least, most = _limits(point_limits)
        for i, curve in enumerate(rows):
            if not least <= len(curve.points) <= most:
                raise ValueError(f"{name}[{i}] holds {least} to {most} points, not {len(curve.points)}")


def _restage(wall, stages):
    stages = tuple(stages)
    for s in stages:
        if not isinstance(s, Wall):
            raise TypeError(f"the stages are walls, not {s!r}")
    if not stages:
        return wall.stages[0] if wall.stage_count > 1 else wall
    if len(stages) == 1:
        return stages[0]
    return Wall._make(_kelda.Project.staged([s._project for s in stages]), wall.name)


def apply_changes(wall, changes):
    """The wall with `changes` (names to new values) applied."""
    named = []
    new_stages = None
    for key, value in changes.items():
        steps = parse_name(key)
        if steps[0] == "stages" and len(steps) <= 2:
            if len(steps) == 1:
                new_stages = list(value)
            else:
                if new_stages is None:
                    new_stages = list(wall.stages)
                if not new_stages:
                    raise ValueError(f"{key}: the wall has no construction stages")
                try:
                    new_stages[steps[1]] = value
                except IndexError:
                    raise IndexError(f"{key}: the wall has {len(new_stages)} stages") from None
        else:
            named.append((key, steps, value))
    if new_stages is not None:
        wall = _restage(wall, new_stages)

    count = wall.stage_count
    blocks = [_Block(wall, b, count > 1) for b in range(count)]
    for key, steps, value in named:
        targets = range(count)
        if steps[0] == "stages":
            if count == 1:
                raise ValueError(f"{key}: the wall has no construction stages")
            if not -count <= steps[1] < count:
                raise IndexError(f"{key}: the wall has {count} stages")
            targets = [steps[1] % count]
            steps = steps[2:]
        try:
            for b in targets:
                blocks[b].set(steps, value)
        except (TypeError, ValueError, IndexError) as e:
            raise type(e)(f"{key}: {e}") from None
    for b in blocks:
        b.check()
    if all(not (b.title is not None or b.scalars or b.tables) for b in blocks):
        return wall
    try:
        project, moved = wall._project.changed([b.changes() for b in blocks])
    except _kelda.ReadError as e:
        raise InputError.from_reader(str(e)) from None
    if moved:
        import warnings

        warnings.warn(
            "the new division cannot keep every input at its depth:\n" + "\n".join(moved), DivisionWarning, stacklevel=3
        )
    return Wall._make(project, wall.name)


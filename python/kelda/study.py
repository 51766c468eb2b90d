"""Parametric studies: a grid of values or a Monte Carlo sample of a wall's
inputs, each variant analysed, the outcome one row of a pandas DataFrame.

The varied inputs are named as for :meth:`Wall.with_`: ``free_height``,
``"layers[1].friction_angle"`` or ``layers__1__friction_angle``,
``"stages[2].springs[0].lateral"``. Each row holds the values of the
variant, its ending (``"completed"``, ``"warning"`` or ``"error"``), the
message of a warning or an error, the iterations, and the summary values
of :class:`kelda.results.Summary` (the envelope over the problems of a
staged or long-term wall), in the wall's units (``frame.attrs["units"]``).
A variant that cannot be made or analysed is a row with ending ``"error"``;
the others go on.

Variants are made and analysed on threads, or with ``client=`` on the
workers of a ``dask.distributed.Client``, in chunks.
"""

import itertools
import math
import zlib

from . import _kelda
from .analysis import cluster_chunk_size, gather_in_order, progress_bar
from .errors import InputError
from .results import _SUMMARY_DIMENSIONS, Summary, envelope
from .units import unit_label
from .wall import Wall

__all__ = ["grid", "monte_carlo", "normal", "lognormal", "uniform", "triangular"]

_OUTPUTS = ("ending", "message", "iterations", *Summary.fields)


def _row(wall, changes):
    """The outputs of one variant."""
    try:
        variant = wall.with_(**changes)
        output = _kelda.run(variant._project, False, False)
    except (ValueError, TypeError, IndexError, InputError) as e:
        return ("error", str(e), 0, *([math.nan] * len(Summary.fields)))
    problems = [output.problem(i) for i in range(output.problem_count)]
    solved = [p for p in problems if p["ending"] != "error"]
    values = envelope(p["summary"] for p in solved)
    if output.ending == "error":
        message = output.message
    else:
        message = "\n".join(p["message"] for p in problems if p["message"])
    iterations = max((p["iterations"] for p in problems), default=0)
    return (output.ending, message, iterations, *values)


def study_chunk(data, name, variants):
    """The rows of a chunk of variants of the wall whose data file is `data`
    (the task of one thread or one Dask worker)."""
    wall = Wall._make(_kelda.read_project(data, 1), name)
    return [_row(wall, changes) for changes in variants]


def _local_rows(wall, variants, workers, progress):
    import os

    workers = max(1, workers or os.cpu_count() or 1)
    size = max(1, min(200, math.ceil(len(variants) / (workers * 4))))
    chunks = [variants[i : i + size] for i in range(0, len(variants), size)]
    bar = progress_bar(len(variants), progress, "study")
    rows = []
    try:
        if workers == 1 or len(chunks) <= 1:
            for chunk in chunks:
                rows.extend(_row(wall, c) for c in chunk)
                bar.update(len(chunk))
            return rows
        from concurrent.futures import ThreadPoolExecutor

        with ThreadPoolExecutor(max_workers=workers) as pool:
            futures = [pool.submit(lambda chunk: [_row(wall, c) for c in chunk], chunk) for chunk in chunks]
            for chunk, future in zip(chunks, futures):
                rows.extend(future.result())
                bar.update(len(chunk))
        return rows
    finally:
        bar.close()


def _cluster_rows(client, wall, variants, progress):
    size = cluster_chunk_size(client, len(variants))
    chunks = [variants[i : i + size] for i in range(0, len(variants), size)]
    data = client.scatter(wall.data, broadcast=True)
    bar = progress_bar(len(variants), progress, "study")
    try:
        futures = client.map(study_chunk, [data] * len(chunks), [wall.name] * len(chunks), chunks, pure=False)
        batches = gather_in_order(client, futures, [len(c) for c in chunks], bar)
    finally:
        bar.close()
    return [row for batch in batches for row in batch]


def _frame(wall, keys, variants, rows):
    try:
        import pandas as pd
    except ImportError:
        raise ImportError("kelda.study needs pandas (Debian: python3-pandas)") from None
    columns = {key: [v[key] for v in variants] for key in keys}
    for i, name in enumerate(_OUTPUTS):
        columns[name] = [r[i] for r in rows]
    frame = pd.DataFrame(columns)
    units = wall.units if wall.stage_count == 1 else wall.stages[0].units
    frame.attrs["units"] = {name: unit_label(d, units) for name, d in _SUMMARY_DIMENSIONS.items()}
    return frame


def _study(wall, keys, variants, client, workers, progress):
    if not isinstance(wall, Wall):
        raise TypeError(f"a study varies a Wall, not {type(wall).__name__}")
    variants = list(variants)
    if client is not None:
        rows = _cluster_rows(client, wall, variants, progress)
    else:
        rows = _local_rows(wall, variants, workers, progress)
    return _frame(wall, keys, variants, rows)


def grid(wall, *, client=None, workers=None, progress=True, **ranges):
    """Every combination of the given values, the first name varying
    slowest: ``grid(wall, free_height=[3, 4, 5], layers__0__friction_angle=[30, 35])``
    gives six rows."""
    if not ranges:
        raise ValueError("name at least one input to vary")
    keys = list(ranges)
    values = [list(v) for v in ranges.values()]
    variants = [dict(zip(keys, combination)) for combination in itertools.product(*values)]
    return _study(wall, keys, variants, client, workers, progress)


def monte_carlo(wall, distributions, n, seed, *, client=None, workers=None, progress=True):
    """``n`` variants of the wall, each input drawn from its distribution.

    ``distributions`` maps names to distributions: :func:`normal`,
    :func:`lognormal`, :func:`uniform`, :func:`triangular`, a frozen
    scipy.stats distribution, or any callable ``f(rng, n)`` that returns
    ``n`` values from a ``numpy.random.Generator``. Each input has a random
    stream of its own, derived from ``seed`` and its name, so that the same
    seed gives the same study and adding an input leaves the others' values
    as they were.
    """
    import numpy as np

    if not isinstance(n, int) or n < 1:
        raise ValueError(f"n is a number of variants, at least 1, not {n!r}")
    keys = list(distributions)
    samples = {}
    for key in keys:
        stream = np.random.default_rng(np.random.SeedSequence(seed, spawn_key=(zlib.crc32(key.encode()),)))
        values = _draw(distributions[key], stream, n)
        if len(values) != n:
            raise ValueError(f"{key}: the distribution gave {len(values)} values, not {n}")
        samples[key] = values
    variants = [{key: samples[key][i] for key in keys} for i in range(n)]
    return _study(wall, keys, variants, client, workers, progress)


def _draw(distribution, rng, n):
    if hasattr(distribution, "rvs"):  # scipy.stats
        values = distribution.rvs(size=n, random_state=rng)
    elif callable(distribution):
        values = distribution(rng, n)
    else:
        raise TypeError(f"{distribution!r} is not a distribution")
    return [float(v) for v in values]


class _Distribution:
    def __init__(self, text, draw):
        self._text = text
        self._draw = draw

    def __call__(self, rng, n):
        return self._draw(rng, n)

    def __repr__(self):
        return self._text


def normal(mean, sd):
    """The normal distribution."""
    return _Distribution(f"normal({mean}, {sd})", lambda rng, n: rng.normal(mean, sd, n))


def lognormal(median, sigma):
    """The log-normal distribution of the given median and standard
    deviation ``sigma`` of the logarithm."""
    return _Distribution(f"lognormal({median}, {sigma})", lambda rng, n: rng.lognormal(math.log(median), sigma, n))


def uniform(low, high):
    """The uniform distribution between ``low`` and ``high``."""
    return _Distribution(f"uniform({low}, {high})", lambda rng, n: rng.uniform(low, high, n))


def triangular(low, mode, high):
    """The triangular distribution."""
    return _Distribution(f"triangular({low}, {mode}, {high})", lambda rng, n: rng.triangular(low, mode, high, n))

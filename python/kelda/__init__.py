"""Kelda 2013 for Python: flexible retaining walls analysed as a beam-column
on nonlinear soil supports (p-y curves), from scripts and notebooks.

    >>> import kelda
    >>> wall = kelda.Wall.read("examples/cantilever-sand-over-clay.kl4d")
    >>> result = kelda.run(wall.with_(increments=70, increment_length=6))
    >>> result.summary().max_moment

:class:`Wall` holds the data of a wall data file (values in the file's
units, see :mod:`kelda.units`), :func:`run` analyses one wall in memory and
:func:`run_many` many, on threads or on a Dask cluster; :mod:`kelda.study`
makes grids and Monte Carlo samples of a wall's inputs.
"""

from . import _kelda
from .analysis import run, run_many
from .errors import DivisionWarning, InputError, StageValueError
from .records import (
    DistributedLoad,
    EarthPressure,
    EICurve,
    Layer,
    Load,
    PyCurveSet,
    PyModifier,
    Restraint,
    RestraintKind,
    Section,
    Soil,
    SoilValues,
    Spring,
    Surcharge,
    SurchargeKind,
)
from .results import Problem, Result, Summary
from .units import Quantity, Units
from .wall import Wall

__version__ = _kelda.engine_version

__all__ = [
    "Wall",
    "run",
    "run_many",
    "Result",
    "Problem",
    "Summary",
    "InputError",
    "StageValueError",
    "DivisionWarning",
    "Units",
    "Quantity",
    "EarthPressure",
    "Soil",
    "RestraintKind",
    "SurchargeKind",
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
    "study",
]


def __getattr__(name):
    # kelda.study needs NumPy and pandas: it is imported when first used.
    if name == "study":
        import importlib

        return importlib.import_module(".study", __name__)
    raise AttributeError(f"module 'kelda' has no attribute {name!r}")

"""Analyses in memory: the results equal what the kelda tool writes, to the
last bit; bad data is an InputError with the engine reader's message; a stop
is a result."""

import pickle

import numpy as np
import pytest

import kelda
from conftest import BAD, SOURCE, kelda_tool, tool_json

STATION_KEYS = {
    "station": "station",
    "depth": "depth",
    "deflection": "deflection",
    "slope": "slope",
    "moment": "moment",
    "shear": "shear",
    "reaction": "soilReaction",
    "ei": "ei",
}


def assert_equals_tool_json(result, document):
    assert result.ending == ("error" if document["ending"] != "completed" else result.ending)
    sets = document["resultSets"]
    assert [p.name for p in result.problems] == [s["name"] for s in sets]
    for problem, expected in zip(result.problems, sets):
        assert problem.iterations == expected["iterations"]
        assert list(problem.warnings) == expected["warnings"]
        for name, key in STATION_KEYS.items():
            assert getattr(problem, name).tolist() == [s[key] for s in expected["stations"]], name
        pressure = problem.earth_pressure
        for name, key in zip(("depth", "total", "without_surcharge", "surcharge"), ("depth", "total", "withoutSurcharge", "surcharge")):
            assert getattr(pressure, name).tolist() == [e[key] for e in expected["earthPressure"]], name
        curves = [(c.station, c.depth, np.column_stack([c.y, c.p]).tolist()) for c in problem.py_curves]
        assert curves == [(c["station"], c["depth"], c["points"]) for c in expected["pyCurvesUsed"]]


def test_results_equal_the_tools_to_the_last_bit(example, tmp_path):
    document = tool_json(example, tmp_path)
    assert_equals_tool_json(kelda.run(example), document)
    # The wall as the program writes it holds the same data: the same results.
    assert_equals_tool_json(kelda.run(kelda.Wall.read(example)), document)


def test_report_plot_and_notes_are_the_files_the_tool_writes(tmp_path):
    example = SOURCE / "examples" / "three-stages.kl4d"
    kelda_tool("run", "-q", "-o", tmp_path / "tool", example)
    result = kelda.run(kelda.Wall.read(example), report=True)
    result.write_files(tmp_path / "three-stages.kl4d")
    for extension in (".kl4o", ".kl4p", ".kl4r"):
        tool = (tmp_path / "tool" / ("three-stages" + extension)).read_bytes()
        assert (tmp_path / ("three-stages" + extension)).read_bytes() == tool
    assert result.report == (tmp_path / "tool" / "three-stages.kl4o").read_text()
    assert kelda.run(example).report is None
    with pytest.raises(ValueError, match="report=True"):
        kelda.run(example).write_files(tmp_path / "again")


def test_the_summary_is_the_largest_magnitudes_and_the_top_deflection():
    wall = kelda.Wall.read(SOURCE / "examples" / "three-stages.kl4d")
    result = kelda.run(wall)
    for problem in result.problems:
        s = problem.summary()
        assert s.top_deflection == problem.deflection[0]
        for name in ("deflection", "moment", "shear"):
            values = getattr(problem, name)
            at = int(np.argmax(np.abs(values)))
            assert getattr(s, f"max_{name}") == values[at]
            assert getattr(s, f"max_{name}_depth") == problem.depth[at]
    envelope = result.summary()
    stage_moments = [p.summary().max_moment for p in result.problems]
    assert envelope.max_moment == max(stage_moments, key=abs)
    assert envelope.max_moment.unit == "kN-m" and envelope.ending == "completed"


def test_results_are_read_only_views_with_units():
    problem = kelda.run(SOURCE / "examples" / "tied-back.kl4d").problems[0]
    with pytest.raises(ValueError, match="read-only"):
        problem.moment[0] = 0.0
    assert problem.unit_of("moment") == "lb-in" and problem.units == kelda.Units.ENGLISH
    assert problem.depth[-1] == 60 * 6.0


def test_to_pandas_holds_every_problem():
    pd = pytest.importorskip("pandas")
    result = kelda.run(SOURCE / "examples" / "short-long-term.kl4d")
    frame = result.to_pandas()
    assert list(frame.index.get_level_values("problem").unique()) == ["Short-Term", "Long-Term"]
    long_term = frame.loc["Long-Term"]
    assert long_term["moment"].tolist() == result["Long-Term"].moment.tolist()
    assert frame.attrs["units"]["moment"] == "kN-m"
    assert isinstance(frame, pd.DataFrame)


def bad_files():
    rows = [line.rstrip("\n").split("\t") for line in (BAD / "expected.tsv").open() if not line.startswith("#")]
    return [(name, text) for name, status, text in rows if status == "1"]


@pytest.mark.parametrize("name, text", bad_files(), ids=[n for n, _ in bad_files()])
def test_bad_data_is_an_input_error_with_the_engine_readers_message(name, text):
    with pytest.raises(kelda.InputError) as raised:
        kelda.run(BAD / name, report=True)
    e = raised.value
    assert text in e.message and e.source == "engine"
    assert text in e.result.report  # the report of the run says the same


@pytest.mark.parametrize(
    "name, line, item",
    [
        ("text-in-real.kl4d", 4, "FLEXURAL RIGIDITY"),
        ("truncated-load-count.kl4d", 5, "CONCENTRATED LOAD COUNT"),
        ("ninc-zero.kl4d", 3, None),
        ("stations-not-in-order.kl4d", None, None),
    ],
)
def test_an_input_error_names_the_line_and_the_item(name, line, item):
    with pytest.raises(kelda.InputError) as raised:
        kelda.run(BAD / name)
    assert (raised.value.line, raised.value.item) == (line, item)
    assert raised.value.result.ending == "error"


def test_a_stop_of_the_soil_routines_is_a_result_with_an_error():
    wall = kelda.Wall.read(SOURCE / "examples" / "cantilever-sand-over-clay.kl4d")
    result = kelda.run(wall.with_(free_height=500))  # the excavation below every layer
    assert result.ending == "error"
    problem = result.problems[0]
    assert (problem.name, problem.ending, problem.stop_code) == ("Results", "error", "1")
    assert problem.message == result.message == "STOP 1 -- NO SOIL LAYER REACHES THE EXCAVATION LEVEL"
    assert len(problem.depth) == 0 and np.isnan(result.summary().max_moment)


def test_a_stop_in_a_later_stage_keeps_the_stages_before_it():
    wall = kelda.Wall.read(SOURCE / "examples" / "cantilever-sand-over-clay.kl4d")
    staged = wall.with_(stages=[wall, wall.with_(free_height=500)])
    result = kelda.run(staged)
    assert [(p.name, p.ending) for p in result.problems] == [("Stage 1", "completed"), ("Stage 2", "error")]
    assert result.problems[0].moment.tolist() == kelda.run(wall).problems[0].moment.tolist()


def test_a_result_pickles_whole():
    result = kelda.run(SOURCE / "examples" / "short-long-term.kl4d", report=True)
    again = pickle.loads(pickle.dumps(result))
    assert again.report == result.report and again.name == "short-long-term"
    for a, b in zip(again.problems, result.problems):
        assert a.name == b.name and a.shear.tolist() == b.shear.tolist()
        assert [c.p.tolist() for c in a.py_curves] == [c.p.tolist() for c in b.py_curves]



def test_a_run_without_the_p_y_curves_says_so():
    problem = kelda.run(SOURCE / "examples" / "tied-back.kl4d", py_curves=False).problems[0]
    with pytest.raises(ValueError, match="run it with py_curves=True"):
        problem.py_curves
    assert problem.moment.tolist() == kelda.run(SOURCE / "examples" / "tied-back.kl4d").problems[0].moment.tolist()

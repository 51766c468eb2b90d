"""Walls: read, values with units, changed copies, written as the desktop
program writes them."""

import math
import pickle
import warnings

import pytest

import kelda
from kelda import EarthPressure, Quantity, Soil, Spring, Surcharge, SurchargeKind, Units
from conftest import BAD, SOURCE, kelda_tool


def desktop_file(path, tmp_path, name="desktop.kl4d"):
    """The file the desktop program's project writes for a data file (kelda
    convert reads and writes it with the program's own project)."""
    out = tmp_path / name
    kelda_tool("convert", path, out)
    return out.read_bytes()


def test_write_gives_the_desktop_programs_file(example, tmp_path):
    wall = kelda.Wall.read(example)
    wall.write(tmp_path / "wall.kl4d")
    written = (tmp_path / "wall.kl4d").read_bytes()
    assert written == desktop_file(example, tmp_path)
    assert kelda.Wall.read(tmp_path / "wall.kl4d").data == written


def value_at(wall, path):
    """The value that a name of Wall.with_ names."""
    value = wall
    for step in path.replace("__", ".").replace("]", "").replace("[", ".").split("."):
        value = value[int(step)] if step.isdigit() else getattr(value, step)
    return value


@pytest.mark.parametrize(
    "example, path, expected, unit",
    [
        # English files hold inches and pounds, whatever the program shows.
        ("cantilever-sand-over-clay", "increments", 60, None),
        ("cantilever-sand-over-clay", "increment_length", 6.0, "in"),
        ("cantilever-sand-over-clay", "free_height", 180.0, "in"),
        ("cantilever-sand-over-clay", "uniform_surcharge", 0.5, "lb/in^2"),
        ("cantilever-sand-over-clay", "sections[0].ei", 5.4e9, "lb-in^2"),
        ("cantilever-sand-over-clay", "layers[0].soil", Soil.SAND, None),
        ("cantilever-sand-over-clay", "layers[0].depth", 144.0, "in"),
        ("cantilever-sand-over-clay", "layers[0].top.unit_weight", 0.069444444, "lb/in^3"),
        ("cantilever-sand-over-clay", "layers[0].friction_angle", 32.0, "deg"),
        ("cantilever-sand-over-clay", "layers[1].bottom.cohesion", 5.5, "lb/in^2"),
        ("cantilever-sand-over-clay", "layers[1].top.cohesion", 5.5, "lb/in^2"),
        ("cantilever-sand-over-clay", "surcharges[0].kind", SurchargeKind.STRIP, None),
        ("cantilever-sand-over-clay", "surcharges[0].magnitude", 3.5, "lb/in^2"),
        ("cantilever-sand-over-clay", "surcharges[0].distance", 96.0, "in"),
        ("cantilever-sand-over-clay", "py_curves[1].node", 40, None),
        ("cantilever-sand-over-clay", "earth_pressure", EarthPressure.TRIANGULAR, None),
        ("tied-back", "springs[0].lateral", 50000.0, "lb/in"),
        ("tied-back", "restraints[0].node", 60, None),
        ("anchored-tie-back", "units", Units.SI, None),
        ("anchored-tie-back", "springs[0].from_node", 6, None),
        ("anchored-tie-back", "earth_pressure", EarthPressure.TRAPEZOIDAL, None),
        ("three-stages", "stages[1].springs[0].lateral", 20000.0, "kN/m"),
        ("three-stages", "stages[2].free_height", 6.0, "m"),
        ("short-long-term", "long_term", True, None),
        ("py-sand-over-rock", "layers[1].top.rqd", 40.0, "%"),
        ("py-sand-over-rock", "layers[2].soil", Soil.STRONG_ROCK, None),
    ],
)
def test_values_are_in_the_files_units(example, path, expected, unit):
    value = value_at(kelda.Wall.read(SOURCE / "examples" / f"{example}.kl4d"), path)
    assert value == expected
    if unit is None:
        assert type(value) is type(expected)
    else:
        assert isinstance(value, Quantity) and value.unit == unit


def example_wall(name):
    return kelda.Wall.read(SOURCE / "examples" / f"{name}.kl4d")


@pytest.mark.parametrize(
    "example, changes, line",
    [
        ("cantilever-sand-over-clay", {"free_height": 200}, "60 6\t10\t1E-5\t200"),
        ("cantilever-sand-over-clay", {"free_height": 200}, "200\t12\t12\t120\t180\t1\t1\t0"),
        ("cantilever-sand-over-clay", {"layers[0].friction_angle": 34}, "0.069444444 0.0  34 0.0  90 0.0  "),
        ("cantilever-sand-over-clay", {"layers__1__top__cohesion": 6}, "0.069444444 6 0.0  0.007 500 0.0  "),
        ("cantilever-sand-over-clay", {"title": "Sheet pile, option B"}, "Sheet pile, option B"),
        ("tied-back", {"springs": [Spring(10, 10, False, 60000, 0)]}, "10\t10\t1\t60000\t0"),
        ("tied-back", {"springs[0].lateral": 7.5e4}, "10\t10\t1\t75000\t0"),
        # An SI file holds metres; the program's table holds millimetres.
        ("anchored-tie-back", {"surcharges": [Surcharge("strip", 10, 2.0, 1.5)]}, "3\t10\t2\t1.5"),
        ("py-sand-over-rock", {"distributed_loads[1].load": 30}, "4\t30"),
    ],
)
def test_a_change_is_written_as_the_desktop_program_writes_it(example, changes, line, tmp_path):
    wall = example_wall(example).with_(**changes)
    assert line in wall.text.split("\r\n")
    path = tmp_path / "changed.kl4d"
    wall.write(path)
    assert desktop_file(path, tmp_path) == wall.data
    for name, value in changes.items():
        assert value_at(wall, name) == (tuple(value) if isinstance(value, list) else value)


def test_a_change_leaves_the_wall_it_was_made_from():
    wall = example_wall("cantilever-sand-over-clay")
    before = wall.data
    wall.with_(free_height=200, **{"layers[0].k": 100})
    assert wall.data == before and wall.free_height == 180


def test_units_convert_as_the_desktop_program_converts():
    wall = example_wall("cantilever-sand-over-clay").with_(units="SI")
    assert wall.units == Units.SI
    assert wall.free_height == pytest.approx(180 * 0.0254) and wall.free_height.unit == "m"
    assert wall.layers[0].depth == pytest.approx(12 * 0.3048) and wall.layers[0].depth.unit == "m"
    assert wall.layers[1].top.cohesion == pytest.approx(5.5 * 144 / 224.8089237 / 0.3048**2, rel=1e-7)


def test_a_staged_wall_shows_its_stages():
    wall = example_wall("three-stages")
    assert wall.stage_count == 3 and len(wall.stages) == 3
    assert wall.increments == 40
    with pytest.raises(kelda.StageValueError, match="free_height differs between the construction stages"):
        wall.free_height
    assert [s.free_height for s in wall.stages] == [2.0, 4.0, 6.0]
    assert all(s.stage_count == 1 for s in wall.stages)


def test_a_change_to_one_stage_leaves_the_others():
    wall = example_wall("three-stages")
    changed = wall.with_(**{"stages[1].free_height": 4.5})
    assert [s.free_height for s in changed.stages] == [2.0, 4.5, 6.0]
    assert changed.stages[0] == wall.stages[0] and changed.stages[2] == wall.stages[2]
    assert [s.free_height for s in wall.with_(free_height=5).stages] == [5.0, 5.0, 5.0]


def test_stages_compose_a_staged_wall():
    wall = example_wall("three-stages")
    assert wall.with_(stages=wall.stages) == wall
    two = wall.with_(stages=wall.stages[:2])
    assert two.stage_count == 2
    lines = two.text.split("\r\n")
    assert lines[1].split()[7] == "2" and " Stage No : 2" in lines and "Stage No : 3" not in two.text
    assert wall.with_(stages=[wall.stages[0]]) == wall.stages[0]


@pytest.mark.parametrize(
    "example, changes, error, message",
    [
        ("cantilever-sand-over-clay", {"depth_of_wall": 1}, ValueError, "a wall has no value depth_of_wall"),
        ("cantilever-sand-over-clay", {"free_height": math.nan}, ValueError, "free_height must be a finite number"),
        ("cantilever-sand-over-clay", {"free_height": "high"}, TypeError, "free_height must be a number"),
        ("cantilever-sand-over-clay", {"free_height": Quantity(3, "m")}, ValueError, "free_height is in in, not m"),
        ("cantilever-sand-over-clay", {"increments": 2.5}, ValueError, "increments must be a whole number"),
        ("cantilever-sand-over-clay", {"layers[5].k": 1}, IndexError, "layers[5].k: there is no row 5"),
        ("cantilever-sand-over-clay", {"title": "x" * 81}, ValueError, "at most 80 characters, not 81"),
        ("cantilever-sand-over-clay", {"earth_pressure": "user"}, ValueError, "earth_pressure USER needs distributed_loads"),
        ("cantilever-sand-over-clay", {"sections": []}, ValueError, "at least one section"),
        ("cantilever-sand-over-clay", {"layers[0].soil": "soft clay"}, ValueError, "a layer of soft clay needs top.cohesion"),
        ("cantilever-sand-over-clay", {"springs": [Spring(1, 1, False, 1, 0)] * 21}, ValueError, "springs holds 1 to 20 rows, not 21"),
        ("cantilever-sand-over-clay", {"stages[1].free_height": 1}, ValueError, "the wall has no construction stages"),
        ("cantilever-sand-over-clay", {"py_curves[0].points": [(0, 0)]}, ValueError, "py_curves[0] holds 2 to 17 points, not 1"),
        ("tied-back", {"layers": example_wall("cantilever-sand-over-clay").layers}, ValueError, "layers are used when"),
        ("three-stages", {"earth_pressure": "trapezoidal"}, ValueError, "construction stages take the triangular"),
        ("three-stages", {"long_term": True}, ValueError, "a staged wall has no long-term analysis"),
        ("three-stages", {"stages[3].free_height": 1}, IndexError, "the wall has 3 stages"),
    ],
)
def test_a_change_that_cannot_be_made_says_why(example, changes, error, message):
    with pytest.raises(error) as raised:
        example_wall(example).with_(**changes)
    assert message in str(raised.value)


@pytest.mark.parametrize(
    "bad_file, line, item, message",
    [
        ("text-in-real.kl4d", 4, 4, "Error on Line 4 Item 4\nA floating point number was expected but not found."),
        ("text-in-integer.kl4d", 3, 1, "Error on Line 3 Item 1\nAn integer was expected but not found."),
        ("truncated-load.kl4d", None, None, "This file either invalid or incomplete."),
    ],
)
def test_a_file_the_reader_refuses_is_an_input_error(bad_file, line, item, message):
    with pytest.raises(kelda.InputError) as raised:
        kelda.Wall.read(BAD / bad_file)
    e = raised.value
    assert (e.message, e.line, e.item, e.source) == (message, line, item, "reader")
    with pytest.raises(kelda.InputError, match="Error on Line"):
        kelda.Wall.from_text((BAD / "text-in-real.kl4d").read_text())


def test_a_stage_blocks_error_names_the_line_of_the_whole_file():
    lines = example_wall("three-stages").text.split("\r\n")
    second = lines.index(" Stage No : 2")
    lines[second + 3] = "0\t40\t1\tstiff"  # the wall stiffness row of stage 2
    with pytest.raises(kelda.InputError) as raised:
        kelda.Wall.from_text("\r\n".join(lines))
    assert raised.value.line == second + 4 and raised.value.item == 4


def test_walls_and_records_pickle():
    wall = example_wall("three-stages").with_(**{"stages[2].springs[0].lateral": 25000})
    again = pickle.loads(pickle.dumps(wall))
    assert again == wall and again.name == "three-stages"
    assert pickle.loads(pickle.dumps(wall.stages[2].springs)) == wall.stages[2].springs


def test_a_new_division_keeps_the_tie_back_at_its_depth():
    wall = example_wall("anchored-tie-back")
    assert wall.springs[0].from_node * wall.increment_length == 1.5
    finer = wall.with_(increments=28, increment_length=0.5)
    assert (finer.springs[0].from_node, finer.springs[0].to_node) == (3, 3)
    assert finer.sections[0].to_node == 28 and "3\t3\t1\t15000\t0" in finer.text.split("\r\n")
    staged = example_wall("three-stages").with_(increments=20, increment_length=0.5)
    assert [s.springs[0].from_node for s in staged.stages[1:]] == [3, 3]
    assert [c.node * 0.5 for c in staged.stages[0].py_curves] == [c.node * 0.25 for c in example_wall("three-stages").stages[0].py_curves]


def test_a_division_that_moves_an_input_off_its_depth_warns():
    wall = example_wall("anchored-tie-back")
    with pytest.warns(kelda.DivisionWarning, match="node 6 at 1.5 m falls between nodes; now node 4"):
        moved = wall.with_(increments=35, increment_length=0.4)
    assert moved.springs[0].from_node == 4
    with warnings.catch_warnings():
        warnings.simplefilter("error")  # a table given anew is taken as given, without a warning
        wall.with_(increments=35, increment_length=0.4, springs=[Spring(4, 4, False, 15000, 0)], sections=[kelda.Section(0, 35, False, 45000)], py_curves=[])

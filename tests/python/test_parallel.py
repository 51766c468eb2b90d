"""Many runs at once: on threads and on a Dask cluster of two worker
processes, the results are those of the runs one by one, in order, and a
variant with bad data reports its error in its place."""

import logging
import math

import pytest

import kelda
from kelda import study
from conftest import BAD, EXAMPLES, SOURCE


@pytest.fixture(scope="module")
def client():
    distributed = pytest.importorskip("distributed")
    cluster = distributed.LocalCluster(
        n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None, silence_logs=logging.ERROR
    )
    client = distributed.Client(cluster)
    yield client
    client.close()
    cluster.close()


def variants():
    """The examples, a few changed walls, and a data file the engine refuses."""
    walls = [kelda.Wall.read(p) for p in EXAMPLES]
    base = kelda.Wall.read(SOURCE / "examples" / "cantilever-sand-over-clay.kl4d")
    walls += [base.with_(free_height=h) for h in (150, 170, 190, 500)]
    walls.insert(3, BAD / "text-in-real.kl4d")
    return walls


def assert_same(many, walls):
    assert len(many) == len(walls)
    for result, wall in zip(many, walls):
        if isinstance(wall, kelda.Wall):
            alone = kelda.run(wall)
            assert result.name == wall.name and result.ending == alone.ending and result.error is None
            assert result.message == alone.message
            assert [p.name for p in result.problems] == [p.name for p in alone.problems]
            for a, b in zip(result.problems, alone.problems):
                for name in ("depth", "deflection", "slope", "moment", "shear", "reaction", "ei"):
                    assert getattr(a, name).tolist() == getattr(b, name).tolist()
                assert [c.p.tolist() for c in a.py_curves] == [c.p.tolist() for c in b.py_curves]
        else:
            assert result.ending == "error" and isinstance(result.error, kelda.InputError)
            assert result.error.message == result.message
            assert "A NUMBER WAS EXPECTED FOR THE FLEXURAL RIGIDITY, FOUND 'stiff'" in result.message
            assert result.error.line == 4


def test_run_many_on_two_threads_gives_the_runs_one_by_one():
    walls = variants()
    assert_same(kelda.run_many(walls, workers=2, chunk_size=2), walls)


def test_run_many_on_a_dask_cluster_gives_the_runs_one_by_one(client):
    walls = variants()
    assert_same(kelda.run_many(walls, client=client, chunk_size=3), walls)
    assert kelda.run_many([], client=client) == []


WALL = SOURCE / "examples" / "cantilever-sand-over-clay.kl4d"
SCATTER = {
    "layers[0].friction_angle": study.normal(32, 1.5),
    "layers[1].cohesion": study.lognormal(5.5, 0.2),
    "free_height": study.uniform(170, 190),
}


def test_a_monte_carlo_study_of_ten_thousand_variants_is_the_same_for_the_same_seed():
    wall = kelda.Wall.read(WALL)
    first = study.monte_carlo(wall, SCATTER, 10_000, seed=2013, workers=2, progress=False)
    again = study.monte_carlo(wall, SCATTER, 10_000, seed=2013, workers=2, progress=False)
    assert len(first) == 10_000 and first.equals(again)
    assert set(first["ending"]) <= {"completed", "warning"}
    assert abs(first["layers[0].friction_angle"].mean() - 32) < 0.1
    # A row is the run of its variant.
    row = first.iloc[4711]
    variant = wall.with_(**{key: row[key] for key in SCATTER})
    summary = kelda.run(variant).summary()
    assert (row["max_moment"], row["max_moment_depth"], row["top_deflection"]) == (
        summary.max_moment,
        summary.max_moment_depth,
        summary.top_deflection,
    )
    other = study.monte_carlo(wall, SCATTER, 100, seed=2014, progress=False)
    assert not other["max_moment"].equals(first["max_moment"][:100])
    # Each input has its own stream: adding one leaves the others' values.
    fewer = study.monte_carlo(wall, {"free_height": SCATTER["free_height"]}, 100, seed=2013, progress=False)
    assert fewer["free_height"].tolist() == first["free_height"][:100].tolist()


def test_a_grid_on_a_dask_cluster_equals_the_grid_on_threads(client):
    wall = kelda.Wall.read(WALL)
    ranges = {"free_height": [150, 180, 210, 500], "layers__0__friction_angle": [30, 34]}
    local = study.grid(wall, progress=False, **ranges)
    remote = study.grid(wall, client=client, progress=False, **ranges)
    assert local.equals(remote)
    assert local[["free_height", "layers__0__friction_angle"]].values.tolist()[:3] == [[150, 30], [150, 34], [180, 30]]
    stopped = local[local["free_height"] == 500]
    assert list(stopped["ending"]) == ["error", "error"]
    assert stopped["message"].iloc[0] == "STOP 1 -- NO SOIL LAYER REACHES THE EXCAVATION LEVEL"
    assert math.isnan(stopped["max_moment"].iloc[0])
    assert local.attrs["units"]["max_moment"] == "lb-in"


def test_a_variant_that_cannot_be_made_is_a_row_with_its_error():
    wall = kelda.Wall.read(WALL)
    frame = study.grid(wall, progress=False, **{"layers[0].soil": ["sand", "soft clay"]})
    assert list(frame["ending"]) == ["completed", "error"]
    assert "a layer of soft clay needs top.cohesion" in frame["message"][1]

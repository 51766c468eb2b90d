"""Shared fixtures: the source tree, the examples and the kelda tool."""

import json
import os
import pathlib
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ.get("KELDA_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
EXAMPLES = sorted((SOURCE / "examples").glob("*.kl4d"))
BAD = SOURCE / "tests" / "data" / "bad"
assert EXAMPLES, f"no examples in {SOURCE / 'examples'}"


def tool():
    """The kelda command-line tool of the build tree."""
    path = os.environ.get("KELDA_TOOL") or str(SOURCE / "build" / "cli" / "kelda")
    if not os.access(path, os.X_OK):
        pytest.fail(f"the kelda tool is not at {path}: build it, or set KELDA_TOOL")
    return path


def kelda_tool(*args, check=True):
    return subprocess.run([tool(), *map(str, args)], capture_output=True, check=check)


def tool_json(data_file, out_dir):
    """What `kelda run --json` writes for a data file."""
    out = pathlib.Path(out_dir)
    kelda_tool("run", "-q", "-o", out, "--json", out / "run.json", data_file, check=False)
    return json.loads((out / "run.json").read_text())


@pytest.fixture(params=EXAMPLES, ids=[p.stem for p in EXAMPLES])
def example(request):
    return request.param

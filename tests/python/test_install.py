"""The package as make install puts it into a prefix."""

import os
import subprocess
import sys

import pytest

from conftest import SOURCE

VERSIONED = f"lib/python{sys.version_info.major}.{sys.version_info.minor}/dist-packages"


@pytest.mark.parametrize(
    "prefix, site",
    [
        ("local", VERSIONED),  # any prefix but the system's: Debian's path for /usr/local
        ("root/usr", "lib/python3/dist-packages"),  # the system's prefix, as the Debian package has it
    ],
)
def test_the_installed_package_imports_and_runs_from_its_prefix(prefix, site, tmp_path):
    if "KELDA_PYTHON_INSTALL" not in os.environ:
        pytest.skip("run through CTest, which names the build tree's install script")
    cmake, script = os.environ["KELDA_PYTHON_INSTALL"].split("|")
    prefix = tmp_path / prefix
    subprocess.run([cmake, f"-DCMAKE_INSTALL_PREFIX={prefix}", "-P", script], check=True, capture_output=True)
    environment = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    environment["PYTHONPATH"] = str(prefix / site)
    done = subprocess.run(
        [sys.executable, "-c", "import kelda, sys; r = kelda.run(sys.argv[1]); print(kelda.__file__, r.ending)",
         SOURCE / "examples" / "tied-back.kl4d"],
        env=environment, capture_output=True, text=True, check=True, cwd=tmp_path,
    )
    location, ending = done.stdout.split()
    assert location == str(prefix / site / "kelda" / "__init__.py") and ending == "completed"

"""The example study writes its plot."""

import struct
import subprocess
import sys

from conftest import SOURCE


def test_the_embedment_study_writes_its_plot(tmp_path):
    out = tmp_path / "embedment.png"
    done = subprocess.run(
        [sys.executable, SOURCE / "examples" / "embedment_study.py", "--out", out],
        capture_output=True,
        text=True,
        check=True,
    )
    assert "41 walls analysed" in done.stdout
    assert "MAX ALLOWABLE DEFLECTION EXCEEDED" in done.stdout  # the short walls say so
    data = out.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    assert struct.unpack(">II", data[16:24]) == (1200, 975)  # 8 x 6.5 in at 150 dpi

#!/usr/bin/python3
"""Embedment depth against top deflection and largest bending moment for the
cantilever sheet pile of cantilever-sand-over-clay.kl4d.

The wall is lengthened and shortened below the excavation, half a foot at a
time (one increment of 6 in), keeping its section; the soil layers give the
p-y curves all along it (the file's own external curves end at its tip).
Each length is analysed with kelda.run_many, on this machine's cores, or on
a Dask cluster when --scheduler names one. The plot goes to a PNG file.

    PYTHONPATH=build/python python3 examples/embedment_study.py --out embedment.png
    python3 examples/embedment_study.py --scheduler tcp://10.0.0.5:8786
"""

import argparse
import pathlib

import kelda

HERE = pathlib.Path(__file__).resolve().parent
IN_PER_FT = 12.0
LB_IN_PER_KIP_FT = 12000.0


def embedment_study(wall, increments):
    """The variants of `wall` with the given numbers of increments, each
    with one section of the wall's stiffness down to its tip."""
    ei = wall.sections[0].ei
    generated = wall.with_(generate_py=True, py_curves=[])
    return [generated.with_(increments=n, sections=[kelda.Section(0, n, False, ei)]) for n in increments]


# How a run ended, as the plot marks it.
MARKERS = {
    "completed": ("analysis completed", "#0072B2", "#0072B2"),
    "beyond": ("deflection beyond the allowable: the wall is too short", "white", "#D55E00"),
    "open": ("not closed within the tolerance", "white", "#009E73"),
}


def kind_of(result):
    warnings = [w for p in result.problems for w in p.warnings]
    if any(w.startswith("MAX ALLOWABLE DEFLECTION EXCEEDED") for w in warnings):
        return "beyond"
    return "open" if warnings else "completed"


def plot(walls, results, wall, out):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.ticker import NullFormatter, ScalarFormatter

    embedment = [(w.increments * w.increment_length - w.free_height) / IN_PER_FT for w in walls]
    summaries = [r.summary() for r in results]
    top = [abs(s.top_deflection) for s in summaries]
    moment = [abs(s.max_moment) / LB_IN_PER_KIP_FT for s in summaries]
    kinds = [kind_of(r) for r in results]
    designed = (wall.increments * wall.increment_length - wall.free_height) / IN_PER_FT

    fig, (upper, lower) = plt.subplots(2, 1, figsize=(8, 6.5), sharex=True, constrained_layout=True)
    fig.suptitle(f"{wall.title}\nembedment study: the wall's length below the excavation", fontsize=11)
    for axes, values, label in ((upper, top, "Top deflection (in)"), (lower, moment, "Largest moment (kip-ft)")):
        axes.plot(embedment, values, color="#0072B2", linewidth=1.5, zorder=2)
        for kind, (text, face, edge) in MARKERS.items():
            points = [(e, v) for e, v, k in zip(embedment, values, kinds) if k == kind]
            if points:
                axes.plot(*zip(*points), "o", markerfacecolor=face, markeredgecolor=edge, markersize=5, label=text,
                          zorder=3)
        axes.axvline(designed, color="0.4", linestyle="--", linewidth=1)
        axes.set_ylabel(label)
        axes.grid(True, color="0.88", linewidth=0.8)
    upper.set_yscale("log")
    low, high = min(top), max(top)
    upper.set_yticks([t for t in (1, 2, 3, 5, 10, 20, 50, 100, 200) if low / 1.5 <= t <= high * 1.5])
    upper.yaxis.set_major_formatter(ScalarFormatter())
    upper.yaxis.set_minor_formatter(NullFormatter())
    upper.annotate(f"as designed: {designed:g} ft", xy=(designed, 1), xycoords=("data", "axes fraction"),
                   xytext=(4, -14), textcoords="offset points", fontsize=9, color="0.3")
    lower.legend(loc="lower right", fontsize=9, framealpha=1.0, edgecolor="0.8")
    lower.set_xlabel("Embedment depth below the excavation (ft)")
    fig.savefig(out, dpi=150)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--wall", default=HERE / "cantilever-sand-over-clay.kl4d", type=pathlib.Path)
    parser.add_argument("--out", default="embedment_study.png", type=pathlib.Path, help="the PNG file to write")
    parser.add_argument("--scheduler", help="the address of a Dask scheduler to run on (tcp://host:8786)")
    args = parser.parse_args()

    wall = kelda.Wall.read(args.wall)
    walls = embedment_study(wall, range(40, 81))  # 5 ft to 25 ft of embedment
    client = None
    if args.scheduler:
        from distributed import Client

        client = Client(args.scheduler)
    results = kelda.run_many(walls, client=client, py_curves=False)
    for w, r in zip(walls, results):
        if r.ending == "error":
            raise SystemExit(f"{w.increments} increments: {r.message}")
        warnings = [text for p in r.problems for text in p.warnings]
        if warnings:
            embedment = (w.increments * w.increment_length - w.free_height) / IN_PER_FT
            print(f"{embedment:5.1f} ft: {'; '.join(warnings)}")
    plot(walls, results, wall, args.out)
    print(f"{len(walls)} walls analysed; the plot is in {args.out}")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""The Python package's speed goals, measured on the typical problem
(bench/data/typical.kl4d). Run from a release build with the benchmarks:

    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELDA_BUILD_BENCH=ON
    cmake --build build-bench --target kelda_python kelda_engine_interface_bench
    PYTHONPATH=build-bench/python /usr/bin/python3 bench/python_bench.py --build build-bench

Goals:
  a typical run through Python    <= 1.2 x the C++ interface's in-process time
                                     (kelda_engine_interface_bench)
  run_many on 2 cores             >= 4000 typical runs per second, in memory
  a LocalCluster of two workers   >= 80 % of the local throughput for 10 000 runs
  import kelda                    <= 100 ms
"""

import argparse
import json
import os
import pathlib
import statistics
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
TYPICAL = HERE / "data" / "typical.kl4d"


def per_call(function, seconds=2.0):
    """The best of several timed loops, in seconds per call: wall-clock time
    and the process's processor time (which a machine busy with other work
    changes less)."""
    calls, start = 0, time.perf_counter()
    while time.perf_counter() - start < 0.2:
        function()
        calls += 1
    best_wall = best_cpu = float("inf")
    loops = max(1, int(calls * seconds / 0.2 / 5))
    for _ in range(5):
        wall, cpu = time.perf_counter(), time.process_time()
        for _ in range(loops):
            function()
        best_wall = min(best_wall, (time.perf_counter() - wall) / loops)
        best_cpu = min(best_cpu, (time.process_time() - cpu) / loops)
    return best_wall, best_cpu


def cpp_interface_us(build):
    """The C++ interface's time per typical run, from Google Benchmark."""
    binary = pathlib.Path(build) / "bench" / "kelda_engine_interface_bench"
    if not binary.exists():
        return {}
    done = subprocess.run(
        [binary, "--benchmark_format=json", "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
        capture_output=True, text=True, check=True,
    )
    figures = {}
    for b in json.loads(done.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            figures[b["run_name"]] = (b["real_time"], b["cpu_time"])
    return figures


def import_ms(runs=7):
    """The time `import kelda` adds to an interpreter's start, and what
    -X importtime counts for it."""
    environment = dict(os.environ)

    def wall(code):
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            subprocess.run([sys.executable, "-c", code], env=environment, check=True)
            times.append(time.perf_counter() - start)
        return statistics.median(times)

    counted = []
    for _ in range(runs):
        done = subprocess.run([sys.executable, "-X", "importtime", "-c", "import kelda"], env=environment,
                              capture_output=True, text=True, check=True)
        line = [l for l in done.stderr.splitlines() if l.rstrip().endswith("| kelda")][-1]
        counted.append(int(line.split("|")[1]) / 1000)
    return (wall("import kelda") - wall("pass")) * 1000, statistics.median(counted), (
        wall("import kelda, numpy") - wall("pass")) * 1000


def main():
    parser = argparse.ArgumentParser(description="The Python package's speed goals.")
    parser.add_argument("--build", default="build-bench", help="the build tree with kelda_engine_interface_bench")
    parser.add_argument("--runs", type=int, default=10_000)
    parser.add_argument("--no-cluster", action="store_true", help="leave out the LocalCluster figure")
    parser.add_argument("--no-py-curves", action="store_true", help="run_many without the p-y curves used")
    args = parser.parse_args()

    import kelda
    from kelda import _kelda

    wall = kelda.Wall.read(TYPICAL)
    print(f"typical problem: {TYPICAL.name}, {wall.increments} increments, {len(wall.layers)} soil layers")

    cpp = cpp_interface_us(args.build)
    python = [t * 1e6 for t in per_call(lambda: kelda.run(wall))]
    python_texts = [t * 1e6 for t in per_call(lambda: kelda.run(wall, report=True))]
    print(f"kelda.run(wall)                         {python[0]:8.1f} us per run ({python[1]:.1f} us processor)")
    print(f"kelda.run(wall, report=True)            {python_texts[0]:8.1f} us per run ({python_texts[1]:.1f} us processor)")
    reference = cpp.get("BM_TypicalThroughInterface/py_curves:1")
    if reference:
        print(f"C++ interface (kelda_engine_interface_bench) {reference[0]:5.1f} us per run ({reference[1]:.1f} us processor)")
        print(f"  ratio of processor times: {python[1] / reference[1]:.2f}, "
              f"report kept {python_texts[1] / reference[1]:.2f}; goal <= 1.2")

    # Throughput on a machine that other work shares is what it gets of the
    # cores; the processor time a run costs (all threads and processes
    # counted) gives what two free cores would do.
    walls = [wall] * args.runs
    gather = {"py_curves": not args.no_py_curves}
    kelda.run_many(walls[:200], workers=2, **gather)
    wall_start, cpu_start = time.perf_counter(), time.process_time()
    kelda.run_many(walls, workers=2, **gather)
    local = args.runs / (time.perf_counter() - wall_start)
    local_cpu = (time.process_time() - cpu_start) / args.runs
    print(f"run_many, 2 threads, {args.runs} runs     {local:8.0f} runs/s; goal >= 4000"
          f"{' (without the p-y curves)' if args.no_py_curves else ''}")
    print(f"  {local_cpu * 1e6:.1f} us processor per run: {2 / local_cpu:.0f} runs/s on two free cores")

    if not args.no_cluster:
        import logging

        from distributed import Client, LocalCluster

        with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                          silence_logs=logging.ERROR) as cluster, Client(cluster) as client:
            kelda.run_many(walls[:400], client=client, **gather)

            def processor_time():
                return time.process_time() + sum(client.run(time.process_time).values())

            wall_start, cpu_start = time.perf_counter(), processor_time()
            kelda.run_many(walls, client=client, **gather)
            remote = args.runs / (time.perf_counter() - wall_start)
            remote_cpu = (processor_time() - cpu_start) / args.runs
        print(f"run_many, LocalCluster of 2 workers     {remote:8.0f} runs/s, {remote / local:.0%} of local; goal >= 80 %")
        print(f"  {remote_cpu * 1e6:.1f} us processor per run (client, scheduler and workers): "
              f"{local_cpu / remote_cpu:.0%} of local on two free cores")

    added, counted, with_numpy = import_ms()
    print(f"import kelda                            {added:8.1f} ms (importtime {counted:.1f} ms); goal <= 100")
    print(f"import kelda, numpy                     {with_numpy:8.1f} ms")
    print(f"(engine {_kelda.engine_version}, Python {sys.version.split()[0]}, load {os.getloadavg()[0]:.1f})")


if __name__ == "__main__":
    main()

"""Running analyses: one wall, or many walls on threads or on a Dask cluster."""

import math
import os

from . import _kelda
from .errors import InputError
from .results import result_of
from .wall import Wall

__all__ = ["run", "run_many"]


def _item(wall):
    """What the compiled module runs, and the name of the result."""
    if isinstance(wall, Wall):
        return wall._project, wall.name
    if isinstance(wall, (str, bytes, os.PathLike)):
        with open(wall, "rb") as f:
            data = f.read()
        return data, os.path.splitext(os.path.basename(os.fsdecode(wall)))[0]
    raise TypeError(f"a Wall or the path of a data file is needed, not {type(wall).__name__}")


def run(wall, report=False, *, py_curves=True):
    """Analyses a wall (a :class:`Wall`, or the path of a data file, which is
    then analysed as it stands, as ``kelda run`` does) in memory.

    Returns a :class:`~kelda.results.Result`. With ``report=True`` it keeps
    the texts of the report, the plot data and the notes; no file is written
    unless :meth:`Result.write_files` is called. ``py_curves=False`` leaves
    out the p-y curve each station used (a tenth of a large run's time).

    Raises :class:`InputError` with the engine reader's message when the
    engine refuses the data; a run that a soil routine stops is a result
    whose ending is ``"error"``.
    """
    item, name = _item(wall)
    output = _kelda.run(item, report, py_curves)
    result = result_of(output, name)
    if result.error is not None:
        error = result.error
        result.error = None
        raise InputError(error.message, error.line, error.item, error.source, result)
    return result


def _chunks(items, size):
    return [items[i : i + size] for i in range(0, len(items), size)]


class _NoProgress:
    def update(self, n):
        pass

    def close(self):
        pass


def progress_bar(total, enabled, description):
    """A tqdm bar when tqdm is installed and the caller wants one."""
    if not enabled:
        return _NoProgress()
    try:
        from tqdm.auto import tqdm
    except ImportError:
        return _NoProgress()
    return tqdm(total=total, desc=description, unit="run")


def run_batch(items, report=False, py_curves=True):
    """Runs a batch one after the other with the interpreter lock released
    (the task of one thread or one Dask worker)."""
    return _kelda.run_batch(list(items), report, py_curves)


def run_packed(data, report=False, py_curves=True):
    """A batch run on a Dask worker: the runs come back as one block of
    bytes, which costs far less to send than a list of runs."""
    return _kelda.run_packed(list(data), report, py_curves)


def run_many(walls, workers=None, client=None, *, report=False, py_curves=True, chunk_size=None, progress=False):
    """Analyses many walls and returns their results in the order given.

    Locally the runs share ``workers`` threads (by default one per core);
    the interpreter lock is released around each run, so the threads run
    side by side. With a ``dask.distributed.Client`` they run on its workers
    instead, in chunks of ``chunk_size`` runs (by default a quarter of the
    runs per worker thread, so that scheduling costs little); the workers
    need the package ``kelda`` too.

    A wall whose data the engine refuses does not stop the others: its
    result has ``ending == "error"`` and the :class:`InputError` in
    ``result.error``. ``progress=True`` shows a progress bar (tqdm).
    """
    walls = list(walls)
    items, names = zip(*(_item(w) for w in walls)) if walls else ((), ())
    if client is not None:
        outputs = _run_on_cluster(client, items, report, py_curves, chunk_size, progress)
    else:
        outputs = _run_on_threads(items, workers, report, py_curves, chunk_size, progress)
    return [result_of(o, n) for o, n in zip(outputs, names)]


def _run_on_threads(items, workers, report, py_curves, chunk_size, progress):
    workers = max(1, workers or os.cpu_count() or 1)
    size = chunk_size or max(1, min(256, math.ceil(len(items) / (workers * 4))))
    chunks = _chunks(list(items), size)
    bar = progress_bar(len(items), progress, "kelda")
    try:
        if workers == 1 or len(chunks) <= 1:
            outputs = []
            for chunk in chunks:
                outputs.extend(run_batch(chunk, report, py_curves))
                bar.update(len(chunk))
            return outputs
        from concurrent.futures import ThreadPoolExecutor

        with ThreadPoolExecutor(max_workers=workers) as pool:
            futures = [pool.submit(run_batch, chunk, report, py_curves) for chunk in chunks]
            outputs = []
            for chunk, future in zip(chunks, futures):
                outputs.extend(future.result())
                bar.update(len(chunk))
            return outputs
    finally:
        bar.close()


def cluster_chunk_size(client, count):
    threads = sum(client.nthreads().values()) or 1
    return max(1, min(5000, math.ceil(count / (threads * 4))))


def gather_in_order(client, futures, sizes, bar):
    """The results of futures in their order, the progress told as they come."""
    from distributed import as_completed

    position = {f.key: i for i, f in enumerate(futures)}
    results = [None] * len(futures)
    for future in as_completed(futures):
        i = position[future.key]
        results[i] = future.result()
        bar.update(sizes[i])
    return results


def _run_on_cluster(client, items, report, py_curves, chunk_size, progress):
    # The workers get the data files' texts (a project lives in this process),
    # with the layout of a wall's problems, which names them.
    data = [i.laid_out_text if isinstance(i, _kelda.Project) else i for i in items]
    chunks = _chunks(data, chunk_size or cluster_chunk_size(client, len(data)))
    bar = progress_bar(len(data), progress, "kelda")
    try:
        futures = client.map(run_packed, chunks, report=report, py_curves=py_curves, pure=False)
        batches = gather_in_order(client, futures, [len(c) for c in chunks], bar)
    finally:
        bar.close()
    return [o for batch in batches for o in _kelda.unpack(batch)]

// The compiled module `kelda._kelda`: the project data layer and the engine
// for the pure-Python package `kelda`, which is what users read and call.
// Only plain values cross here: bytes for file texts, floats and lists of
// rows for the project's values in file units, NumPy arrays that view the
// results without copying them. The interpreter lock is released around
// every read, change and run, so that threads run side by side.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "kelda/data/file_io.h"
#include "kelda/engine.h"
#include "run_output.h"
#include "wall_project.h"

namespace py = pybind11;
using kelda::data::DataFormat;
using kelda::python::BlockChanges;
using kelda::python::ChangeError;
using kelda::python::ProblemOutput;
using kelda::python::ReadFailure;
using kelda::python::RunOptions;
using kelda::python::RunOutput;
using kelda::python::WallProject;

namespace {

// A project as Python holds it: shared and never changed.
struct Project {
    std::shared_ptr<const WallProject> p;
};

using RunHandle = std::shared_ptr<RunOutput>;

// Engine and reader texts are ASCII, but a word quoted from a broken file may
// hold any byte: such bytes show as U+FFFD rather than failing.
py::str text(const std::string& s) {
    PyObject* o = PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), "replace");
    if (o == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(o);
}

DataFormat formatOf(int format) {
    switch (format) {
    case 1:
        return DataFormat::Format2013;
    case 2:
        return DataFormat::Format30;
    case 3:
        return DataFormat::Format20;
    default:
        throw py::value_error("the data format is 1 (2013), 2 (3.0) or 3 (2.0)");
    }
}

BlockChanges blockChanges(const py::dict& d) {
    BlockChanges c;
    if (d.contains("title") && !d["title"].is_none()) c.title = d["title"].cast<std::string>();
    if (d.contains("units") && !d["units"].is_none()) c.units = d["units"].cast<int>();
    if (d.contains("increments") && !d["increments"].is_none()) c.increments = d["increments"].cast<int>();
    if (d.contains("increment_length") && !d["increment_length"].is_none())
        c.incrementLength = d["increment_length"].cast<double>();
    if (d.contains("scalars")) c.scalars = d["scalars"].cast<std::vector<std::pair<std::string, double>>>();
    if (d.contains("tables"))
        c.tables = d["tables"].cast<std::vector<std::pair<std::string, kelda::python::Rows>>>();
    return c;
}

// A read-only NumPy array over a vector of the run, which `base` keeps alive.
template <typename T> py::array view(const std::vector<T>& v, py::handle base) {
    py::array_t<T> a({static_cast<py::ssize_t>(v.size())}, {static_cast<py::ssize_t>(sizeof(T))}, v.data(),
                     base);
    py::detail::array_proxy(a.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    return a;
}

const ProblemOutput& problemAt(const RunOutput& run, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= run.problems.size())
        throw py::index_error("no such problem");
    return run.problems[static_cast<std::size_t>(index)];
}

py::array stationArray(const py::object& self, int index, const std::string& name) {
    const ProblemOutput& p = problemAt(self.cast<const RunOutput&>(), index);
    if (name == "station") return view(p.station, self);
    const std::pair<const char*, const std::vector<double>*> columns[] = {
        {"depth", &p.depth},
        {"deflection", &p.deflection},
        {"slope", &p.slope},
        {"moment", &p.moment},
        {"shear", &p.shear},
        {"reaction", &p.reaction},
        {"ei", &p.ei},
        {"pressure_depth", &p.pressureDepth},
        {"pressure_total", &p.pressureTotal},
        {"pressure_without_surcharge", &p.pressureWithoutSurcharge},
        {"pressure_surcharge", &p.pressureSurcharge},
    };
    for (const auto& [n, values] : columns)
        if (name == n) return view(*values, self);
    throw py::key_error(name);
}

py::dict problemInfo(const RunOutput& run, int index) {
    const ProblemOutput& p = problemAt(run, index);
    py::dict d;
    d["name"] = text(p.name);
    d["number"] = p.number;
    d["units"] = p.units;
    d["iterations"] = p.iterations;
    d["ending"] = text(p.ending);
    d["message"] = text(p.message);
    py::list warnings;
    for (const std::string& w : p.warnings) warnings.append(text(w));
    d["warnings"] = warnings;
    d["stop_code"] = text(p.stopCode);
    const auto& s = p.summary;
    d["summary"] = py::make_tuple(s.topDeflection, s.maxDeflection, s.maxDeflectionDepth, s.maxMoment,
                                  s.maxMomentDepth, s.maxShear, s.maxShearDepth);
    return d;
}

// The text of a data file with the layout of its problems already known
// (a wall's text sent to a Dask worker), so that the worker need not read
// the text with the program's reader only to name the problems.
struct LaidOutText {
    std::string text;
    kelda::python::RunLayout layout;
};

using RunItem = std::variant<Project, std::string, LaidOutText>;

// Dask's worker processes ask the C library to hand freed memory back to the
// system at once (MALLOC_TRIM_THRESHOLD_, which also fixes the size above
// which blocks are mapped one by one). The engine makes and frees a problem
// record of some 200 KB per run; so set, every run would map it anew and
// fault in its pages, which costs half as much again as the run. While a
// batch runs, freed memory is kept; afterwards the process's own setting
// holds again.
class BatchMemory {
public:
    BatchMemory() {
        if (trimThreshold() >= 0 && running_.fetch_add(1) == 0) mallopt(M_TRIM_THRESHOLD, 256 << 20);
    }
    ~BatchMemory() {
        if (trimThreshold() >= 0 && running_.fetch_sub(1) == 1) mallopt(M_TRIM_THRESHOLD, trimThreshold());
    }
    BatchMemory(const BatchMemory&) = delete;
    BatchMemory& operator=(const BatchMemory&) = delete;

private:
    // The process's setting, or -1 when it has none (the library then adapts
    // its thresholds itself, which a call to mallopt would end).
    static int trimThreshold() {
        static const int threshold = [] {
            const char* value = std::getenv("MALLOC_TRIM_THRESHOLD_");
            if (value == nullptr || *value == '\0') return -1;
            mallopt(M_MMAP_THRESHOLD, 4 << 20);
            return std::atoi(value);
        }();
        return threshold;
    }
    static inline std::atomic<int> running_{0};
};

RunHandle runOne(const RunItem& item, const RunOptions& options) {
    if (const Project* project = std::get_if<Project>(&item))
        return std::make_shared<RunOutput>(
            kelda::python::runText(project->p->text(), kelda::python::layoutOf(*project->p), options));
    if (const LaidOutText* laidOut = std::get_if<LaidOutText>(&item))
        return std::make_shared<RunOutput>(kelda::python::runText(laidOut->text, laidOut->layout, options));
    const std::string& data = std::get<std::string>(item);
    return std::make_shared<RunOutput>(
        kelda::python::runText(data, kelda::python::layoutOfText(data), options));
}

// A project, the bytes of a data file, or (bytes, stage count, long term).
RunItem runItem(const py::handle& h) {
    if (py::isinstance<Project>(h)) return h.cast<Project>();
    if (py::isinstance<py::bytes>(h)) return h.cast<std::string>();
    if (py::isinstance<py::tuple>(h) && py::len(h) == 3) {
        const py::tuple t = h.cast<py::tuple>();
        kelda::python::RunLayout layout;
        layout.known = true;
        layout.stageCount = t[1].cast<int>();
        layout.longTerm = t[2].cast<bool>();
        return LaidOutText{t[0].cast<std::string>(), layout};
    }
    throw py::type_error("a project or the bytes of a data file is needed");
}

} // namespace

PYBIND11_MODULE(_kelda, m) {
    m.doc() = "The engine and the project data layer of Kelda 2013 (used through the package kelda).";
    m.attr("engine_version") = kelda::engineVersion();

    static py::exception<ReadFailure> readError(m, "ReadError", PyExc_ValueError);
    py::register_exception_translator([](std::exception_ptr e) {
        try {
            if (e) std::rethrow_exception(e);
        } catch (const ReadFailure& f) {
            readError(f.what());
        } catch (const ChangeError& f) {
            PyErr_SetString(PyExc_ValueError, f.what());
        }
    });

    py::class_<Project>(m, "Project")
        .def_property_readonly("text", [](const Project& s) { return py::bytes(s.p->text()); })
        .def_property_readonly("title", [](const Project& s) { return py::bytes(s.p->title()); })
        .def_property_readonly("stage_count", [](const Project& s) { return s.p->stageCount(); })
        .def_property_readonly("laid_out_text",
                               [](const Project& s) {
                                   const kelda::python::RunLayout layout = kelda::python::layoutOf(*s.p);
                                   return py::make_tuple(py::bytes(s.p->text()), layout.stageCount,
                                                         layout.longTerm);
                               })
        .def("units", [](const Project& s, int block) { return s.p->units(block); })
        .def("scalar",
             [](const Project& s, int block, const std::string& name) { return s.p->scalar(block, name); })
        .def("table",
             [](const Project& s, int block, const std::string& name) { return s.p->table(block, name); })
        .def("stage",
             [](const Project& s, int index) {
                 py::gil_scoped_release unlocked;
                 return Project{s.p->stage(index)};
             })
        .def("changed",
             [](const Project& s, const py::list& changes) {
                 std::vector<BlockChanges> blocks;
                 for (const py::handle& c : changes) blocks.push_back(blockChanges(c.cast<py::dict>()));
                 std::vector<std::string> notes;
                 Project changed;
                 {
                     py::gil_scoped_release unlocked;
                     changed = Project{s.p->changed(blocks, &notes)};
                 }
                 py::list lines;
                 for (const std::string& note : notes) lines.append(text(note));
                 return py::make_tuple(changed, lines);
             })
        .def_static("staged", [](const std::vector<Project>& stages) {
            std::vector<std::shared_ptr<const WallProject>> projects;
            for (const Project& s : stages) projects.push_back(s.p);
            py::gil_scoped_release unlocked;
            return Project{WallProject::staged(projects)};
        });

    m.def(
        "read_project",
        [](const py::bytes& data, int format) {
            std::string text = data;
            const DataFormat f = formatOf(format);
            py::gil_scoped_release unlocked;
            return Project{WallProject::read(std::move(text), f)};
        },
        py::arg("text"), py::arg("format") = 1);
    m.def("write_file", [](const py::bytes& path, const py::bytes& data) {
        const std::string name = path;
        const std::string contents = data;
        kelda::data::FileResult written;
        {
            py::gil_scoped_release unlocked;
            written = kelda::data::WriteFileAtomically(name, contents);
        }
        if (!written) {
            PyErr_SetObject(PyExc_OSError, text(written.message).ptr());
            throw py::error_already_set();
        }
    });
    m.def("scalar_names", &WallProject::scalarNames);
    m.def("table_names", &WallProject::tableNames);
    m.def("table_row_limits", [](const std::string& name) { return WallProject::tableRowLimits(name); });

    py::class_<RunOutput, RunHandle>(m, "RunOutput")
        .def_property_readonly("ending", [](const RunOutput& r) { return text(r.ending); })
        .def_property_readonly("message", [](const RunOutput& r) { return text(r.message); })
        .def_property_readonly("input_error", [](const RunOutput& r) { return r.inputError; })
        .def_property_readonly("py_curves", [](const RunOutput& r) { return r.pyCurves; })
        .def_property_readonly("problem_count", [](const RunOutput& r) { return r.problems.size(); })
        .def_property_readonly("report", [](const RunOutput& r) { return py::bytes(r.report); })
        .def_property_readonly("plot", [](const RunOutput& r) { return py::bytes(r.plot); })
        .def_property_readonly("notes", [](const RunOutput& r) { return py::bytes(r.notes); })
        .def_property_readonly("console", [](const RunOutput& r) { return text(r.console); })
        .def("problem", &problemInfo)
        .def("array", &stationArray)
        .def("curves",
             [](const py::object& self, int index) {
                 const ProblemOutput& p = problemAt(self.cast<const RunOutput&>(), index);
                 return py::make_tuple(view(p.curveStation, self), view(p.curveDepth, self),
                                       view(p.curveStart, self), view(p.curveY, self), view(p.curveP, self));
             })
        .def(py::pickle([](const RunOutput& r) { return py::bytes(r.serialize()); },
                        [](const py::bytes& b) {
                            try {
                                return std::make_shared<RunOutput>(
                                    RunOutput::deserialize(std::string_view(b)));
                            } catch (const std::invalid_argument& e) {
                                throw py::value_error(e.what());
                            }
                        }));

    m.def(
        "run",
        [](const py::handle& item, bool texts, bool pyCurves) {
            const auto one = runItem(item);
            py::gil_scoped_release unlocked;
            return runOne(one, RunOptions{texts, pyCurves});
        },
        py::arg("item"), py::arg("texts") = false, py::arg("py_curves") = true);
    m.def(
        "run_batch",
        [](const py::list& items, bool texts, bool pyCurves) {
            std::vector<RunItem> batch;
            for (const py::handle& h : items) batch.push_back(runItem(h));
            std::vector<RunHandle> outputs;
            outputs.reserve(batch.size());
            {
                py::gil_scoped_release unlocked;
                const BatchMemory memory;
                for (const auto& one : batch) outputs.push_back(runOne(one, RunOptions{texts, pyCurves}));
            }
            return outputs;
        },
        py::arg("items"), py::arg("texts") = false, py::arg("py_curves") = true);

    // Many runs as one block of bytes, to send between processes: a list of
    // runs would be serialized run by run.
    m.def("pack", [](const std::vector<RunHandle>& runs) {
        const std::size_t size = kelda::python::packedSize(runs);
        PyObject* bytes = PyBytes_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(size));
        if (bytes == nullptr) throw py::error_already_set();
        py::bytes packed = py::reinterpret_steal<py::bytes>(bytes);
        char* buffer = PyBytes_AS_STRING(bytes);
        {
            py::gil_scoped_release unlocked;
            kelda::python::packInto(runs, buffer);
        }
        return packed;
    });
    // A batch run whose runs are packed as they are made: a Dask worker keeps
    // one run at a time besides the block it sends.
    m.def(
        "run_packed",
        [](const py::list& items, bool texts, bool pyCurves) {
            std::vector<RunItem> batch;
            for (const py::handle& h : items) batch.push_back(runItem(h));
            std::string packed;
            {
                py::gil_scoped_release unlocked;
                const BatchMemory memory;
                for (std::size_t i = 0; i < batch.size(); ++i) {
                    const RunHandle run = runOne(batch[i], RunOptions{texts, pyCurves});
                    kelda::python::appendPacked(packed, *run);
                    if (i == 0) packed.reserve(packed.size() * batch.size() + packed.size() / 8);
                }
            }
            if (packed.empty()) packed.assign(sizeof(std::uint32_t), '\0');
            return py::bytes(packed);
        },
        py::arg("items"), py::arg("texts") = false, py::arg("py_curves") = true);
    m.def("unpack", [](const py::bytes& packed) {
        const std::string_view bytes(packed);
        try {
            return kelda::python::unpackRuns(bytes);
        } catch (const std::invalid_argument& e) {
            throw py::value_error(e.what());
        }
    });
}

#include "plot_command.h"

#include "graphs/graph_export.h"
#include "graphs/graph_renderer.h"
#include "kelda/data/program_data.h"
#include "kelda/results/plot_loading.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

namespace kelda::plot {

namespace {

using results::GraphSet;
using results::TGraphPlot;

// Letter-size landscape at a resolution that prints sharp and reads on screen.
constexpr double kDefaultWidthInches = 8.0;
constexpr double kDefaultHeightInches = 6.0;
constexpr int kDefaultDpi = 150;

TGraphPlot* graphNamed(GraphSet& set, const std::string& name) {
    const std::map<std::string, TGraphPlot*> graphs = {
        {"deflection", &set.pltDef}, {"moment", &set.pltMom},      {"shear", &set.pltShear},
        {"reaction", &set.pltSoil},  {"dms", &set.pltDMS},         {"py", &set.pltPY},
        {"pressure", &set.pltLD},    {"combined", &set.PltCombine}};
    const auto it = graphs.find(name);
    return it == graphs.end() ? nullptr : it->second;
}

std::optional<double> parseNumber(const std::string& text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool hasDrawableCurve(const TGraphPlot& g) {
    for (const auto& line : g.List(results::LineList::Lines))
        if (line->Points.size() > 1) return true;
    return false;
}

struct Options {
    std::string plotFile, graph, out, dataFile;
    double width = kDefaultWidthInches, height = kDefaultHeightInches;
    int dpi = kDefaultDpi;
    bool wall = false;
    bool help = false;
};

// Parses the arguments; returns an empty string or the problem.
std::string parse(const std::vector<std::string>& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) -> std::string {
            if (i + 1 >= args.size()) return a + " needs a value";
            into = args[++i];
            return {};
        };
        std::string text, problem;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--graph") {
            problem = value(o.graph);
        } else if (a == "--out" || a == "-o") {
            problem = value(o.out);
        } else if (a == "--data") {
            problem = value(o.dataFile);
        } else if (a == "--wall") {
            o.wall = true;
        } else if (a == "--width" || a == "--height") {
            problem = value(text);
            if (problem.empty()) {
                const auto v = parseNumber(text);
                if (!v || *v < 1 || *v > 100) return a + " takes inches from 1 to 100, not '" + text + "'";
                (a == "--width" ? o.width : o.height) = *v;
            }
        } else if (a == "--dpi") {
            problem = value(text);
            if (problem.empty()) {
                const auto v = parseNumber(text);
                if (!v || *v < 24 || *v > 1200 || *v != std::floor(*v))
                    return "--dpi takes a whole number from 24 to 1200, not '" + text + "'";
                o.dpi = int(*v);
            }
        } else if (!a.empty() && a[0] == '-') {
            return "unknown option " + a;
        } else if (o.plotFile.empty()) {
            o.plotFile = a;
        } else {
            return "one plot data file only (" + o.plotFile + ", " + a + ")";
        }
        if (!problem.empty()) return problem;
    }
    if (o.help) return {};
    if (o.plotFile.empty()) return "no plot data file given";
    if (o.graph.empty()) return "--graph is required";
    if (o.out.empty()) return "--out is required";
    return {};
}

} // namespace

const std::vector<std::string>& graphNames() {
    static const std::vector<std::string> names = {"py",       "deflection", "moment",   "shear",
                                                   "reaction", "dms",        "pressure", "combined"};
    return names;
}

std::string usage() {
    return "Usage: kelda-plot WALL.kl4p --graph NAME --out FILE.png|.svg|.pdf\n"
           "                  [--width IN] [--height IN] [--dpi D] [--data WALL.kl4d] [--wall]\n"
           "\n"
           "Draws one result graph of a plot data file, as the graph window shows it.\n"
           "\n"
           "  --graph NAME   py, deflection, moment, shear, reaction, dms (deflection,\n"
           "                 moment and shear side by side), pressure, combined\n"
           "  --out FILE     the picture; its suffix chooses PNG, SVG or PDF\n"
           "  --width IN     picture width in inches (default 8)\n"
           "  --height IN    picture height in inches (default 6)\n"
           "  --dpi D        pixels per inch (default 150)\n"
           "  --data FILE    the wall data file: unit names, short-/long-term names and\n"
           "                 the soil layers drawn beside the dms graph\n"
           "  --wall         draw the wall and the excavation in that soil column\n"
           "\n"
           "Exit status: 0 written, 1 the picture could not be written, 2 a wrong\n"
           "argument or a plot or data file that is missing or cannot be read.\n";
}

int runPlot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    if (const std::string problem = parse(args, o); !problem.empty()) {
        err << "kelda-plot: " << problem << "\n" << usage();
        return kBadInput;
    }
    if (o.help) {
        out << usage();
        return kWritten;
    }
    GraphSet graphs;
    TGraphPlot* graph = graphNamed(graphs, o.graph);
    if (!graph) {
        err << "kelda-plot: unknown graph '" << o.graph
            << "'; one of py, deflection, moment, shear, reaction, dms, pressure, combined\n";
        return kBadInput;
    }
    if (graphs::pictureFormatFor(QString::fromStdString(o.out)) == graphs::PictureFormat::Unknown ||
        graphs::pictureFormatFor(QString::fromStdString(o.out)) == graphs::PictureFormat::Bmp) {
        err << "kelda-plot: " << o.out << ": the picture's name must end in .png, .svg or .pdf\n";
        return kBadInput;
    }

    std::error_code ec;
    if (!std::filesystem::is_regular_file(o.plotFile, ec)) {
        err << "kelda-plot: cannot open the plot data file " << o.plotFile << "\n";
        return kBadInput;
    }
    results::ProjectForGraphs project;
    project.units = 0; // the file's own units flag, unless a data file says otherwise
    if (!o.dataFile.empty()) {
        if (!std::filesystem::is_regular_file(o.dataFile, ec)) {
            err << "kelda-plot: cannot open the wall data file " << o.dataFile << "\n";
            return kBadInput;
        }
        data::TProgramData wall;
        const data::FileResult read = wall.ReadDataFile(o.dataFile, data::FormatFromFileName(o.dataFile));
        if (!read) {
            // The reader's message carries a CR between its two parts, as the
            // program's boxes show it; on a terminal that would overwrite the line.
            std::string message = read.message;
            std::replace(message.begin(), message.end(), '\r', ' ');
            err << "kelda-plot: " << o.dataFile << ": " << message << "\n";
            return kBadInput;
        }
        project = results::ProjectForGraphsOf(wall);
    }
    std::string error;
    if (!results::LoadPlotData(o.plotFile, graphs, project, &error)) {
        err << "kelda-plot: " << o.plotFile << ": " << (error.empty() ? "the file ends early" : error)
            << "\n";
        return kBadInput;
    }
    if (!hasDrawableCurve(*graph)) {
        err << "kelda-plot: " << o.plotFile << " holds no curve of two or more points for the " << o.graph
            << " graph\n";
        return kBadInput;
    }
    graphs::activateCurves(*graph);
    // The soil column when the data file gives soil layers, or the wall alone
    // when it is asked for.
    const int bands = int(graph->List(results::LineList::Layers).size());
    const bool wall = o.wall && bands > graph->WallLineCount;
    if (graphs::hasSoilBands(*graph) || wall) {
        graph->ShowLayers = true;
        graph->ShowWall = wall;
    }
    const graphs::GraphView view = graphs::makeView(*graph, results::Surface::Bitmap);
    QString message;
    if (!graphs::saveGraphPicture(*graph, view, QString::fromStdString(o.out), o.width, o.height, o.dpi,
                                  &message)) {
        err << "kelda-plot: " << message.toStdString() << "\n";
        return kWriteFailed;
    }
    return kWritten;
}

} // namespace kelda::plot

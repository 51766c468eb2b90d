/*
 * Turns the kelda-plot command line into picture files. parse fills an Options record and enforces
 * its rules. runPlot then checks the graph name, the picture suffix and the plot file. projectFor
 * builds the project the graphs are loaded with, from the wall data file or, for names only, from
 * the .kl4d beside the plot file. LoadPlotData fills one GraphSet, and drawGraph writes either the
 * graph asked for or every graph with a drawable curve into a folder, with each failure printed on
 * err and mapped to kBadInput or kWriteFailed.
 */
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
#include <optional>

namespace kelda::plot {

namespace {

using results::GraphSet;
using results::TGraphPlot;

namespace fs = std::filesystem;

// Matches the name against GraphNames() at the same index as set.all(), so both lists must keep
// the same order; any other name, "all" included, gives null.
TGraphPlot* graphNamed(GraphSet& set, const std::string& name) {
    const auto graphs = set.all();
    for (std::size_t i = 0; i < graphs.size(); ++i)
        if (name == results::GraphNames()[i]) return graphs[i];
    return nullptr;
}

// Only text that from_chars reads whole as a finite number passes: "6.5" gives 6.5, while "6.5in",
// "" and "inf" give nullopt.
std::optional<double> parseNumber(const std::string& text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A curve of one point, or curves only in lists other than Lines, leave nothing to draw.
bool hasDrawableCurve(const TGraphPlot& g) {
    for (const auto& line : g.List(results::LineList::Lines))
        if (line->Points.size() > 1) return true;
    return false;
}

// The same figure as the program's Save Picture gives.
struct Options {
    // format names only the pictures of --graph all; a single picture's format comes from the
    // suffix of out.
    std::string plotFile, graph, out, dataFile, format = "png";
    double width = graphs::kPictureWidthInches, height = graphs::kPictureHeightInches;
    int dpi = graphs::kPictureDpi;
    bool wall = false;
    bool blackAndWhite = false;
    bool help = false;
};

// Parses the arguments; returns an empty string or the problem.
std::string parse(const std::vector<std::string>& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // value takes the next argument and moves i past it, so "--graph moment" consumes both
        // words; at the last argument it returns the problem and leaves into unchanged.
        auto value = [&](std::string& into) -> std::string {
            if (i + 1 >= args.size()) return a + " needs a value";
            into = args[++i];
            return {};
        };
        // text holds a numeric value until it is checked; a problem from value is returned after
        // the whole if chain.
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
        } else if (a == "--black-and-white") {
            o.blackAndWhite = true;
        } else if (a == "--format") {
            problem = value(o.format);
            // The format is checked only when a value was taken; otherwise the "needs a value"
            // problem is returned below.
            if (problem.empty() && o.format != "png" && o.format != "svg" && o.format != "pdf")
                return "--format takes png, svg or pdf, not '" + o.format + "'";
        } else if (a == "--width" || a == "--height") {
            problem = value(text);
            if (problem.empty()) {
                const auto v = parseNumber(text);
                // For example --width 6.5 sets 6.5 inches, while --width 0.5 or --width 200 ends
                // parsing with this message.
                if (!v || *v < 1 || *v > 100) return a + " takes inches from 1 to 100, not '" + text + "'";
                (a == "--width" ? o.width : o.height) = *v;
            }
        } else if (a == "--dpi") {
            problem = value(text);
            if (problem.empty()) {
                const auto v = parseNumber(text);
                // "300" is accepted, "300.5" fails the whole-number test and "2000" the range; the
                // cast is exact once both pass.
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
    // Help skips the required-argument checks, so "--help" alone is a valid command line.
    if (o.help) return {};
    if (o.plotFile.empty()) return "no plot data file given";
    if (o.graph.empty()) return "--graph is required";
    if (o.out.empty()) return "--out is required";
    if (o.wall && o.dataFile.empty())
        return "--wall draws the wall of the data file's soil column: give the wall data file with --data";
    return {};
}

} // namespace

// Built once on the first call; the reference stays valid for the rest of the process.
const std::vector<std::string>& graphNames() {
    static const std::vector<std::string> names(results::GraphNames().begin(), results::GraphNames().end());
    return names;
}

std::string usage() {
    return "Usage: kelda-plot WALL.kl4p --graph NAME --out FILE.png|.svg|.pdf\n"
           "       kelda-plot WALL.kl4p --graph all --out DIR/ [--format png|svg|pdf]\n"
           "                  [--width IN] [--height IN] [--dpi D] [--data WALL.kl4d] [--wall]\n"
           "                  [--black-and-white]\n"
           "\n"
           "Draws the result graphs of a plot data file, as the graph window shows them\n"
           "and its Save Picture writes them.\n"
           "\n"
           "  --graph NAME   py, deflection, moment, shear, reaction, dms (deflection,\n"
           "                 moment and shear side by side), pressure, combined; or all:\n"
           "                 every graph the file holds, into the folder --out names,\n"
           "                 each called after the plot file and the graph\n"
           "                 (WALL-deflection.png)\n"
           "  --out FILE     the picture; its suffix chooses PNG, SVG or PDF\n"
           "  --format F     the pictures of --graph all: png (default), svg or pdf\n"
           "  --width IN     picture width in inches (default 6.5)\n"
           "  --height IN    picture height in inches (default 4.5)\n"
           "  --dpi D        pixels per inch (default 300)\n"
           "  --data FILE    the wall data file: unit names, set names, the soil layers\n"
           "                 beside the dms graph and the excavation level, water tables\n"
           "                 and supports across the depth graphs (without it, the data\n"
           "                 file beside the plot file names the sets)\n"
           "  --wall         draw the wall and the excavation in that soil column\n"
           "  --black-and-white  every curve in black, told apart by dashes and markers\n"
           "\n"
           "Exit status: 0 written, 1 a picture could not be written, 2 a wrong\n"
           "argument or a plot or data file that is missing or cannot be read.\n";
}

namespace {

// The project the graphs take their names and marks from: the data file
// given, or, for the names alone, the data file beside the plot file.
int projectFor(const Options& o, results::ProjectForGraphs& project, std::ostream& err) {
    // Left at 0 when only the neighbouring file is read, since that branch copies only the
    // long-term flag and the title.
    project.units = 0; // the file's own units flag, unless a data file says otherwise
    std::error_code ec;
    if (!o.dataFile.empty()) {
        // A missing data file stops here with kBadInput, before any read.
        if (!fs::is_regular_file(o.dataFile, ec)) {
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
        // A data file that reads cleanly supplies the whole project, units included.
        project = results::ProjectForGraphsOf(wall);
        return kWritten;
    }
    // Without --data, a .kl4d of the same base name is optional: if it is absent or fails to read,
    // the graphs load with the defaults and no message.
    fs::path beside(o.plotFile);
    beside.replace_extension(".kl4d");
    if (fs::is_regular_file(beside, ec)) {
        data::TProgramData wall;
        if (wall.ReadDataFile(beside.string(), data::FormatFromFileName(beside.string()))) {
            project.longTerm = wall.LongTerm;
            project.title = wall.Title;
        }
    }
    return kWritten;
}

bool hasPicture(const TGraphPlot& g) {
    return hasDrawableCurve(g);
}

// Draws one graph into `out`.
int drawGraph(TGraphPlot& graph, const Options& o, const std::string& out, std::ostream& err) {
    // Curves are activated before the layer flags and the view are built from the graph.
    graphs::activateCurves(graph);
    // The soil column when the data file gives soil layers, or the wall alone
    // when it is asked for.
    const int bands = int(graph.List(results::LineList::Layers).size());
    // --wall takes effect only when the Layers list holds more entries than WallLineCount;
    // otherwise no wall is drawn.
    const bool wall = o.wall && bands > graph.WallLineCount;
    // The two flags are set only in this case, so otherwise the graph keeps the values loading
    // gave it.
    if (graphs::hasSoilBands(graph) || wall) {
        graph.ShowLayers = true;
        graph.ShowWall = wall;
    }
    // The view is made for the bitmap surface whatever the output format; black and white is
    // applied on top of it.
    graphs::GraphView view = graphs::makeView(graph, results::Surface::Bitmap);
    view.blackAndWhite = o.blackAndWhite;
    QString message;
    if (!graphs::saveGraphPicture(graph, view, QString::fromStdString(out), o.width, o.height, o.dpi,
                                  &message)) {
        err << "kelda-plot: " << message.toStdString() << "\n";
        return kWriteFailed;
    }
    return kWritten;
}

} // namespace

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
    // "all" is tested before the name lookup, so it never counts as an unknown graph.
    const bool all = o.graph == "all";
    TGraphPlot* graph = all ? nullptr : graphNamed(graphs, o.graph);
    if (!all && !graph) {
        err << "kelda-plot: unknown graph '" << o.graph
            << "'; one of all, py, deflection, moment, shear, reaction, dms, pressure, combined\n";
        return kBadInput;
    }
    const graphs::PictureFormat format = graphs::pictureFormatFor(QString::fromStdString(o.out));
    // Bmp is refused here although the suffix lookup knows it; with all, the suffix is not
    // checked, since names come from pictureBaseName and --format.
    if (!all && (format == graphs::PictureFormat::Unknown || format == graphs::PictureFormat::Bmp)) {
        err << "kelda-plot: " << o.out << ": the picture's name must end in .png, .svg or .pdf\n";
        return kBadInput;
    }
    std::error_code ec;
    // A folder that does not exist yet is allowed (it is created below); an existing plain file is
    // refused before anything is read.
    if (all && fs::exists(o.out, ec) && !fs::is_directory(o.out, ec)) {
        err << "kelda-plot: " << o.out << ": --graph all writes into a folder, and this is a file\n";
        return kBadInput;
    }

    // The plot file is checked only after every argument check and before the data file, so a bad
    // data file is reported only once the plot file exists.
    if (!fs::is_regular_file(o.plotFile, ec)) {
        err << "kelda-plot: cannot open the plot data file " << o.plotFile << "\n";
        return kBadInput;
    }
    results::ProjectForGraphs project;
    // projectFor returns kWritten on success; any other status is passed straight out.
    if (const int status = projectFor(o, project, err); status != kWritten) return status;
    std::string error;
    if (!results::LoadPlotData(o.plotFile, graphs, project, &error)) {
        // LoadPlotData can fail without a message, which this command reports as a file that ends
        // early.
        err << "kelda-plot: " << o.plotFile << ": " << (error.empty() ? "the file ends early" : error)
            << "\n";
        return kBadInput;
    }
    if (!all) {
        // A single graph with nothing drawable is a bad input, and no file is written.
        if (!hasPicture(*graph)) {
            err << "kelda-plot: " << o.plotFile << " holds no curve of two or more points for the " << o.graph
                << " graph\n";
            return kBadInput;
        }
        return drawGraph(*graph, o, o.out, err);
    }

    // Every graph the file holds, named as Save Picture names them.
    fs::create_directories(o.out, ec);
    // An existing folder is not an error; only a failure to create it sets ec.
    if (ec) {
        err << "kelda-plot: cannot make the folder " << o.out << ": " << ec.message() << "\n";
        return kWriteFailed;
    }
    // status keeps the worst exit code so far (0 written, 1 write failed); after a failed picture
    // the loop still draws the rest.
    int status = kWritten, written = 0;
    for (TGraphPlot* g : graphs.all()) {
        if (!hasPicture(*g)) continue;
        const std::string name = graphs::pictureBaseName(*g).toStdString() + "." + o.format;
        status = std::max(status, drawGraph(*g, o, (fs::path(o.out) / name).string(), err));
        ++written;
    }
    // written counts attempted pictures, failed ones included, so this fires only when no graph
    // had a drawable curve.
    if (written == 0) {
        err << "kelda-plot: " << o.plotFile << " holds no curve of two or more points to draw\n";
        return kBadInput;
    }
    return status;
}

} // namespace kelda::plot

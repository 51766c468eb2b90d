// Pictures and pages of a graph: the same renderer on an image, an SVG
// document, a PDF file or a printer, laid out with the picture and page rules
// (legend box drawn in, soil column half an inch wide in pictures, page
// margins on paper).
#pragma once

#include "graphs/graph_renderer.h"

#include <QImage>
#include <QString>

class QMimeData;
class QPrinter;

namespace kelda::graphs {

// A graph saved, copied or drawn by kelda-plot unless asked otherwise: a PNG
// figure of 6.5 x 4.5 in (the text width of a letter page) at 300 pixels per
// inch, as printers and journals ask.
inline constexpr double kPictureWidthInches = 6.5;
inline constexpr double kPictureHeightInches = 4.5;
inline constexpr int kPictureDpi = 300;

// The name a picture or a print of the graph gets: the project's (the plot
// file's) name and the graph's short name, "three-stages-deflection"; the
// graph's short name alone when it came from no file.
QString pictureBaseName(const TGraphPlot& graph);
// That name with `suffix` in the project's folder (the plot file's folder),
// or in the current folder when the graph came from no file.
QString defaultPicturePath(const TGraphPlot& graph, const QString& suffix);

// The graph for the clipboard: a PNG image of the default picture size
// (as image data, which every program takes) and the same drawing as SVG
// ("image/svg+xml"), for programs that keep vector drawings.
QMimeData* graphMimeData(const TGraphPlot& graph, const GraphView& view);

// Page margins in thousandths of an inch (the graph window's page set-up
// starts with one inch on every side).
struct PageMargins {
    int left = 1000, top = 1000, right = 1000, bottom = 1000;
};

// A picture of widthInches x heightInches at `dpi` pixels per inch: an image
// of round(width * dpi) x round(height * dpi) pixels, drawn at that resolution.
// Sizes that do not make a picture of at least 1 x 1 pixel, or whose pixel
// count the memory cannot hold, give a null image.
QImage renderImage(const TGraphPlot& graph, const GraphView& view, double widthInches, double heightInches,
                   int dpi);

// The picture kinds a graph is saved as, by the file name's suffix (bmp, png,
// svg, pdf; case ignored). Unknown suffixes are refused with a message.
enum class PictureFormat { Bmp, Png, Svg, Pdf, Unknown };
PictureFormat pictureFormatFor(const QString& fileName);

// Saves the graph to `fileName` in the format of its suffix: BMP and PNG as
// images, SVG as vector drawing of the same size, PDF as one page of that
// size. The file is written beside the target and renamed into place, so a
// failed save leaves an existing file as it was. Returns false with `error`
// set ("Cannot write ...").
bool saveGraphPicture(const TGraphPlot& graph, const GraphView& view, const QString& fileName,
                      double widthInches, double heightInches, int dpi, QString* error);

// The client rectangle of a page in device pixels: the margins converted at
// the printer's resolution, never inside the unprintable offsets, with the
// painter's origin at the printable area (offX, offY).
QRect paperClientRect(QSize pagePixels, QPoint printableOffset, int ppiX, int ppiY,
                      const PageMargins& margins);

// Prints the graph on one page of `printer` (a real printer or PDF output),
// with the graph's Caption as the job title. Returns false with `error` set
// when the page cannot be started.
bool printGraph(QPrinter& printer, const TGraphPlot& graph, const GraphView& view, const PageMargins& margins,
                QString* error);

} // namespace kelda::graphs

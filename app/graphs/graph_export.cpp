/*
 * Turns a graph into pictures and printed pages by running renderGraph on different paint devices:
 * a QImage for BMP and PNG, a QSvgGenerator for SVG, a QPdfWriter for PDF and a QPrinter for
 * paper. Every path first fixes the view's resolution, through pictureView for pictures or the
 * printer's logical dpi for paper, so that type and pens come out at the same size in points on
 * every surface. Sizes are checked by pixelSize before any memory or file is touched, and saves go
 * through QSaveFile so that only a finished picture replaces the target.
 */
#include "graphs/graph_export.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cmath>
#include <limits>

namespace kelda::graphs {

namespace {

// Pictures beyond this many pixels are refused rather than allocated: 20000 x
// 20000 at four bytes a pixel is 1.6 GB.
constexpr double kMaxPixels = 400.0e6;

// Converts a size in inches to whole pixels and refuses what cannot become a picture. For example,
// 6.5 x 4.5 in at 300 dpi gives 1950 x 1350, about 2.6 million pixels, well under the limit. On
// false, w and h are left as they were.
bool pixelSize(double widthInches, double heightInches, int dpi, int& w, int& h) {
    // Written as !(x > 0) so that NaN fails as well as zero and negative sizes; isfinite then
    // rejects infinity.
    if (!(widthInches > 0) || !(heightInches > 0) || dpi <= 0 || !std::isfinite(widthInches) ||
        !std::isfinite(heightInches))
        return false;
    const double fw = std::round(widthInches * dpi), fh = std::round(heightInches * dpi);
    // Each side is held to 100000 pixels, and the product to kMaxPixels, before anything is
    // allocated; a size that rounds below one pixel, such as 0.001 in at 300 dpi, is refused.
    if (fw < 1 || fh < 1 || fw > 100000 || fh > 100000 || fw * fh > kMaxPixels) return false;
    w = int(fw);
    h = int(fh);
    return true;
}

// The renderer takes a positive ppiX and ppiY from the view ahead of the device's own resolution,
// so a picture is laid out at `dpi` whatever the device reports; the Bitmap surface makes
// basePoints size the type from the picture's size in inches instead of the window font.
GraphView pictureView(const GraphView& view, int dpi) {
    GraphView v = view;
    v.surface = Surface::Bitmap;
    v.ppiX = dpi;
    v.ppiY = dpi;
    return v;
}

// The path is shown with the platform's separators, so the message matches what the user typed or
// saw in a file dialog.
QString cannotWrite(const QString& fileName, const QString& reason) {
    return QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(fileName), reason);
}

} // namespace

// completeBaseName drops only the last suffix, so a plot file "a.b.plt" with PictureName
// "deflection" gives "a.b-deflection"; an empty PictureName becomes "graph".
QString pictureBaseName(const TGraphPlot& graph) {
    const QString name = QString::fromStdString(graph.PictureName.empty() ? "graph" : graph.PictureName);
    if (graph.SourceFile.empty()) return name;
    return QFileInfo(QString::fromStdString(graph.SourceFile)).completeBaseName() + QLatin1Char('-') + name;
}

QString defaultPicturePath(const TGraphPlot& graph, const QString& suffix) {
    const QString file = pictureBaseName(graph) + QLatin1Char('.') + suffix;
    // With no source file the name is resolved against the process's current folder at the moment
    // of the call.
    if (graph.SourceFile.empty()) return QDir::current().absoluteFilePath(file);
    return QFileInfo(QString::fromStdString(graph.SourceFile)).absoluteDir().absoluteFilePath(file);
}

// The returned object is created with new and handed to the caller. Either part can be missing:
// the image when renderImage gives a null image, the SVG when the painter cannot begin on the
// generator.
QMimeData* graphMimeData(const TGraphPlot& graph, const GraphView& view) {
    auto* data = new QMimeData;
    const QImage image = renderImage(graph, view, kPictureWidthInches, kPictureHeightInches, kPictureDpi);
    if (!image.isNull()) data->setImageData(image);
    QByteArray svgText;
    QBuffer buffer(&svgText);
    buffer.open(QIODevice::WriteOnly);
    // The SVG is laid out at 96 pixels per inch: 6.5 x 4.5 in becomes 624 x 432 units, with the
    // view box in the same units, so a program reading it gets the default picture size.
    const int w = int(std::lround(kPictureWidthInches * 96)), h = int(std::lround(kPictureHeightInches * 96));
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(w, h));
    svg.setViewBox(QRect(0, 0, w, h));
    svg.setResolution(96);
    svg.setTitle(QString::fromStdString(graph.Caption));
    QPainter painter;
    if (painter.begin(&svg)) {
        renderGraph(painter, graph, pictureView(view, 96), QRect(0, 0, w, h));
        painter.end();
        data->setData(QStringLiteral("image/svg+xml"), svgText);
    }
    return data;
}

QImage renderImage(const TGraphPlot& graph, const GraphView& view, double widthInches, double heightInches,
                   int dpi) {
    int w = 0, h = 0;
    // A refused size gives a null image, which callers treat as out of memory.
    if (!pixelSize(widthInches, heightInches, dpi, w, h)) return {};
    QImage image(w, h, QImage::Format_RGB32);
    // QImage gives a null image when it cannot allocate its pixels, even for a size that pixelSize
    // accepted.
    if (image.isNull()) return {};
    // Stores the resolution in dots per metre, which is how image files record it: 300 dpi gives
    // round(300 / 0.0254) = 11811.
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    QPainter painter(&image);
    // RGB32 has no alpha; renderGraph fills the whole client rectangle with white before it draws.
    renderGraph(painter, graph, pictureView(view, dpi), QRect(0, 0, w, h));
    return image;
}

// Only the text after the last dot counts, case ignored: "graph.PNG" is Png, while "graph.png.txt"
// and a name with no dot are Unknown.
PictureFormat pictureFormatFor(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("bmp")) return PictureFormat::Bmp;
    if (suffix == QLatin1String("png")) return PictureFormat::Png;
    if (suffix == QLatin1String("svg")) return PictureFormat::Svg;
    if (suffix == QLatin1String("pdf")) return PictureFormat::Pdf;
    return PictureFormat::Unknown;
}

bool saveGraphPicture(const TGraphPlot& graph, const GraphView& view, const QString& fileName,
                      double widthInches, double heightInches, int dpi, QString* error) {
    auto fail = [&](const QString& message) {
        if (error) *error = message;
        return false;
    };
    // The suffix is checked before the size and both before the file is opened, so a refused save
    // creates no file.
    const PictureFormat format = pictureFormatFor(fileName);
    if (format == PictureFormat::Unknown)
        return fail(cannotWrite(fileName, QStringLiteral("the name must end in .bmp, .png, .svg or .pdf")));
    int w = 0, h = 0;
    if (!pixelSize(widthInches, heightInches, dpi, w, h))
        return fail(cannotWrite(fileName, QStringLiteral("a picture of %1 x %2 in at %3 dpi cannot be made")
                                              .arg(widthInches)
                                              .arg(heightInches)
                                              .arg(dpi)));

    // Written beside the target and renamed into place only when complete.
    QSaveFile file(fileName);
    // Until commit succeeds the target is untouched; returning early without commit leaves
    // QSaveFile to discard what was written.
    if (!file.open(QIODevice::WriteOnly)) return fail(cannotWrite(fileName, file.errorString()));

    const GraphView v = pictureView(view, dpi);
    switch (format) {
    case PictureFormat::Bmp:
    case PictureFormat::Png: {
        // The picture is rendered again from the caller's view and sizes; renderImage applies the
        // same dpi override as v.
        const QImage image = renderImage(graph, view, widthInches, heightInches, dpi);
        if (image.isNull()) return fail(QStringLiteral("There is not enough memory to complete this task."));
        if (!image.save(&file, format == PictureFormat::Bmp ? "BMP" : "PNG"))
            return fail(cannotWrite(fileName, file.errorString()));
        break;
    }
    case PictureFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        // The SVG's size and view box are in pixels at `dpi`, so its drawing matches a PNG of the
        // same settings unit for unit.
        svg.setSize(QSize(w, h));
        svg.setViewBox(QRect(0, 0, w, h));
        svg.setResolution(dpi);
        svg.setTitle(QString::fromStdString(graph.Caption));
        QPainter painter;
        if (!painter.begin(&svg)) return fail(cannotWrite(fileName, file.errorString()));
        renderGraph(painter, graph, v, QRect(0, 0, w, h));
        painter.end();
        break;
    }
    case PictureFormat::Pdf: {
        QPdfWriter pdf(&file);
        pdf.setResolution(dpi);
        pdf.setTitle(QString::fromStdString(graph.Caption));
        // A page exactly the picture's size with no margins, so the painter's whole page is the
        // graph.
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(widthInches, heightInches), QPageSize::Inch),
                                      QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&pdf)) return fail(cannotWrite(fileName, file.errorString()));
        // paintRectPixels converts the page at `dpi` to the pixel rectangle the painter draws in,
        // and the graph fills all of it.
        const QRect page = pdf.pageLayout().paintRectPixels(dpi);
        renderGraph(painter, graph, v, QRect(0, 0, page.width(), page.height()));
        painter.end();
        break;
    }
    // Already refused when the suffix was checked, so this case is never reached.
    case PictureFormat::Unknown:
        break;
    }
    if (!file.commit()) return fail(cannotWrite(fileName, file.errorString()));
    return true;
}

// Worked at 600 ppi with one-inch margins (1000 thousandths, 600 px), a printable offset of 100 px
// and a printable width of 4900 px: left = max(600, 100) = 600, x0 = 500, width = 4900 + 100 - 600
// - 500 = 3900, that is 6.5 in.
QRect paperClientRect(QSize pagePixels, QPoint printableOffset, int ppiX, int ppiY,
                      const PageMargins& margins) {
    const int offX = printableOffset.x(), offY = printableOffset.y();
    // A margin in thousandths of an inch becomes round(margin * ppi / 1000) pixels, and is raised
    // to the offset when it would reach into the unprintable strip.
    const int left = std::max(int(std::lround(margins.left * double(ppiX) / 1000.0)), offX);
    const int top = std::max(int(std::lround(margins.top * double(ppiY) / 1000.0)), offY);
    // The right and bottom margins are held to the left and top offsets too, since the unprintable
    // strip on the far side is taken to be as wide as the near one.
    const int right = std::max(int(std::lround(margins.right * double(ppiX) / 1000.0)), offX);
    const int bottom = std::max(int(std::lround(margins.bottom * double(ppiY) / 1000.0)), offY);
    // Device coordinates start at the printable area; the page's own width
    // includes the offsets on both sides.
    const int x0 = left - offX, y0 = top - offY;
    return QRect(x0, y0, pagePixels.width() + offX - right - x0, pagePixels.height() + offY - bottom - y0);
}

bool printGraph(QPrinter& printer, const TGraphPlot& graph, const GraphView& view, const PageMargins& margins,
                QString* error) {
    printer.setDocName(QString::fromStdString(graph.Caption));
    // With fullPage off the painter's origin is the printable area's corner, which is what
    // paperClientRect's coordinates assume.
    printer.setFullPage(false);
    const int ppiX = printer.logicalDpiX(), ppiY = printer.logicalDpiY();
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    // The distance from the paper's corner to the printable area's corner, in device pixels.
    const QPoint offset = printable.topLeft() - paper.topLeft();
    const QRect client = paperClientRect(printable.size(), offset, ppiX, ppiY, margins);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error =
                QStringLiteral("The page could not be started on %1.")
                    .arg(printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName());
        return false;
    }
    // The view gets the printer's logical resolution and the Paper surface, so type and pens are
    // converted at the printer's pixels per inch and the type size follows the page.
    GraphView v = view;
    v.surface = Surface::Paper;
    v.ppiX = ppiX;
    v.ppiY = ppiY;
    renderGraph(painter, graph, v, client);
    painter.end();
    return true;
}

} // namespace kelda::graphs

/*
 * Turns a profile layout into painted output on any QPainter device. makeFrame measures the
 * drawing's three fonts on the target device and packs them into a frame, together with the
 * rectangle, pixel density and today's date. renderProfile gives the input and that frame to
 * results::profileScene and strokes each primitive of the scene on a white ground. printProfile
 * prepares a landscape page, builds a 10 pt frame on the printer's viewport and calls the same
 * renderProfile, so screen and paper share one drawing path. The font given to renderProfile must
 * be the one its frame was made from, because the layout placed its texts by widths measured in
 * that font.
 */
#include "profile/profile_renderer.h"

#include <QDate>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QPrinter>

#include <memory>
#include <unordered_map>

namespace kelda::profile {

using results::ProfilePrimitive;

namespace {

// Builds the width function the layout calls for every label. The metrics and a per-text cache are
// held by shared_ptr, so the returned lambda keeps them alive after this function returns, and a
// text measured twice is looked up instead of measured again.
results::TextMeasure measureOf(const QFont& font, QPaintDevice* device) {
    auto metrics = std::make_shared<QFontMetricsF>(font, device);
    auto cache = std::make_shared<std::unordered_map<std::string, double>>();
    results::TextMeasure m;
    m.lineHeight = metrics->height();
    m.width = [metrics, cache](const std::string& text) {
        const auto it = cache->find(text);
        if (it != cache->end()) return it->second;
        const double w = metrics->horizontalAdvance(QString::fromStdString(text));
        cache->emplace(text, w);
        return w;
    };
    return m;
}

// The three fonts of a drawing: the base for dimensions and the title, a
// smaller one for labels, and that one bold for names.
struct Fonts {
    QFont normal, small, bold;
};
// The small font is 88 % of the base: a 10 pt base gives 8.8 pt. A base set in pixels has no point
// size (pointSizeF is not positive), so it first takes 8 pt and then its pixel size times 0.88, at
// least 1 px; 16 px gives 14 px.
Fonts fontsFrom(const QFont& base) {
    Fonts f{base, base, base};
    f.small.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() * 0.88 : 8.0);
    if (base.pixelSize() > 0) f.small.setPixelSize(std::max(1, int(base.pixelSize() * 0.88)));
    // Copied from small after sizing, so the bold font has the small size.
    f.bold = f.small;
    f.bold.setWeight(QFont::DemiBold);
    return f;
}

QPointF at(const results::ProfilePoint& p) {
    return {p.x, p.y};
}

// Primitives carry 0xRRGGBB with no alpha; the alpha byte is forced to opaque, so 0x000000 is
// drawn as opaque black, not as transparent.
QColor colour(unsigned rgb) {
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

void drawPrimitive(QPainter& painter, const ProfilePrimitive& p, const Fonts& fonts) {
    using Kind = ProfilePrimitive::Kind;
    // A pen width of zero or less means no outline. The flat cap keeps strokes from running past
    // their end points.
    QPen pen = p.pen > 0.0 ? QPen(colour(p.colour), p.pen, p.dashed ? Qt::DashLine : Qt::SolidLine,
                                  Qt::FlatCap, Qt::MiterJoin)
                           : QPen(Qt::NoPen);
    switch (p.kind) {
    case Kind::Line:
        painter.setPen(pen);
        // Reads only the first two points, so a Line primitive needs at least two.
        painter.drawLine(at(p.points[0]), at(p.points[1]));
        break;
    case Kind::Polyline: {
        QPolygonF line;
        for (const auto& point : p.points) line << at(point);
        painter.setPen(pen);
        painter.drawPolyline(line);
        break;
    }
    case Kind::Polygon: {
        QPolygonF polygon;
        for (const auto& point : p.points) polygon << at(point);
        painter.setPen(pen);
        painter.setBrush(p.filled ? QBrush(colour(p.fill)) : QBrush(Qt::NoBrush));
        painter.drawPolygon(polygon);
        // The brush is reset after each filled shape, so a later primitive never inherits the
        // fill.
        painter.setBrush(Qt::NoBrush);
        break;
    }
    case Kind::Circle:
        painter.setPen(pen);
        painter.setBrush(p.filled ? QBrush(colour(p.fill)) : QBrush(Qt::NoBrush));
        painter.drawEllipse(at(p.points[0]), p.radius, p.radius);
        painter.setBrush(Qt::NoBrush);
        break;
    case Kind::Text: {
        const QFont& font = p.font == ProfilePrimitive::FontRole::Small  ? fonts.small
                            : p.font == ProfilePrimitive::FontRole::Bold ? fonts.bold
                                                                         : fonts.normal;
        painter.setFont(font);
        const QString text = QString::fromStdString(p.text);
        const QFontMetricsF metrics(font, painter.device());
        double x = p.points[0].x;
        // The anchor x is moved back by the measured width: a 40-pixel label centred at x = 100
        // starts at 80, and right-aligned at 60.
        if (p.align == ProfilePrimitive::Align::Centre) x -= metrics.horizontalAdvance(text) / 2.0;
        if (p.align == ProfilePrimitive::Align::Right) x -= metrics.horizontalAdvance(text);
        painter.setPen(colour(p.colour));
        // The layout's y is the top of the text, so the ascent is added to reach the baseline that
        // drawText expects.
        painter.drawText(QPointF(x, p.points[0].y + metrics.ascent()), text);
        break;
    }
    }
}

} // namespace

results::ProfileFrame makeFrame(results::ProfileSurface surface, const QRectF& rect, const QFont& font,
                                QPaintDevice* device, int ppi) {
    const Fonts fonts = fontsFrom(font);
    results::ProfileFrame f;
    f.surface = surface;
    f.left = rect.left();
    f.top = rect.top();
    f.width = rect.width();
    f.height = rect.height();
    // A ppi of zero or less falls back to 96.
    f.ppi = ppi > 0 ? ppi : 96;
    f.normal = measureOf(fonts.normal, device);
    f.small = measureOf(fonts.small, device);
    f.bold = measureOf(fonts.bold, device);
    f.date = QDate::currentDate().toString(Qt::ISODate).toStdString();
    return f;
}

results::ProfileScene renderProfile(QPainter& painter, const results::ProfileInput& input,
                                    const results::ProfileFrame& frame, const QFont& font) {
    const Fonts fonts = fontsFrom(font);
    // save and restore wrap the hints and the pen, brush and font changes, so the caller's painter
    // comes back as it was.
    painter.save();
    painter.fillRect(QRectF(frame.left, frame.top, frame.width, frame.height), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The scene is laid out on the frame whose fonts measured it, and is returned so the caller
    // can map mouse positions with the same geometry.
    const results::ProfileScene scene = results::profileScene(input, frame);
    for (const ProfilePrimitive& p : scene.items) drawPrimitive(painter, p, fonts);
    painter.restore();
    return scene;
}

bool printProfile(QPrinter& printer, const results::ProfileInput& input, QString* error) {
    // Set here as well, so any printer passed in gets a landscape page and the job title.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString::fromLatin1(kPrintJobTitle));
    QPainter painter;
    // begin fails when the device cannot be opened. The message names the output file if one is
    // set, else the printer.
    if (!painter.begin(&printer)) {
        if (error != nullptr) {
            const QString target =
                printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
            *error = QStringLiteral("The profile could not be printed on %1.").arg(target);
        }
        return false;
    }
    // The program's own sans-serif family at 10 pt on paper.
    QFont font(QFontInfo(QGuiApplication::font()).family());
    font.setPointSizeF(10.0);
    // The viewport is in device pixels at the printer's resolution, which is also passed as ppi,
    // so the frame's rectangle and density agree.
    const QRect page = painter.viewport();
    results::ProfileFrame frame =
        makeFrame(results::ProfileSurface::Page, page, font, &printer, printer.resolution());
    renderProfile(painter, input, frame, font);
    painter.end();
    return true;
}

} // namespace kelda::profile

#include "profile/profile_renderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QPrinter>

namespace kelda::profile {

using results::ProfilePrimitive;

namespace {

QPointF at(const results::ProfilePoint& p) {
    return {p.x, p.y};
}

void drawPrimitive(QPainter& painter, const ProfilePrimitive& p, const QColor& ink) {
    using Kind = ProfilePrimitive::Kind;
    QPen pen(ink, p.penWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    switch (p.kind) {
    case Kind::Line:
        painter.setPen(pen);
        painter.drawLine(at(p.points[0]), at(p.points[1]));
        break;
    case Kind::Polygon: {
        QPolygonF polygon;
        for (const auto& point : p.points) polygon << at(point);
        painter.setPen(pen);
        painter.setBrush(ink);
        painter.drawPolygon(polygon);
        painter.setBrush(Qt::NoBrush);
        break;
    }
    case Kind::Circle:
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(pen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(at(p.points[0]), p.radius, p.radius);
        painter.restore();
        break;
    case Kind::Text: {
        const QString text = QString::fromStdString(p.text);
        const QFontMetricsF metrics(painter.font(), painter.device());
        double x = p.points[0].x;
        if (p.align == ProfilePrimitive::Align::Centre) x -= metrics.horizontalAdvance(text) / 2.0;
        painter.setPen(ink);
        painter.drawText(QPointF(x, p.points[0].y + metrics.ascent()), text);
        break;
    }
    }
}

} // namespace

void renderProfile(QPainter& painter, const results::ProfileInput& input, const results::ProfileFrame& frame,
                   const QColor& background, const QColor& ink) {
    if (background.isValid()) painter.fillRect(QRectF(0, 0, frame.width, frame.height), background);
    for (const ProfilePrimitive& p : results::profileDrawing(input, frame)) drawPrimitive(painter, p, ink);
}

bool printProfile(QPrinter& printer, const results::ProfileInput& input, const results::WorldRect& view,
                  const QFont& font, QString* error) {
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString::fromLatin1(kPrintJobTitle));
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error != nullptr) {
            const QString target =
                printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
            *error = QStringLiteral("The profile could not be printed on %1.").arg(target);
        }
        return false;
    }
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);
    const QRect page = painter.viewport();
    const auto frame = results::ProfileFrame::page(view, page.width(), page.height(), metrics.height(),
                                                   printer.resolution());
    renderProfile(painter, input, frame, QColor(), Qt::black);
    painter.end();
    return true;
}

} // namespace kelda::profile

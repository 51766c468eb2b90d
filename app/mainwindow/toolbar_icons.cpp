/*
 * Builds the toolbar pictures. The file commands borrow the style's standard icons, and the rest
 * are painted through drawn on a 24-unit grid in a few fixed colours. The curve-against-depth
 * graphs share depthAxes through curveAgainstDepth, and the five stage buttons share stageNumber.
 */
#include "mainwindow/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace kelda::app {

namespace {

const QColor kInk(40, 40, 48);
const QColor kWall(90, 98, 112);
const QColor kSoil(196, 160, 110);
const QColor kCurve(0, 92, 170);
const QColor kRun(30, 140, 60);

// Every picture is drawn on a 24 x 24 grid, at 1x and 2x.
template <typename Draw> QIcon drawn(Draw draw) {
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap(24 * scale, 24 * scale);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Scaling the painter lets every drawing use 24-unit coordinates whatever the pixmap size:
        // at scale 2, the point (12, 12) lands on pixel (24, 24).
        p.scale(scale, scale);
        draw(p);
        // Painting is ended before the pixmap goes into the icon, since a pixmap should not be
        // used while a painter is still active on it.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A line across the top and a vertical axis down the middle at x = 12, so each curve bends left or
// right of it as depth grows downward.
void depthAxes(QPainter& p) {
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(4, 4), QPointF(21, 4));
    p.drawLine(QPointF(12, 3), QPointF(12, 21));
}

QIcon curveAgainstDepth(const QPainterPath& path) {
    return drawn([path](QPainter& p) {
        depthAxes(p);
        p.setPen(QPen(kCurve, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // No brush, so a path that returns to the axis, as the moment curve does, is not filled.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    });
}

QIcon stageNumber(int stage) {
    return drawn([stage](QPainter& p) {
        p.setPen(QPen(kWall, 1.2));
        p.setBrush(QColor(236, 238, 242));
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 3, 3);
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(13);
        p.setFont(font);
        p.setPen(kInk);
        // The number is centred in the same 17-unit box as the frame.
        p.drawText(QRectF(3.5, 3.5, 17, 17), Qt::AlignCenter, QString::number(stage));
    });
}

} // namespace

QIcon ToolBarIcon(CommandId id, QStyle* style) {
    using C = CommandId;
    switch (id) {
    case C::FileNew:
        return style->standardIcon(QStyle::SP_FileIcon);
    case C::FileOpen:
        return style->standardIcon(QStyle::SP_DialogOpenButton);
    case C::FileSave:
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    case C::RunAnalysis:
        return drawn([](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kRun);
            p.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(20, 12), QPointF(7, 20)}));
        });
    case C::ToolStageOption:
        // Excavation in steps.
        return drawn([](QPainter& p) {
            p.setPen(QPen(kInk, 1.0));
            p.setBrush(kSoil);
            // A stepped soil outline falling from left to right, each step 5 units lower (6, 11,
            // 16, 21), with the wall line at x = 9.
            p.drawPolygon(QPolygonF({QPointF(3, 21), QPointF(3, 6), QPointF(9, 6), QPointF(9, 11),
                                     QPointF(15, 11), QPointF(15, 16), QPointF(21, 16), QPointF(21, 21)}));
            p.setPen(QPen(kWall, 2.0));
            p.drawLine(QPointF(9, 3), QPointF(9, 21));
        });
    case C::ToolViewOutput:
        return drawn([](QPainter& p) {
            p.setPen(QPen(kInk, 1.2));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5.5, 3.5, 13, 17));
            p.setPen(QPen(kWall, 1.0));
            for (int line = 0; line < 5; ++line)
                p.drawLine(QPointF(8, 7.5 + line * 2.8), QPointF(16, 7.5 + line * 2.8));
        });
    case C::ToolViewProfile:
        // A wall in its soil, the excavation on the right.
        return drawn([](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kSoil);
            // Retained soil reaches up to y = 6 on the left, the dug side only to y = 12 on the
            // right, with the 2-unit wall between them.
            p.drawRect(QRectF(3, 6, 8, 15));
            p.drawRect(QRectF(13, 12, 8, 9));
            p.setBrush(kWall);
            p.drawRect(QRectF(11, 3, 2, 18));
        });
    case C::GraphPY: {
        QPainterPath path;
        path.moveTo(3, 20);
        path.cubicTo(7, 9, 11, 6, 21, 5);
        return drawn([path](QPainter& p) {
            // This graph has its axes on the left and bottom instead of the depth axes.
            p.setPen(QPen(kInk, 1.2));
            p.drawLine(QPointF(3, 21), QPointF(21, 21));
            p.drawLine(QPointF(3, 3), QPointF(3, 21));
            p.setPen(QPen(kCurve, 2.0, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(path);
        });
    }
    case C::GraphDeflection: {
        QPainterPath path;
        path.moveTo(19, 4);
        path.cubicTo(15, 10, 12, 16, 12, 21);
        return curveAgainstDepth(path);
    }
    case C::GraphMoment: {
        QPainterPath path;
        path.moveTo(12, 4);
        path.cubicTo(21, 10, 19, 15, 12, 21);
        return curveAgainstDepth(path);
    }
    case C::GraphShear: {
        QPainterPath path;
        path.moveTo(12, 4);
        path.lineTo(18, 9);
        path.lineTo(7, 15);
        path.lineTo(12, 21);
        return curveAgainstDepth(path);
    }
    case C::GraphReaction: {
        QPainterPath path;
        path.moveTo(12, 6);
        path.cubicTo(20, 9, 5, 14, 14, 19);
        return curveAgainstDepth(path);
    }
    case C::GraphDeflectionMomentShear:
        return drawn([](QPainter& p) {
            p.setPen(QPen(kInk, 1.0));
            // Three axes side by side at x = 5, 12 and 19, one for each of deflection, moment and
            // shear.
            for (double x : {5.0, 12.0, 19.0}) p.drawLine(QPointF(x, 3), QPointF(x, 21));
            p.setPen(QPen(kCurve, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(8, 4), QPointF(5, 20));
            QPainterPath moment;
            moment.moveTo(12, 4);
            moment.quadTo(17, 12, 12, 20);
            p.drawPath(moment);
            p.drawPolyline(QPolygonF({QPointF(19, 4), QPointF(22, 9), QPointF(17, 15), QPointF(19, 20)}));
        });
    case C::GraphPressure:
        return drawn([](QPainter& p) {
            p.setPen(QPen(kWall, 2.0));
            p.drawLine(QPointF(6, 3), QPointF(6, 21));
            p.setPen(QPen(kCurve, 1.4));
            // A triangle widening with depth beside the wall line, filled in the curve colour at
            // low alpha.
            p.setBrush(QColor(0, 92, 170, 60));
            p.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(7, 20), QPointF(20, 20)}));
        });
    case C::ToolStage1:
        return stageNumber(1);
    case C::ToolStage2:
        return stageNumber(2);
    case C::ToolStage3:
        return stageNumber(3);
    case C::ToolStage4:
        return stageNumber(4);
    case C::ToolStage5:
        return stageNumber(5);
    // Commands without a picture get a null QIcon.
    default:
        return {};
    }
}

} // namespace kelda::app

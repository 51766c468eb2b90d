// Build tool: renders the program's icon (kelda.svg, drawn for this program)
// into the PNG sizes of the desktop's icon theme, for the hicolor folders the
// install step copies:
//
//   kelda_icon_render kelda.svg OUTDIR 16 22 24 32 48 64 128 256
//
// writes OUTDIR/NxN/apps/kelda.png for each size N.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
    // No display is needed to draw into an image.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: kelda_icon_render ICON.svg OUTDIR SIZE...\n");
        return 64;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "kelda_icon_render: %s is not a picture this renderer can draw\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "kelda_icon_render: %s is not a size\n", argv[i]);
            return 64;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        QDir().mkpath(folder);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        const QString path = folder + QStringLiteral("/kelda.png");
        if (!image.save(path)) {
            std::fprintf(stderr, "kelda_icon_render: %s cannot be written\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

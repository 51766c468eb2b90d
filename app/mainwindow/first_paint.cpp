#include "mainwindow/first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

namespace kelda::app {

namespace {

// Sees the paint event before the window handles it; the quit is queued, so
// it runs only after this paint, and the paint of the window's children that
// the same update draws, are done and flushed.
class FirstPaintQuit : public QObject {
public:
    explicit FirstPaintQuit(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

bool QuitAfterFirstPaintRequested() {
    return qEnvironmentVariableIsSet(kQuitAfterFirstPaintVariable);
}

void SilenceDiagnostics() {
    qInstallMessageHandler(dropMessage);
}

void QuitAfterFirstPaint(QWidget& window) {
    new FirstPaintQuit(window);
}

} // namespace kelda::app

// The desktop benchmarks time a window until it has been painted: this filter
// counts the paint events a widget handles, so that an iteration whose window
// was never painted reports an error instead of a figure that is too good.
#pragma once

#include <QEvent>
#include <QObject>

namespace kelda::bench {

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

} // namespace kelda::bench

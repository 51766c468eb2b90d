// The explanatory pictures of the input dialogs: what the symbols of a dialog
// mean on the wall. Painted, not loaded, in the style of the tables' help
// pictures (kelda::tables::HelpPicture), so that they stay sharp at any
// screen scale: the backfill on the left, the excavation on the right, loads
// in red, water in blue.
#pragma once

#include <QWidget>

namespace kelda::dialogs {

class DialogPicture : public QWidget {
    Q_OBJECT
public:
    enum class Kind {
        WallElevation,   // H, DWb, DWe, Beta and the uniform load on the backfill
        WallPlan,        // Wa and Wp seen from above
        Surcharge,       // point, line and strip loads at X, the strip's width W
        ConcentratedLoad // lateral load, moment and axial load at nodes
    };

    explicit DialogPicture(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
};

} // namespace kelda::dialogs

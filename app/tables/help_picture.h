// The help pictures shown under some tables: drawings of what the numbers of
// the table mean. They are painted, not loaded, so that they stay sharp at any
// screen scale.
#pragma once

#include <QString>
#include <QWidget>

namespace kelda::tables {

class HelpPicture : public QWidget {
    Q_OBJECT
public:
    // `name` is one of the picture names of the project tables
    // (kelda::data::kPressurePicture, kTieBackPicture).
    explicit HelpPicture(const QString& name, QWidget* parent = nullptr);

    static bool isKnown(const QString& name);
    const QString& name() const { return m_name; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
};

} // namespace kelda::tables

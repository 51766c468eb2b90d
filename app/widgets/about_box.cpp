#include "widgets/about_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>
#include <cstring>

namespace kelda::app {

QDate ParseCompilerDate(const char* text) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (text == nullptr || std::strlen(text) != 11) return {};
    const QString date = QString::fromLatin1(text);
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (date.startsWith(QLatin1String(months[i]))) month = i + 1;
    bool dayOk = false;
    bool yearOk = false;
    const int day = date.mid(4, 2).trimmed().toInt(&dayOk);
    const int year = date.mid(7, 4).toInt(&yearOk);
    if (month == 0 || !dayOk || !yearOk || date.at(3) != QLatin1Char(' ') || date.at(6) != QLatin1Char(' '))
        return {};
    return QDate(year, month, day);
}

QDate ReleaseDate() {
    return ParseCompilerDate(__DATE__);
}

QString ComputerAddress(const QList<QNetworkInterface>& interfaces) {
    QString ipv6;
    for (const QNetworkInterface& interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.isNull() || address.isLoopback()) continue;
            if (address.protocol() == QAbstractSocket::IPv4Protocol) return address.toString();
            if (ipv6.isEmpty() && address.protocol() == QAbstractSocket::IPv6Protocol)
                ipv6 = address.toString();
        }
    }
    return ipv6;
}

QString ComputerAddress() {
    return ComputerAddress(QNetworkInterface::allInterfaces());
}

QString AddressText(const QString& address) {
    return QStringLiteral("IP address: ") + (address.isEmpty() ? QStringLiteral("none (offline)") : address);
}

} // namespace kelda::app

namespace {

// A small emblem of the problem the program solves: a sheet-pile wall holding
// back sloping backfill above an excavation, drawn at the screen's pixel ratio.
QPixmap wallEmblem(int size, qreal ratio) {
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const qreal wallX = 0.50 * s;
    const qreal wallWidth = 0.07 * s;
    const qreal excavation = 0.62 * s;
    // Backfill (left) up to near the top of the wall, the excavated side lower.
    QPainterPath backfill;
    backfill.moveTo(0.04 * s, 0.28 * s);
    backfill.lineTo(wallX, 0.18 * s);
    backfill.lineTo(wallX, 0.96 * s);
    backfill.lineTo(0.04 * s, 0.96 * s);
    backfill.closeSubpath();
    QPainterPath front;
    front.addRect(QRectF(wallX + wallWidth, excavation, 0.96 * s - wallX - wallWidth, 0.96 * s - excavation));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xc8, 0xa2, 0x6b));
    painter.drawPath(backfill);
    painter.drawPath(front);
    painter.setBrush(QBrush(QColor(0x8a, 0x6a, 0x3f), Qt::BDiagPattern));
    painter.drawPath(backfill);
    painter.drawPath(front);
    // The wall itself, deflected slightly towards the excavation.
    QPainterPath wall;
    wall.moveTo(wallX, 0.10 * s);
    wall.cubicTo(wallX + 0.05 * s, 0.40 * s, wallX, 0.70 * s, wallX, 0.96 * s);
    wall.lineTo(wallX + wallWidth, 0.96 * s);
    wall.cubicTo(wallX + wallWidth, 0.70 * s, wallX + wallWidth + 0.05 * s, 0.40 * s, wallX + wallWidth,
                 0.10 * s);
    wall.closeSubpath();
    painter.setBrush(QColor(0x44, 0x55, 0x66));
    painter.setPen(QPen(QColor(0x22, 0x2a, 0x33), 1.0));
    painter.drawPath(wall);
    return pixmap;
}

} // namespace

QIcon kelda::app::ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(wallEmblem(size, 1.0));
    return icon;
}

namespace {

QLabel* boldLabel(const QString& text, qreal scale) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    using namespace kelda::app;
    setWindowTitle(QString::fromLatin1(kAboutTitle));
    setModal(true);

    auto* emblem = new QLabel;
    emblem->setPixmap(wallEmblem(72, devicePixelRatioF()));
    emblem->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    const QLocale locale;
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(boldLabel(QString::fromLatin1(kProductName), 1.6));
    text->addWidget(new QLabel(QStringLiteral("Version ") + QString::fromLatin1(kProductVersion)));
    text->addWidget(new QLabel(QString::fromLatin1(kProductDescription)));
    text->addSpacing(12);
    text->addWidget(
        new QLabel(QStringLiteral("Date: ") + locale.toString(QDate::currentDate(), QLocale::LongFormat)));
    const QDate released = ReleaseDate();
    text->addWidget(new QLabel(
        QStringLiteral("Release date: ") +
        (released.isValid() ? locale.toString(released, QLocale::LongFormat) : QStringLiteral("unknown"))));
    auto* address = new QLabel(AddressText(ComputerAddress()));
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->addWidget(address);
    text->addStretch();

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    body->addWidget(emblem);
    body->addLayout(text, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 12);
    layout->setSpacing(14);
    layout->addLayout(body);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

/*
 * Computes the facts that the About box shows as separate functions, then builds the dialog from
 * them. ParseCompilerDate turns __DATE__ text into a QDate, ComputerAddress picks one address from
 * the network interfaces, and BuildCommit, LibraryLicences and ProgramIconPixmap supply the build
 * revision, the licence lines and the icon rendered from the SVG resource. The TAboutBox
 * constructor places these beside the icon in a modal, fixed-size dialog with a single OK button.
 */
#include "widgets/about_box.h"

#include "kelda_build_commit.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <cstring>

namespace kelda::app {

QDate ParseCompilerDate(const char* text) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Null text and any text that is not exactly 11 characters long are rejected: month at 0–2,
    // blanks at 3 and 6, day at 4–5, year at 7–10.
    if (text == nullptr || std::strlen(text) != 11) return {};
    const QString date = QString::fromLatin1(text);
    int month = 0;
    // Each month name is tested as a prefix. No two of them share their three letters, so at most
    // one can match.
    for (int i = 0; i < 12; ++i)
        if (date.startsWith(QLatin1String(months[i]))) month = i + 1;
    bool dayOk = false;
    bool yearOk = false;
    // trimmed removes the blank that pads a one-digit day, so toInt can read it.
    const int day = date.mid(4, 2).trimmed().toInt(&dayOk);
    const int year = date.mid(7, 4).toInt(&yearOk);
    if (month == 0 || !dayOk || !yearOk || date.at(3) != QLatin1Char(' ') || date.at(6) != QLatin1Char(' '))
        return {};
    // A day the month does not have still passes the checks above, and QDate then gives an invalid
    // date.
    return QDate(year, month, day);
}

QDate ReleaseDate() {
    return ParseCompilerDate(__DATE__);
}

// An IPv4 address is returned at once, while an IPv6 address is only remembered. An IPv4 address
// on a later interface therefore wins over an IPv6 address on an earlier one.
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
    // Empty when no interface qualified; AddressText shows this as offline.
    return ipv6;
}

QString ComputerAddress() {
    return ComputerAddress(QNetworkInterface::allInterfaces());
}

QString AddressText(const QString& address) {
    return QStringLiteral("IP address: ") + (address.isEmpty() ? QStringLiteral("none (offline)") : address);
}

} // namespace kelda::app

QString kelda::app::BuildCommit() {
    return QString::fromLatin1(KELDA_BUILD_COMMIT);
}

QString kelda::app::BuildText() {
    return QStringLiteral("Build ") + BuildCommit();
}

QList<kelda::app::LibraryLicence> kelda::app::LibraryLicences() {
    // qVersion reports the Qt the program runs with, not the Qt it was compiled against.
    const QString qt = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
    return {
        {qt + QStringLiteral(" (Core, GUI, Widgets, Network, SVG, Print Support)"),
         QStringLiteral("GNU LGPL version 3")},
        {qt + QStringLiteral(" Charts"), QStringLiteral("GNU GPL version 3")},
        {QStringLiteral("GNU C++ Library"),
         QStringLiteral("GNU GPL version 3 with the GCC Runtime Library Exception")},
        {QStringLiteral("GNU C Library"), QStringLiteral("GNU LGPL version 2.1")},
    };
}

QPixmap kelda::app::ProgramIconPixmap(int size, qreal ratio) {
    // The buffer is sized in device pixels and given the ratio, so it paints at `size` logical
    // pixels. For example, size 72 at ratio 2 gives 144×144 device pixels, while the renderer
    // draws into the 72×72 logical rectangle.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // The transparent fill keeps whatever the SVG leaves undrawn see-through.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/icons/kelda.svg"));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

QIcon kelda::app::ProgramIcon() {
    QIcon icon;
    // Every size is rendered at ratio 1, so QIcon can pick the closest of these sizes for each
    // use.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) icon.addPixmap(ProgramIconPixmap(size, 1.0));
    return icon;
}

namespace {

// Scales the label's current point size, so a scale of 1.0 only makes the text bold.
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
    // Drawn at the dialog's own pixel ratio so the icon stays sharp on high-density screens.
    emblem->setPixmap(ProgramIconPixmap(72, devicePixelRatioF()));
    emblem->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    const QLocale locale;
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(boldLabel(QString::fromLatin1(kProductName), 1.6));
    text->addWidget(new QLabel(QStringLiteral("Version ") + QString::fromLatin1(kProductVersion)));
    auto* build = new QLabel(BuildText());
    build->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->addWidget(build);
    text->addWidget(new QLabel(QString::fromLatin1(kProductDescription)));
    text->addSpacing(12);
    text->addWidget(
        new QLabel(QStringLiteral("Date: ") + locale.toString(QDate::currentDate(), QLocale::LongFormat)));
    const QDate released = ReleaseDate();
    text->addWidget(new QLabel(
        QStringLiteral("Release date: ") +
        (released.isValid() ? locale.toString(released, QLocale::LongFormat) : QStringLiteral("unknown"))));
    // The address is looked up once, when the box is built, and is not refreshed while the box
    // stays open.
    auto* address = new QLabel(AddressText(ComputerAddress()));
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->addWidget(address);
    text->addSpacing(12);
    text->addWidget(boldLabel(QStringLiteral("Libraries and their licences"), 1.0));
    for (const LibraryLicence& entry : LibraryLicences()) {
        auto* line = new QLabel(entry.library + QStringLiteral(": ") + entry.licence);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->addWidget(line);
    }
    text->addStretch();

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    body->addWidget(emblem);
    // Stretch factor 1 gives any extra width to the text column rather than the icon.
    body->addLayout(text, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 12);
    layout->setSpacing(14);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

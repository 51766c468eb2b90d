// TAboutBox: the modal "About Kelda" box, and the facts it shows kept as plain
// functions (the release date, the build, the computer's address, the
// libraries and their licences) so that they can be checked without a window.
#pragma once

#include <QDate>
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QNetworkInterface>
#include <QPixmap>
#include <QString>

namespace kelda::app {

inline const char* const kAboutTitle = "About Kelda";
inline const char* const kProductName = "Kelda 2013";
inline const char* const kProductVersion = "2013.4.8";
inline const char* const kProductDescription = "A program for the analysis of flexible retaining structures";

// A compiler date in the form of __DATE__ ("Mmm dd yyyy", day padded with a
// blank); an invalid date for any other text.
QDate ParseCompilerDate(const char* text);
// The date this program was built.
QDate ReleaseDate();

// The address to show for this computer among `interfaces`: the first IPv4
// address, else the first IPv6 address, of an interface that is up, running
// and not the loopback; empty when there is none (the computer is offline).
QString ComputerAddress(const QList<QNetworkInterface>& interfaces);
// The same over the interfaces of this computer.
QString ComputerAddress();
// "IP address: " and the address, or "IP address: none (offline)".
QString AddressText(const QString& address);

// The source revision this program was built from ("unknown" outside a
// repository); "-modified" follows it when the sources differed from it.
QString BuildCommit();
// "Build " and the revision.
QString BuildText();

// A library the desktop program uses, with the licence under which it is
// used; shown by the About box so that a user knows what the program carries.
struct LibraryLicence {
    QString library;
    QString licence;
};
// The libraries of the desktop program, the Qt version being the one it runs
// with.
QList<LibraryLicence> LibraryLicences();

// The program's icon (window icons, the About box, the desktop's menus): a
// sheet-pile wall holding back its backfill above an excavation, drawn once
// as SVG (app/icons/kelda.svg).
QIcon ProgramIcon();
// The icon drawn at `size` device-independent pixels for a screen of
// `ratio` device pixels per pixel.
QPixmap ProgramIconPixmap(int size, qreal ratio);

} // namespace kelda::app

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

// TAboutBox: the modal "About Kelda" box, and the facts it shows kept as plain
// functions (the release date, the computer's address) so that they can be
// checked without a window.
#pragma once

#include <QDate>
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QNetworkInterface>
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

// The program's icon (window icons, the About box): a sheet-pile wall holding
// back its backfill above an excavation.
QIcon ProgramIcon();

} // namespace kelda::app

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

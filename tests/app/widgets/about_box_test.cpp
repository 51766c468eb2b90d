/*
 * Checks the about dialog: its title, modality and the label texts it builds from the release
 * date, the computer's address, the build revision and the library licences. It also checks that
 * every text label fits its width once the dialog is shown, and that OK accepts and hides the
 * dialog. The helper functions ParseCompilerDate, AddressText, ComputerAddress, BuildText and
 * LibraryLicences are tested on their own with data rows. The dialog test can therefore compare
 * its labels against the output of those same functions rather than fixed strings. runAboutBoxTest
 * runs the whole object for the shared widget test executable.
 */
#include <QDialogButtonBox>
#include <QHostAddress>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "screenshot.h"
#include "widgets/about_box.h"

using namespace kelda::app;

namespace {

// Collects the text of every QLabel below the widget, at any depth, and skips labels with no text.
// Tests can then check that a line is present without knowing the dialog's layout.
QStringList labelTexts(const QWidget& widget) {
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
    return texts;
}

} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheProductAndThisComputer();
    void okClosesTheBox();
    void parseCompilerDate_data();
    void parseCompilerDate();
    void addressIsNotLoopback();
    void buildAndLibraries();
    void addressText_data();
    void addressText();
};

void AboutBoxTest::showsTheProductAndThisComputer() {
    TAboutBox box;
    QCOMPARE(box.windowTitle(), QStringLiteral("About Kelda"));
    QVERIFY(box.isModal());
    const QStringList texts = labelTexts(box);
    // The joined texts go into the failure message, so a mismatch shows every label at once.
    QVERIFY2(texts.contains(QStringLiteral("Kelda 2013")), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(QStringLiteral("Version 2013.4.8")));
    QVERIFY(texts.contains(QStringLiteral("A program for the analysis of flexible retaining structures")));
    // A default QLocale follows the system locale, so the expected dates are formatted the way the
    // dialog must format them on any machine.
    const QLocale locale;
    QVERIFY(texts.contains(QStringLiteral("Date: ") +
                           locale.toString(QDate::currentDate(), QLocale::LongFormat)));
    // ReleaseDate must parse and must not be later than today before its text is looked for.
    QVERIFY(ReleaseDate().isValid());
    QVERIFY(ReleaseDate() <= QDate::currentDate());
    QVERIFY(texts.contains(QStringLiteral("Release date: ") +
                           locale.toString(ReleaseDate(), QLocale::LongFormat)));
    // The expected line is built from the same functions the dialog uses, so this also holds
    // offline, when ComputerAddress is empty.
    QVERIFY(texts.contains(AddressText(ComputerAddress())));
    // The build and the licences of the libraries it carries.
    QVERIFY(texts.contains(BuildText()));
    QVERIFY(texts.contains(QStringLiteral("Libraries and their licences")));
    // Each library has its own label in the form "library: licence", and the library name becomes
    // the failure message.
    for (const LibraryLicence& entry : LibraryLicences())
        QVERIFY2(texts.contains(entry.library + QStringLiteral(": ") + entry.licence),
                 qPrintable(entry.library));

    // Widths are only laid out once the window is shown and exposed.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Every line is shown whole.
    for (const QLabel* label : box.findChildren<QLabel*>())
        if (label->pixmap().isNull())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    // Saved after the layout checks, so the image shows the dialog as verified.
    testing::saveScreenshot(&box, QStringLiteral("about_box"));
}

void AboutBoxTest::okClosesTheBox() {
    TAboutBox box;
    // The spy is attached before the click so that the single accepted emission is counted.
    QSignalSpy accepted(&box, &QDialog::accepted);
    box.show();
    auto* buttons = box.findChild<QDialogButtonBox*>();
    QVERIFY(buttons != nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
    // Accepting through OK must both emit accepted once and hide the box.
    QVERIFY(!box.isVisible());
}

// The text follows the month-day-year layout of the compiler's date macro, where a single-digit
// day is padded with a space. Any text that is not a real calendar date, such as an unknown month,
// 30 February, a missing year or an empty string, must give an invalid QDate.
void AboutBoxTest::parseCompilerDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("two-digit day") << "Apr 18 2013" << QDate(2013, 4, 18);
    QTest::newRow("padded day") << "Dec  3 2026" << QDate(2026, 12, 3);
    QTest::newRow("unknown month") << "Foo 13 2026" << QDate();
    QTest::newRow("no such day") << "Feb 30 2024" << QDate();
    QTest::newRow("short") << "Apr 18" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void AboutBoxTest::parseCompilerDate() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // The parser takes a C string, so each row is converted to Latin-1 first; the empty row passes
    // a zero-length string.
    QCOMPARE(ParseCompilerDate(text.toLatin1().constData()), date);
}

// The address depends on the machine: a non-loopback address of this
// computer, or nothing when it is offline.
void AboutBoxTest::addressIsNotLoopback() {
    const QString address = ComputerAddress();
    // A machine with no address has nothing further to check.
    if (address.isEmpty()) return;
    const QHostAddress host(address);
    QVERIFY2(!host.isNull(), qPrintable(address));
    QVERIFY(!host.isLoopback());
    // The address must belong to one of this machine's interfaces, not merely parse.
    QVERIFY(QNetworkInterface::allAddresses().contains(host));
}

// An empty address means offline and gets its own wording; IPv4 and IPv6 text is shown exactly as
// given.
void AboutBoxTest::addressText_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text");
    QTest::newRow("IPv4") << "192.168.4.20"
                          << "IP address: 192.168.4.20";
    QTest::newRow("IPv6") << "fe80::1"
                          << "IP address: fe80::1";
    QTest::newRow("offline") << ""
                             << "IP address: none (offline)";
}

void AboutBoxTest::addressText() {
    QFETCH(QString, address);
    QFETCH(QString, text);
    QCOMPARE(AddressText(address), text);
}

// The build names a source revision (or says it is unknown), and the Qt
// line names the version the program runs with.
void AboutBoxTest::buildAndLibraries() {
    // The pattern accepts twelve lowercase hex digits, optionally followed by -modified, or the
    // word unknown. It is anchored, so nothing may come before or after.
    static const QRegularExpression revision(QStringLiteral("^([0-9a-f]{12}(-modified)?|unknown)$"));
    QVERIFY2(revision.match(BuildCommit()).hasMatch(), qPrintable(BuildCommit()));
    QCOMPARE(BuildText(), QStringLiteral("Build ") + BuildCommit());
    const QList<LibraryLicence> libraries = LibraryLicences();
    QVERIFY(libraries.size() >= 3);
    // qVersion gives the Qt version loaded at run time, so the first entry must name the library
    // actually in use.
    QVERIFY(libraries.first().library.startsWith(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
    for (const LibraryLicence& entry : libraries) QVERIFY(!entry.licence.isEmpty());
}

// Entry point called by the shared widget test executable; it returns QTest's result, which is
// zero when every test passed.
int runAboutBoxTest(int argc, char** argv) {
    AboutBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "about_box_test.moc"

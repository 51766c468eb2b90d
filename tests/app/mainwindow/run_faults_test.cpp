// Run Analysis in the main window when the disk fills during the run: the
// user is told which file could not be written, in which folder room is
// needed and how much is left there; the results of the earlier run stay as
// they were and nothing says the computations completed.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

#include "main_form_fixture.h"
#include "mainwindow/main_form.h"
#include "run/analysis_run.h"
#include "screenshot.h"
#include "scripted_prompter.h"
#include "widgets/prompter.h"

using kelda::app::TMainForm;
using kelda::app::testing::ScriptedPrompter;

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QStringList kOutputExtensions{QStringLiteral(".kl4o"), QStringLiteral(".kl4p"),
                                    QStringLiteral(".kl4r")};

} // namespace

class RunFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { kelda::app::testing::StartMainForm(m_dir, m_prompter, m_form); }
    void cleanup() {
        if (!m_mounted.isEmpty()) ::umount2(m_mounted.toLocal8Bit().constData(), MNT_DETACH);
        m_mounted.clear();
        qunsetenv("KELDA_ENGINE_LIBRARY");
        m_form.reset();
        m_prompter.reset();
        m_dir.reset();
    }

    // Two ways to fill the disk: a real file system of 24 KiB (room for the
    // data file and the earlier results, not for a new report), and, where
    // mounting is not permitted, a limit on the size of files that the
    // engine meets the same way.
    void fullDiskIsNamedAndTheEarlierResultsKept_data() {
        QTest::addColumn<bool>("smallFileSystem");
        QTest::newRow("small file system") << true;
        QTest::newRow("file-size limit") << false;
    }

    void fullDiskIsNamedAndTheEarlierResultsKept() {
        QFETCH(bool, smallFileSystem);
        const QString folder = m_dir->filePath(QStringLiteral("project"));
        QVERIFY(QDir().mkpath(folder));
        if (smallFileSystem) {
            if (::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=24k,mode=0755") != 0)
                QSKIP(qPrintable(QStringLiteral("a small file system cannot be mounted here (%1); the "
                                                "file-size limit stands in for the full disk")
                                     .arg(QString::fromLocal8Bit(std::strerror(errno)))));
            m_mounted = folder;
        } else {
            qputenv("KELDA_ENGINE_LIBRARY", KELDA_TEST_ENGINE_FILE_SIZE_LIMITED);
        }
        const QString data = folder + QStringLiteral("/wall.kl4d");
        QVERIFY(QFile::copy(kelda::app::testing::ExamplesFolder() + QStringLiteral("cantilever.kl4d"), data));
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
        for (const QString& extension : kOutputExtensions) {
            QFile earlier(folder + QStringLiteral("/wall") + extension);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier\n");
        }
        QVERIFY(m_form->openByName(data, kelda::data::DataFormat::Format2013));
        m_prompter->informations.clear();

        m_form->runAnalysis();

        const QString report = folder + QStringLiteral("/wall.kl4o");
        const QStorageInfo storage(folder);
        QCOMPARE(
            m_prompter->informations,
            QStringList{QString::fromLatin1(kelda::run::kMsgOutputIncomplete)
                            .arg(report, folder, QLocale().formattedDataSize(storage.bytesAvailable()))});
        for (const QString& extension : kOutputExtensions)
            QCOMPARE(contents(folder + QStringLiteral("/wall") + extension), QByteArray("earlier\n"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"wall.kl4d", "wall.kl4o", "wall.kl4p", "wall.kl4r"}));
        QVERIFY(!m_form->plotDataLoaded());

        // The box as the user sees it: the paths whole, the three facts on
        // lines of their own.
        const std::unique_ptr<QMessageBox> box(
            kelda::app::MakeInformationBox(m_form.get(), m_prompter->informations.front()));
        box->adjustSize();
        kelda::app::testing::saveScreenshot(
            box.get(), QStringLiteral("run_output_incomplete_") +
                           QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TMainForm> m_form;
    QString m_mounted;
};

QTEST_MAIN(RunFaultsTest)
#include "run_faults_test.moc"

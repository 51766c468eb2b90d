// The soil-wall profile ("Side View"): what is drawn where (the plain layout,
// checked as primitives in device pixels, no window), the "Side View" window
// opened from the main window with its depth read-out, printing one landscape
// page with a title block to a PDF file, and pictures of example walls.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>

#include "kelda/data/program_data.h"
#include "kelda/results/profile_geometry.h"
#include "main_form_fixture.h"
#include "mainwindow/main_form.h"
#include "profile/profile_renderer.h"
#include "profile/side_view.h"
#include "screenshot.h"
#include "scripted_prompter.h"

using kelda::app::CommandId;
using kelda::app::TMainForm;
using kelda::app::testing::saveScreenshot;
using kelda::app::testing::ScriptedPrompter;
using kelda::data::TProgramData;
using kelda::profile::TDlgSideView;
using kelda::results::ProfileFrame;
using kelda::results::ProfileInput;
using kelda::results::ProfilePrimitive;
using kelda::results::ProfileScene;
using kelda::results::ProfileSupport;
using Role = ProfilePrimitive::Role;

namespace {

// Sets a layer's type, bottom and the values at its top and bottom: unit
// weight and the type's second and third columns.
void setLayer(TProgramData& p, int row, int type, double bottom, double gamma, double second,
              double third = 0.0) {
    auto& soil = p.Tables().newSoil;
    soil.setInteger(0, row, type);
    soil.setFloat(1, row, bottom);
    kelda::data::GridTable* parameters = soil.asTable(2, row);
    for (int r = 0; r < 2; ++r) {
        parameters->setFloat(0, r, gamma);
        parameters->setFloat(1, r, second);
        if (third != 0.0 && parameters->columnCount() > 2) parameters->setFloat(2, r, third);
    }
}

// A tied-back wall in English units: 60 increments of 6 in (30 ft), a 15 ft
// excavation, sand to 10 ft over soft clay to 40 ft, water 10 ft down behind
// the wall and at the excavation level in front; an anchor at 5 ft whose
// prestress (a concentrated load of 10 000 lbs lateral and 2 679 lbs axial)
// gives its angle of 15 degrees; a spring at 20 ft and a fixed tip.
void englishTiedBack(TProgramData& p) {
    p.Units = 1;
    p.Title = "Tied-back wall W-3";
    p.Increments = 60;
    p.IncrementLength = 6.0;
    p.FreeHeight = 180.0;
    p.ActiveWidth = 24.0;
    p.PYWidth = 18.0;
    p.WaterDepthBackfill = 120.0;
    p.WaterDepthExcavation = 180.0;
    p.GeneratePY = true;
    p.Tables().pileSect.setRowCount(1);
    p.Tables().newSoil.setRowCount(2);
    setLayer(p, 0, 4, 10.0, 120.0, 32.0);
    setLayer(p, 1, 1, 40.0, 110.0, 500.0);
    p.UseSprings = true;
    auto& springs = p.Tables().soilStrength;
    springs.setRowCount(2);
    springs.setInteger(1, 0, 10);
    springs.setInteger(2, 0, 10);
    springs.setInteger(1, 1, 40);
    springs.setInteger(2, 1, 40);
    p.UseConcentratedLoads = true;
    auto& loads = p.Tables().boundCond;
    loads.setRowCount(1);
    loads.setInteger(1, 0, 10);
    loads.setInteger(2, 0, 10);
    loads.setFloat(3, 0, 10000.0);
    loads.setFloat(5, 0, 10000.0 * std::tan(15.0 * M_PI / 180.0));
    p.UseRestraints = true;
    p.Tables().soillayer.setRowCount(1);
    p.Tables().soillayer.setInteger(0, 0, 1);
    p.Tables().soillayer.setInteger(1, 0, 60);
}

std::vector<ProfilePrimitive> withRole(const ProfileScene& scene, Role role) {
    std::vector<ProfilePrimitive> found;
    for (const auto& p : scene.items)
        if (p.role == role) found.push_back(p);
    return found;
}

QStringList textsOf(const ProfileScene& scene, Role role) {
    QStringList texts;
    for (const auto& p : withRole(scene, role)) texts << QString::fromStdString(p.text);
    return texts;
}

// The frame of a window's drawing area, in the program's font.
ProfileFrame screenFrame(double width, double height) {
    static QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterX(3780); // 96 per inch
    device.setDotsPerMeterY(3780);
    return kelda::profile::makeFrame(kelda::results::ProfileSurface::Screen, QRectF(0, 0, width, height),
                                     QApplication::font(), &device, 96);
}

QMdiSubWindow* profileWindow(TMainForm& form) {
    for (QMdiSubWindow* sub : form.mdiArea()->subWindowList())
        if (qobject_cast<TDlgSideView*>(sub->widget()) != nullptr) return sub;
    return nullptr;
}

int profileWindowCount(TMainForm& form) {
    int count = 0;
    for (QMdiSubWindow* sub : form.mdiArea()->subWindowList())
        if (qobject_cast<TDlgSideView*>(sub->widget()) != nullptr) ++count;
    return count;
}

// A print dialog answered with a PDF file as the printer.
TDlgSideView::PrintDialogRunner printToFile(const QString& path, QString* offered = nullptr) {
    return [path, offered](QDialog&, QPrinter& printer) {
        if (offered != nullptr) *offered = printer.outputFileName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return int(QDialog::Accepted);
    };
}

} // namespace

class SideViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(m_dir->path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           m_dir->filePath(QStringLiteral("config")));
        m_prompter = std::make_unique<ScriptedPrompter>();
    }
    void cleanup() {
        m_prompter.reset();
        m_dir.reset();
    }

    // The project as the drawing reads it: depths in feet, layers with their
    // parameters and units, the anchor's angle from its prestress, supports
    // by kind.
    void inputFromTheProject() {
        TProgramData project;
        englishTiedBack(project);
        const ProfileInput in = kelda::results::profileInput(project);
        QCOMPARE(in.wallLength, 30.0);
        QCOMPARE(in.freeHeight, 15.0);
        QCOMPARE(in.waterRetained, 10.0);
        QCOMPARE(in.depthUnit(), std::string("ft"));
        QCOMPARE(in.layers.size(), std::size_t(2));
        QCOMPARE(in.layers[1].top, 10.0);
        QCOMPARE(QString::fromStdString(in.layers[0].parameters),
                 QStringLiteral("\u03b3 = 120 lbs/ft\u00b3, \u03c6 = 32\u00b0"));
        QCOMPARE(QString::fromStdString(in.layers[1].parameters),
                 QStringLiteral("\u03b3 = 110 lbs/ft\u00b3, c = 500 lbs/ft\u00b2"));
        QCOMPARE(in.supports.size(), std::size_t(3));
        QCOMPARE(in.supports[0].kind, ProfileSupport::Kind::Restraint);
        QCOMPARE(in.supports[1].kind, ProfileSupport::Kind::Anchor); // above the excavation level
        QVERIFY(std::abs(in.supports[1].angle - 15.0) < 1e-9);
        QCOMPARE(in.supports[2].kind, ProfileSupport::Kind::Spring); // below it
        QCOMPARE(in.supports[2].depth, 20.0);
        // A value that changes with depth is given at the top and the bottom.
        QCOMPARE(QString::fromStdString(kelda::results::soilParameterLine(1, {18, 40, 0}, {19, 60, 0}, 2)),
                 QStringLiteral("\u03b3 = 18\u201319 kN/m\u00b3, c = 40\u201360 kN/m\u00b2"));
        // Without soil there are no layers and no water tables to draw.
        project.GeneratePY = false;
        QVERIFY(!kelda::results::profileInput(project).hasWater);
        QVERIFY(kelda::results::profileInput(project).layers.empty());
    }

    // The section: true scale, the depth scale from the top of the wall to
    // the first label at or below its tip, the free height and embedment
    // dimensioned, the water tables marked with their depths, the anchor in
    // the retained soil, the spring and the restraint in front of the wall,
    // and the top view beside the section, never over it.
    void sectionAsAReportShowsIt() {
        TProgramData project;
        englishTiedBack(project);
        const ProfileInput in = kelda::results::profileInput(project);
        const ProfileScene scene = kelda::results::profileScene(in, screenFrame(900, 640));
        QVERIFY(scene.drawable);
        // True scale: the wall's height is its length at the drawing's scale.
        const auto wall = withRole(scene, Role::Wall);
        QCOMPARE(wall.size(), std::size_t(1));
        QVERIFY(std::abs((wall[0].points[2].y - wall[0].points[0].y) - 30.0 * scene.pixelsPerUnit) < 0.5);
        QCOMPARE(textsOf(scene, Role::DepthLabel).first().toDouble(), 0.0);
        QCOMPARE(textsOf(scene, Role::DepthLabel).last().toDouble(), 30.0);
        QCOMPARE(textsOf(scene, Role::DepthTitle), QStringList{QStringLiteral("Depth (ft)")});
        QCOMPARE(textsOf(scene, Role::DimensionLabel),
                 (QStringList{QStringLiteral("H = 15 ft"), QStringLiteral("D = 15 ft")}));
        QCOMPARE(textsOf(scene, Role::WaterLabel),
                 (QStringList{QStringLiteral("10 ft"), QStringLiteral("15 ft")}));
        QCOMPARE(withRole(scene, Role::WaterMark).size(), std::size_t(2));
        QCOMPARE(textsOf(scene, Role::LayerName),
                 (QStringList{QStringLiteral("Sand"), QStringLiteral("Soft clay")}));
        QVERIFY(textsOf(scene, Role::SupportLabel).contains(QStringLiteral("Anchor, 15\u00b0")));
        // The anchor goes into the retained soil (left of the wall) and down
        // at its angle; the spring and the restraint stand in front of it.
        const double wallX = scene.originX;
        const auto anchor = withRole(scene, Role::Anchor);
        QVERIFY(!anchor.empty());
        const auto& tendon = anchor[1].points; // the bonded length
        QVERIFY(tendon[1].x < wallX - 20);
        const double slope = (tendon[1].y - tendon[0].y) / (tendon[0].x - tendon[1].x);
        QVERIFY2(std::abs(slope - std::tan(15.0 * M_PI / 180.0)) < 0.02, qPrintable(QString::number(slope)));
        for (const auto& p : withRole(scene, Role::Spring))
            for (const auto& point : p.points) QVERIFY(point.x >= wallX);
        for (const auto& p : withRole(scene, Role::Restraint))
            for (const auto& point : p.points) QVERIFY(point.x >= wallX);
        QVERIFY(std::abs(withRole(scene, Role::Spring)[0].points[0].y - scene.deviceY(20.0)) < 1.0);
        // Beside, never over: the top view lies right of everything else.
        double sectionRight = 0;
        for (const auto& p : scene.items)
            if (p.role != Role::TopView && p.role != Role::TopViewLabel &&
                p.kind != ProfilePrimitive::Kind::Text)
                for (const auto& point : p.points) sectionRight = std::max(sectionRight, point.x);
        for (const auto& p : withRole(scene, Role::TopView))
            for (const auto& point : p.points) QVERIFY(point.x - p.radius > sectionRight);
        QCOMPARE(withRole(scene, Role::TopView).size() >= 5, true);
        // The depth under the mouse reads back through the same mapping.
        QCOMPARE(scene.depthAt(scene.deviceY(12.5)), 12.5);
    }

    void nothingToDrawWithoutAWall() {
        TProgramData project; // no increments
        QVERIFY(!kelda::results::profileScene(kelda::results::profileInput(project), screenFrame(900, 600))
                     .drawable);
        QVERIFY(kelda::results::profileScene(kelda::results::profileInput(project), screenFrame(900, 600))
                    .items.empty());
    }

    // On a page: a title block with the project's title, file, units, date
    // and page, and the drawing at a standard scale.
    void pageWithTitleBlockAtAStandardScale() {
        TProgramData project;
        englishTiedBack(project);
        project.FileName = "/walls/W-3.kl4d";
        const ProfileInput in = kelda::results::profileInput(project);
        QImage device(10, 10, QImage::Format_RGB32);
        device.setDotsPerMeterX(11811); // 300 per inch
        device.setDotsPerMeterY(11811);
        QFont font = QApplication::font();
        font.setPointSizeF(10);
        ProfileFrame frame = kelda::profile::makeFrame(kelda::results::ProfileSurface::Page,
                                                       QRectF(0, 0, 10.5 * 300, 8 * 300), font, &device, 300);
        frame.date = "2024-05-01";
        const ProfileScene scene = kelda::results::profileScene(in, frame);
        QVERIFY(scene.drawable);
        const QStringList block = textsOf(scene, Role::TitleBlockText);
        QVERIFY2(block.contains(QStringLiteral("Tied-back wall W-3")), qPrintable(block.join('|')));
        QVERIFY(block.contains(QStringLiteral("File: /walls/W-3.kl4d")));
        QVERIFY(block.contains(QStringLiteral("Units: English (lbs, in; depths in ft)")));
        QVERIFY(block.contains(QStringLiteral("Date: 2024-05-01")));
        QVERIFY(block.contains(QStringLiteral("Page 1 of 1")));
        // 30 ft of wall on a landscape letter page below its title block:
        // 1 in = 8 ft, exactly (1 in = 5 ft would not fit).
        QCOMPARE(QString::fromStdString(scene.scaleText), QStringLiteral("Scale 1 in = 8 ft"));
        QVERIFY(block.contains(QStringLiteral("Scale 1 in = 8 ft")));
        QCOMPARE(scene.pixelsPerUnit, 300.0 / 8.0);
        std::string name;
        QCOMPARE(kelda::results::standardScale(1.0, 0.03, 2, name), 39.370078740157481 / 2000.0);
        QCOMPARE(QString::fromStdString(name), QStringLiteral("Scale 1:2000"));
    }

    void openedFromTheMainWindowOnce() {
        TMainForm form;
        form.startUp(
            kelda::app::testing::CopyExample(*m_dir, QStringLiteral("cantilever-sand-over-clay.kl4d")));
        form.execute(CommandId::ViewWallGeometry);
        QMdiSubWindow* sub = profileWindow(form);
        QVERIFY(sub != nullptr);
        auto* view = qobject_cast<TDlgSideView*>(sub->widget());
        QCOMPARE(sub->windowTitle(), QStringLiteral("Side View"));
        QCOMPARE(view->label()->text(), QStringLiteral("Wall Profile"));
        QCOMPARE(view->printButton()->text(), QStringLiteral("Print"));
        form.execute(CommandId::ToolViewProfile);
        QCOMPARE(profileWindowCount(form), 1);
        QCOMPARE(form.mdiArea()->activeSubWindow(), sub);
        // It reads the project as it now stands: 30 increments of 6 in.
        form.project().Increments = 30;
        QCOMPARE(view->input().wallLength, 15.0);
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(profileWindowCount(form), 0);
        form.execute(CommandId::ViewWallGeometry);
        QCOMPARE(profileWindowCount(form), 1);
        m_prompter->confirmAnswers = {kelda::app::Prompter::Answer::No};
        form.execute(CommandId::FileNew);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(profileWindowCount(form), 0);
    }

    // The title reads the depth under the mouse; a wall that cannot be drawn
    // says so and reads nothing.
    void depthReadout() {
        TProgramData project;
        englishTiedBack(project);
        TDlgSideView view([&project]() -> const TProgramData& { return project; });
        view.resize(760, 560);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const ProfileScene scene = view.scene();
        QTest::mouseMove(view.canvas(), QPoint(100, int(std::lround(scene.deviceY(10.0)))));
        const QString title = view.windowTitle();
        QVERIFY2(title.startsWith(QStringLiteral("  Depth: ")), qPrintable(title));
        QVERIFY2(std::abs(title.mid(9).toDouble() - 10.0) <= 2.0 / scene.pixelsPerUnit + 0.05,
                 qPrintable(title));
        project.BackfillSlope = 20.0;
        view.activate();
        saveScreenshot(&view, QStringLiteral("profile_sloped_backfill"));

        TProgramData empty;
        TDlgSideView nothing([&empty]() -> const TProgramData& { return empty; });
        nothing.resize(500, 300);
        nothing.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nothing));
        QTest::mouseMove(nothing.canvas(), QPoint(100, 100));
        QCOMPARE(nothing.windowTitle(), QStringLiteral("Side View"));
        saveScreenshot(&nothing, QStringLiteral("profile_no_wall"));
        QVERIFY(!nothing.print());
        QCOMPARE(m_prompter->informations, QStringList{QString::fromLatin1(kelda::profile::kNoWallText)});
    }

    // "Print": one landscape page titled "Soil-Pile Profile" in a PDF file
    // named after the project; a cancelled dialog prints nothing; a file that
    // cannot be written says so.
    void printToPdf() {
        TMainForm form;
        const QString data =
            kelda::app::testing::CopyExample(*m_dir, QStringLiteral("anchored-tie-back.kl4d"));
        form.startUp(data);
        form.execute(CommandId::ViewWallGeometry);
        auto* view = qobject_cast<TDlgSideView*>(profileWindow(form)->widget());

        const QString pdf = m_dir->filePath(QStringLiteral("profile.pdf"));
        QString offered;
        view->setPrintDialogRunner(printToFile(pdf, &offered));
        QTest::mouseClick(view->printButton(), Qt::LeftButton);
        QCOMPARE(offered, m_dir->filePath(QStringLiteral("anchored-tie-back-side-view.pdf")));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // The job title is the document's title, in UTF-16 as PDF keeps it.
        QByteArray utf16;
        for (QChar c : QStringLiteral("Soil-Pile Profile"))
            utf16 += QByteArray(1, char(0)) + char(c.unicode());
        QVERIFY(bytes.contains(utf16));
        QVERIFY(m_prompter->informations.isEmpty());

        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (!pdftoppm.isEmpty()) {
            const QString stem = m_dir->filePath(QStringLiteral("page"));
            QCOMPARE(
                QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"),
                                             QStringLiteral("80"), QStringLiteral("-singlefile"), pdf, stem}),
                0);
            const QImage page(stem + QStringLiteral(".png"));
            QVERIFY(page.width() > page.height()); // landscape
            const QString shots = qEnvironmentVariable("KELDA_SCREENSHOT_DIR");
            if (!shots.isEmpty() && qEnvironmentVariable("KELDA_SCREENSHOT_SUFFIX").isEmpty())
                page.save(shots + QStringLiteral("/profile_printed_page.png"));
        }

        QFile::remove(pdf);
        view->setPrintDialogRunner([](QDialog&, QPrinter& printer) {
            printer.setOutputFileName(QStringLiteral("never.pdf"));
            return int(QDialog::Rejected);
        });
        QVERIFY(!view->print());
        QVERIFY(!QFileInfo::exists(QStringLiteral("never.pdf")));

        const QString unwritable = m_dir->filePath(QStringLiteral("no-such-folder/profile.pdf"));
        view->setPrintDialogRunner(printToFile(unwritable));
        QVERIFY(!view->print());
        QCOMPARE(m_prompter->informations,
                 QStringList{QStringLiteral("The profile could not be printed on %1.").arg(unwritable)});
    }

    // ---- pictures of example walls, at the size a user would open them

    void examplePictures_data() {
        QTest::addColumn<QString>("example");
        QTest::addColumn<int>("stage");
        QTest::newRow("cantilever") << "cantilever-sand-over-clay.kl4d" << 1;
        QTest::newRow("tie-back") << "anchored-tie-back.kl4d" << 1;
        QTest::newRow("tied back, English") << "tied-back.kl4d" << 1;
        QTest::newRow("staged") << "three-stages.kl4d" << 2;
    }
    void examplePictures() {
        QFETCH(QString, example);
        QFETCH(int, stage);
        TMainForm form;
        form.resize(1100, 800);
        form.startUp(kelda::app::testing::CopyExample(*m_dir, example));
        if (stage > 1) QVERIFY(form.project().ChangeStage(stage).ok);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.execute(CommandId::ViewWallGeometry);
        QMdiSubWindow* sub = profileWindow(form);
        QVERIFY(sub != nullptr);
        sub->resize(820, 620);
        QCoreApplication::processEvents();
        auto* view = qobject_cast<TDlgSideView*>(sub->widget());
        QVERIFY(view->scene().drawable);
        const QImage image = view->canvas()->grab().toImage();
        int ink = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (qGray(image.pixel(x, y)) < 100) ++ink;
        QVERIFY(ink > 50);
        saveScreenshot(sub, QStringLiteral("profile_") + QFileInfo(example).completeBaseName());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

QTEST_MAIN(SideViewTest)
#include "side_view_test.moc"

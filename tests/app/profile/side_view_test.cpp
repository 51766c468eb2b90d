// The soil-wall profile: what is drawn where (the plain layout, checked as
// primitives in device pixels, no window), the "Side View" window opened from
// the main window with its depth read-out, printing a landscape page to a PDF
// file, and pictures of three example walls.
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
using kelda::results::WorldRect;
using Role = ProfilePrimitive::Role;

using Setup = std::function<void(TProgramData&)>;
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(WorldRect)
Q_DECLARE_METATYPE(Role)

namespace {

// Sets a layer's type and the values at its bottom (the second row of its
// parameter table): unit weight and the type's second and third columns.
void setLayer(TProgramData& p, int row, int type, double bottom, double gamma, double second,
              double third = 0.0) {
    auto& soil = p.Tables().newSoil;
    soil.setInteger(0, row, type);
    soil.setFloat(1, row, bottom);
    kelda::data::GridTable* parameters = soil.asTable(2, row);
    parameters->setFloat(0, 1, gamma);
    parameters->setFloat(1, 1, second);
    if (third != 0.0 && parameters->columnCount() > 2) parameters->setFloat(2, 1, third);
}

// A cantilever in English units: 60 increments of 6 in (L = 360 in, t0 = 36),
// a 15 ft (180 in) excavation, sand to 10 ft over soft clay to 40 ft, p-y
// curves generated.
void englishCantilever(TProgramData& p) {
    p.Increments = 60;
    p.IncrementLength = 6.0;
    p.FreeHeight = 180.0;
    p.ActiveWidth = 12.0;
    p.PYWidth = 12.0;
    p.GeneratePY = true;
    p.Tables().newSoil.setRowCount(2);
    setLayer(p, 0, 4, 10.0, 120.0, 32.0);
    setLayer(p, 1, 1, 40.0, 110.0, 500.0);
}

std::vector<ProfilePrimitive> withRole(const std::vector<ProfilePrimitive>& all, Role role) {
    std::vector<ProfilePrimitive> found;
    for (const auto& p : all)
        if (p.role == role) found.push_back(p);
    return found;
}

const double kNone = -1.0; // no depth to check

QString copyExample(const QTemporaryDir& dir, const QString& name) {
    return kelda::app::testing::CopyExample(dir, name);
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
TDlgSideView::PrintDialogRunner printToFile(const QString& path, bool* asked = nullptr) {
    return [path, asked](QDialog&, QPrinter& printer) {
        if (asked != nullptr) *asked = true;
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

    // ---- the world rectangle on activation

    void world_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<WorldRect>("expected");
        // a = H / 40 = 4.5 in; the wall runs from t0 = 36 to 396 in.
        QTest::newRow("English cantilever")
            << Setup(englishCantilever) << WorldRect{-4.725, 4.725, 0.0, 415.8};
        QTest::newRow("no stiffness rows keeps -10..10 x 0..10") << Setup([](TProgramData& p) {
            englishCantilever(p);
            p.Tables().pileSect.setRowCount(0);
        }) << WorldRect{-10.0, 10.0, 0.0, 10.0};
        QTest::newRow("no free height: L / 40 wide") << Setup([](TProgramData& p) {
            englishCantilever(p);
            p.FreeHeight = 0.0;
        }) << WorldRect{-9.45, 9.45, 0.0, 415.8};
        QTest::newRow("no increments: nothing to draw")
            << Setup([](TProgramData&) {}) << WorldRect{-0.0, 0.0, 0.0, 0.0};
    }
    void world() {
        QFETCH(Setup, setup);
        QFETCH(WorldRect, expected);
        TProgramData project;
        setup(project);
        const WorldRect got =
            kelda::results::activatedWorld(kelda::results::profileInput(project), WorldRect{});
        QVERIFY2(std::abs(got.xMin - expected.xMin) < 1e-9 && std::abs(got.xMax - expected.xMax) < 1e-9 &&
                     std::abs(got.yMin - expected.yMin) < 1e-9 && std::abs(got.yMax - expected.yMax) < 1e-9,
                 qPrintable(
                     QStringLiteral("%1 %2 %3 %4").arg(got.xMin).arg(got.xMax).arg(got.yMin).arg(got.yMax)));
        QCOMPARE(got.isEmpty(), expected.isEmpty());
    }

    // The view keeps lengths in proportion: a wide client widens x, a tall
    // one deepens y; nothing maps through an empty world or client.
    void view_data() {
        QTest::addColumn<WorldRect>("world");
        QTest::addColumn<QSizeF>("client");
        QTest::addColumn<WorldRect>("expected");
        const WorldRect wall{-5.0, 5.0, 0.0, 100.0};
        QTest::newRow("wide") << wall << QSizeF(400, 200) << WorldRect{-100.0, 100.0, 0.0, 100.0};
        QTest::newRow("tall") << wall << QSizeF(10, 200) << WorldRect{-5.0, 5.0, 0.0, 200.0};
        QTest::newRow("empty client") << wall << QSizeF(0, 200) << WorldRect{0.0, 0.0, 0.0, 0.0};
        QTest::newRow("empty world") << WorldRect{0.0, 0.0, 0.0, 10.0} << QSizeF(400, 200)
                                     << WorldRect{0.0, 0.0, 0.0, 0.0};
    }
    void view() {
        QFETCH(WorldRect, world);
        QFETCH(QSizeF, client);
        QFETCH(WorldRect, expected);
        QCOMPARE(kelda::results::viewRect(world, client.width(), client.height()), expected);
    }

    // ---- what is drawn where: primitives of one role, their count and the
    // depth of the first (device y == the mapping of depth + t0)

    void drawing_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<Role>("role");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("depth");
        const auto cantilever = [](std::function<void(TProgramData&)> more) {
            return Setup([more](TProgramData& p) {
                englishCantilever(p);
                more(p);
            });
        };
        const auto level = cantilever([](TProgramData& p) { p.BackfillSlope = 0.0; });
        const auto sloped = cantilever([](TProgramData& p) { p.BackfillSlope = 20.0; });
        QTest::newRow("beta 0: five strokes on the ground") << level << Role::GroundStroke << 5 << 0.0;
        QTest::newRow("beta 0: no slope") << level << Role::BackfillSlope << 0 << kNone;
        QTest::newRow("beta 20: the slope") << sloped << Role::BackfillSlope << 1 << 0.0;
        QTest::newRow("beta 20: no strokes") << sloped << Role::GroundStroke << 0 << kNone;
        QTest::newRow("beta -10: the slope") << cantilever([](TProgramData& p) { p.BackfillSlope = -10.0; })
                                             << Role::BackfillSlope << 1 << 0.0;
        QTest::newRow("English: 10 ft layer bottom at 120 + t0")
            << level << Role::LayerBoundary << 2 << 120.0;
        QTest::newRow("SI: 3 m layer bottom at 3 + t0") << Setup([](TProgramData& p) {
            p.SetUnits(2);
            p.Increments = 40;
            p.IncrementLength = 0.25;
            p.FreeHeight = 4.0;
            p.Tables().newSoil.setRowCount(1);
            setLayer(p, 0, 4, 3.0, 19.0, 34.0);
        }) << Role::LayerBoundary << 1 << 3.0;
        QTest::newRow("layer names") << level << Role::LayerName << 2 << kNone;
        const auto userPressure = cantilever([](TProgramData& p) {
            p.GeneratePY = false;
            p.UserPressure = true;
            p.EarthPressureChoice = 1;
            p.UseExternalPY = true;
            p.Tables().pyCurves2.setRowCount(2);
            p.Tables().pyCurves2.setInteger(0, 0, 40); // 240 in
            p.Tables().pyCurves2.setInteger(0, 1, 50);
        });
        QTest::newRow("user pressure, external curves: no layers")
            << userPressure << Role::LayerBoundary << 0 << kNone;
        QTest::newRow("user pressure, external curves: no names")
            << userPressure << Role::LayerName << 0 << kNone;
        QTest::newRow("user pressure, external curves: no ground strokes")
            << userPressure << Role::GroundStroke << 0 << kNone;
        QTest::newRow("user pressure, external curves: the wall") << userPressure << Role::Wall << 1 << kNone;
        QTest::newRow("user pressure, external curves: the excavation")
            << userPressure << Role::ExcavationLevel << 1 << 180.0;
        QTest::newRow("external curves: four strokes per node")
            << userPressure << Role::PYCurve << 8 << 240.0;
        QTest::newRow("external curves off: no symbols")
            << cantilever([](TProgramData& p) { p.Tables().pyCurves2.setRowCount(2); }) << Role::PYCurve << 0
            << kNone;
        const auto springs = cantilever([](TProgramData& p) {
            p.UseSprings = true;
            p.Tables().soilStrength.setRowCount(3);
            p.Tables().soilStrength.setInteger(1, 0, 40); // 240 in, below the excavation
            p.Tables().soilStrength.setInteger(1, 1, 10); // 60 in
            p.Tables().soilStrength.setInteger(1, 2, 30); // 180 in, at the excavation level
        });
        QTest::newRow("only the spring above the excavation") << springs << Role::Spring << 1 << 60.0;
        QTest::newRow("restraint: an arrowhead") << cantilever([](TProgramData& p) {
            p.UseRestraints = true;
            p.Tables().soillayer.setInteger(1, 0, 5); // 30 in
        }) << Role::Restraint << 3 << 30.0;
        QTest::newRow("restraints off: none")
            << cantilever([](TProgramData& p) { p.Tables().soillayer.setInteger(1, 0, 5); })
            << Role::Restraint << 0 << kNone;
        QTest::newRow("top view: five units") << level << Role::TopView << 5 << kNone;
        QTest::newRow("no Wa: no top view")
            << cantilever([](TProgramData& p) { p.ActiveWidth = 0.0; }) << Role::TopView << 0 << kNone;
        QTest::newRow("no stiffness rows: the default world still draws the wall")
            << cantilever([](TProgramData& p) { p.Tables().pileSect.setRowCount(0); }) << Role::Wall << 1
            << kNone;
        QTest::newRow("no increments: nothing at all")
            << Setup([](TProgramData&) {}) << Role::Wall << 0 << kNone;
    }
    void drawing() {
        QFETCH(Setup, setup);
        QFETCH(Role, role);
        QFETCH(int, count);
        QFETCH(double, depth);
        TProgramData project;
        setup(project);
        const ProfileInput input = kelda::results::profileInput(project);
        const ProfileFrame frame =
            ProfileFrame::screen(kelda::results::activatedWorld(input, WorldRect{}), 800, 600, 14);
        const auto found = withRole(kelda::results::profileDrawing(input, frame), role);
        QCOMPARE(int(found.size()), count);
        if (depth != kNone)
            QCOMPARE(found.front().points.front().y, double(frame.toY(depth + input.depthOffset())));
    }

    // The ends of the lines: a layer bottom above the excavation stays in the
    // retained soil, one below runs under both sides; the slope rises to the
    // upper left at its true angle.
    void lineEnds() {
        TProgramData project;
        englishCantilever(project);
        setLayer(project, 0, 4, 10.0, 120.0, 32.0); // 120 in, above the 180 in excavation
        project.BackfillSlope = 20.0;
        const ProfileInput input = kelda::results::profileInput(project);
        const ProfileFrame frame =
            ProfileFrame::screen(kelda::results::activatedWorld(input, {}), 800, 600, 14);
        const auto all = kelda::results::profileDrawing(input, frame);
        const auto bounds = withRole(all, Role::LayerBoundary);
        QCOMPARE(bounds.at(0).points.at(1).x, 400.0);
        QCOMPARE(bounds.at(1).points.at(1).x, 800.0);
        // The slope: from the wall's top to the upper left at its angle, over
        // a quarter of the width, or shorter where it would leave the drawing
        // (the ground lies 52 pixels below the top here).
        const double ground = frame.toY(input.depthOffset());
        for (const double beta : {5.0, 20.0}) {
            project.BackfillSlope = beta;
            const auto in = kelda::results::profileInput(project);
            const auto slope = withRole(kelda::results::profileDrawing(in, frame), Role::BackfillSlope).at(0);
            const double tangent = std::tan(beta * M_PI / 180);
            QCOMPARE(slope.points.at(0), (kelda::results::ProfilePoint{400.0, ground}));
            const auto end = slope.points.at(1);
            if (200 * tangent < ground)
                QCOMPARE(end, (kelda::results::ProfilePoint{200.0, ground - std::round(200 * tangent)}));
            QVERIFY(end.x >= 200.0 && end.y >= 0.0);
            QVERIFY(std::abs((ground - end.y) / (400.0 - end.x) - tangent) < 0.01);
        }
        // The wall: a black bar 2 a = 9 in wide, from t0 to L + t0.
        const auto wall = withRole(all, Role::Wall).at(0);
        QCOMPARE(wall.points.at(0).y, double(frame.toY(36.0)));
        QCOMPARE(wall.points.at(2).y, double(frame.toY(396.0)));
        QCOMPARE(wall.points.at(1).x - wall.points.at(0).x, double(frame.toX(4.5) - frame.toX(-4.5)));
    }

    void layerTexts_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parameters");
        QTest::newRow("soft clay") << 1 << "Soft clay"
                                   << "c= 500; gamma= 110";
        QTest::newRow("stiff clay, free water") << 2 << "Stiff clay w/free water"
                                                << "c= 500; gamma= 110";
        QTest::newRow("stiff clay, no free water") << 3 << "Stiff clay w/o free water"
                                                   << "c= 500; gamma= 110";
        QTest::newRow("sand") << 4 << "Sand" << QString::fromUtf8("\u00f8= 500; gamma= 110");
        QTest::newRow("silt") << 5 << "Silt" << QString::fromUtf8("\u00f8= 500; c= 0.25; gamma= 110");
        QTest::newRow("rock") << 6 << "Rock"
                              << "compressive strength= 500; gamma= 110";
        QTest::newRow("weak rock") << 7 << "Weak Rock"
                                   << "compressive strength= 500; gamma= 110";
    }
    void layerTexts() {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, parameters);
        TProgramData project;
        englishCantilever(project);
        project.Tables().newSoil.setRowCount(1);
        setLayer(project, 0, type, 10.0, 110.0, 500.0, 0.25);
        const ProfileInput input = kelda::results::profileInput(project);
        QCOMPARE(QString::fromStdString(input.layers.at(0).name), name);
        QCOMPARE(QString::fromStdString(input.layers.at(0).parameters), parameters);
    }

    // ---- the window

    void openedFromTheMainWindowOnce() {
        TMainForm form;
        form.startUp(copyExample(*m_dir, QStringLiteral("cantilever-sand-over-clay.kl4d")));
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
        // The world of the example: 60 x 6 in, H = 180 in.
        QCOMPARE(view->world().yMax, 396.0 * 1.05);
        // Activated again, it takes the wall as it now stands: 30 increments.
        form.project().Increments = 30;
        form.mdiArea()->setActiveSubWindow(nullptr);
        form.mdiArea()->setActiveSubWindow(sub);
        QCOMPARE(view->world().yMax, 198.0 * 1.05);

        // Closed, it is made anew by the next command.
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(profileWindowCount(form), 0);
        form.execute(CommandId::ViewWallGeometry);
        QCOMPARE(profileWindowCount(form), 1);

        // File New replaces the project: the open view goes with the others.
        m_prompter->confirmAnswers = {kelda::app::Prompter::Answer::No};
        form.execute(CommandId::FileNew);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(profileWindowCount(form), 0);
    }

    // The title reads the depth under the mouse; a wall that cannot be drawn
    // says so and reads nothing.
    void depthReadout() {
        TProgramData project;
        englishCantilever(project);
        TDlgSideView view([&project]() -> const TProgramData& { return project; });
        view.resize(700, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const ProfileFrame frame = view.frame();
        const int y = frame.toY(120.0 + 36.0);
        QTest::mouseMove(view.canvas(), QPoint(100, y));
        // Within a pixel of 120 in; on a scaled screen the synthetic mouse
        // event goes through device pixels and may land a pixel further.
        const QString title = view.windowTitle();
        QVERIFY2(title.startsWith(QStringLiteral("  Depth: ")), qPrintable(title));
        const double perPixel = frame.view.height() / frame.height;
        QVERIFY2(std::abs(title.mid(9).toDouble() - 120.0) <= 2.0 * perPixel + 0.05, qPrintable(title));
        QCOMPARE(QString::fromStdString(kelda::results::depthReadout(12.34)),
                 QStringLiteral("  Depth: 12.3"));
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

    // "Print": one landscape page titled "Soil-Pile Profile" in a PDF file;
    // a cancelled dialog prints nothing; a file that cannot be written says so.
    void printToPdf() {
        TMainForm form;
        form.startUp(copyExample(*m_dir, QStringLiteral("anchored-tie-back.kl4d")));
        form.execute(CommandId::ViewWallGeometry);
        auto* view = qobject_cast<TDlgSideView*>(profileWindow(form)->widget());

        const QString pdf = m_dir->filePath(QStringLiteral("profile.pdf"));
        view->setPrintDialogRunner(printToFile(pdf));
        QTest::mouseClick(view->printButton(), Qt::LeftButton);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // The job title is the document's title, in UTF-16 as PDF keeps it.
        const QString jobTitle = QStringLiteral("Soil-Pile Profile");
        QByteArray utf16;
        for (QChar c : jobTitle) utf16 += QByteArray(1, char(0)) + char(c.unicode());
        QVERIFY(bytes.contains(utf16));
        QVERIFY(m_prompter->informations.isEmpty());

        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (!pdftoppm.isEmpty()) {
            const QString stem = m_dir->filePath(QStringLiteral("page"));
            QCOMPARE(
                QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"),
                                             QStringLiteral("60"), QStringLiteral("-singlefile"), pdf, stem}),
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

    // ---- pictures of three examples, at the size a user would open them

    void examplePictures_data() {
        QTest::addColumn<QString>("example");
        QTest::addColumn<int>("stage");
        QTest::newRow("cantilever") << "cantilever-sand-over-clay.kl4d" << 1;
        QTest::newRow("tie-back") << "anchored-tie-back.kl4d" << 1;
        QTest::newRow("staged") << "three-stages.kl4d" << 2;
    }
    void examplePictures() {
        QFETCH(QString, example);
        QFETCH(int, stage);
        TMainForm form;
        form.resize(1100, 800);
        form.startUp(copyExample(*m_dir, example));
        if (stage > 1) QVERIFY(form.project().ChangeStage(stage).ok);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.execute(CommandId::ViewWallGeometry);
        QMdiSubWindow* sub = profileWindow(form);
        QVERIFY(sub != nullptr);
        sub->resize(820, 620);
        QCoreApplication::processEvents();
        auto* view = qobject_cast<TDlgSideView*>(sub->widget());
        QVERIFY(view->frame().isDrawable());
        // Something besides the background was painted in the drawing area.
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

// The manuals inside the program: the help window finds its pages, contents,
// index and search; F1 in a dialog, a table window and a graph window opens
// the manual at that window's section; and every section a window can
// declare exists in the built manual.
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include "graphs/plot_form.h"
#include "help/context_help.h"
#include "help/help_topics.h"
#include "help/help_window.h"
#include "main_form_fixture.h"
#include "mainwindow/main_form.h"
#include "screenshot.h"
#include "tables/table_form.h"
#include "tables/table_windows.h"

using namespace kelda::app;
using namespace kelda::app::testing;
using kelda::help::THelpWindow;

namespace {

QString manualFolder() {
    return QStringLiteral(KELDA_MANUAL_DIR);
}

QString readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The window shown at `target` after F1 was pressed on `widget`.
THelpWindow* pressF1On(QWidget* widget) {
    QTest::keyClick(widget, Qt::Key_F1);
    return kelda::help::ProgramHelpWindow();
}

} // namespace

// The tooltip of the field named `caption` in the open dialog titled `dialog`;
// its label carries the same.
QString fieldToolTip(const QString& dialog, const QString& caption) {
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != dialog) continue;
        auto* field = w->findChild<QWidget*>(caption);
        if (field == nullptr) continue;
        for (QLabel* label : w->findChildren<QLabel*>())
            if (label->buddy() == field && label->toolTip() != field->toolTip())
                return QStringLiteral("label differs");
        return field->toolTip();
    }
    return QStringLiteral("no field %1 in %2").arg(caption, dialog);
}

class HelpWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        qputenv("KELDA_MANUAL_DIR", manualFolder().toUtf8());
        StartMainForm(m_dir, m_prompter, m_form);
    }
    void cleanup() {
        if (THelpWindow* help = kelda::help::ProgramHelpWindow()) delete help;
        m_form.reset();
        m_prompter.reset();
        m_dir.reset();
    }

    // Every place a window can declare is a page of the built manual holding
    // that anchor, so F1 never lands on nothing.
    void everyDeclaredSectionExists() {
        QStringList missing;
        for (const kelda::help::HelpTopic& topic : kelda::help::AllHelpTopics()) {
            const QString target = QString::fromLatin1(topic.target);
            const QString page =
                readFile(manualFolder() + QLatin1Char('/') + target.section(QLatin1Char('#'), 0, 0));
            const QString anchor = target.section(QLatin1Char('#'), 1);
            if (page.isEmpty() || !page.contains(QStringLiteral("id=\"%1\"").arg(anchor)))
                missing << QStringLiteral("%1 (%2)").arg(target, QString::fromLatin1(topic.window));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    void tableWindowsFindTheirSections_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("target");
        QTest::newRow("wall stiffness") << "Wall Stiffness"
                                        << "user/tables.html#wall-stiffness";
        QTest::newRow("soil layers") << "Soil Layers"
                                     << "user/tables.html#soil-layers";
        QTest::newRow("long-term soil layers") << "Soil Layers (Long-Term)"
                                               << "user/tables.html#soil-layers";
        QTest::newRow("parameters of a layer") << "Sand  2"
                                               << "user/tables.html#soil-parameters";
        QTest::newRow("curve of a set") << "External p-y Curve  3"
                                        << "user/tables.html#external-p-y-curves";
        QTest::newRow("curve sets") << "Sets of Ext. p-y Curves"
                                    << "user/tables.html#external-p-y-curves";
        QTest::newRow("unknown") << "Something Else"
                                 << "user/tables.html#table-windows";
    }
    void tableWindowsFindTheirSections() {
        QFETCH(QString, caption);
        QFETCH(QString, target);
        QCOMPARE(QString::fromLatin1(kelda::help::TableHelpTopic(caption.toStdString())), target);
    }

    // Help > Contents and Help > Technical Manual open the two manuals in the
    // help window, with the contents of both on the left.
    void helpMenuOpensTheManuals_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("heading");
        QTest::newRow("contents") << static_cast<int>(CommandId::HelpContents) << "user/index.html#contents"
                                  << "Kelda 2013 User's Manual";
        QTest::newRow("user's manual")
            << static_cast<int>(CommandId::HelpUsersManual) << "user/index.html#contents"
            << "Kelda 2013 User's Manual";
        QTest::newRow("technical manual")
            << static_cast<int>(CommandId::HelpTechnicalManual) << "technical/index.html#contents"
            << "Kelda 2013 Technical Manual";
    }
    void helpMenuOpensTheManuals() {
        QFETCH(int, command);
        QFETCH(QString, target);
        QFETCH(QString, heading);
        m_form->action(static_cast<CommandId>(command))->trigger();
        THelpWindow* help = kelda::help::ProgramHelpWindow();
        QVERIFY(help != nullptr);
        QVERIFY(help->isVisible());
        QCOMPARE(help->currentTarget(), target);
        QVERIFY2(help->browser()->toPlainText().startsWith(heading),
                 qPrintable(help->browser()->toPlainText().left(80)));
        QCOMPARE(help->contents()->topLevelItemCount(), 2);
        QVERIFY(m_prompter->informations.isEmpty());
    }

    // Without the manuals the user is told where they were looked for.
    void missingManualsAreNamed() {
        qputenv("KELDA_MANUAL_DIR", m_dir->filePath(QStringLiteral("nowhere")).toUtf8());
        m_form->action(CommandId::HelpContents)->trigger();
        QCOMPARE(m_prompter->informations.size(), 1);
        QVERIFY2(m_prompter->informations.first().startsWith(QStringLiteral("The manuals are not installed")),
                 qPrintable(m_prompter->informations.first()));
        QCOMPARE(kelda::help::ProgramHelpWindow(), nullptr);
    }

    // F1 in each kind of window opens the manual at the window's section.
    void f1OpensTheSectionOfTheWindow_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("target");
        QTest::newRow("main window") << static_cast<int>(CommandId::None)
                                     << "user/main-window.html#main-window";
        QTest::newRow("wall properties")
            << static_cast<int>(CommandId::DataWallProperties) << "user/input-dialogs.html#wall-properties";
        QTest::newRow("title") << static_cast<int>(CommandId::DataTitle) << "user/input-dialogs.html#title";
        QTest::newRow("p-y modification table")
            << static_cast<int>(CommandId::DataPYModification) << "user/tables.html#p-y-modification-factors";
        QTest::newRow("restraints table")
            << static_cast<int>(CommandId::DataBoundary) << "user/tables.html#restraints";
        QTest::newRow("side view") << static_cast<int>(CommandId::ViewWallGeometry)
                                   << "user/graphs.html#wall-profile";
    }
    void f1OpensTheSectionOfTheWindow() {
        QFETCH(int, command);
        QFETCH(QString, target);
        m_form->project().UsePYMod = true;
        m_form->project().UseRestraints = true;
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QWidget* receiver = m_form.get();
        if (command != static_cast<int>(CommandId::None)) {
            m_form->action(static_cast<CommandId>(command))->trigger();
            QMdiSubWindow* active = m_form->mdiArea()->activeSubWindow();
            QVERIFY(active != nullptr);
            receiver = active->widget();
            // Deep inside the window: the focused field or cell.
            if (QWidget* focus = active->widget()->focusWidget()) receiver = focus;
        }
        THelpWindow* help = pressF1On(receiver);
        QVERIFY(help != nullptr);
        QCOMPARE(help->currentTarget(), target);
        QVERIFY(help->isVisible());
    }

    // F1 in a graph window, after an analysis.
    void f1InAGraphWindow() {
        const QString path = CopyExample(*m_dir, QStringLiteral("cantilever.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        m_form->runAnalysis();
        m_form->show();
        m_form->action(CommandId::GraphDeflection)->trigger();
        QMdiSubWindow* active = m_form->mdiArea()->activeSubWindow();
        QVERIFY(active != nullptr);
        THelpWindow* help = pressF1On(active->widget());
        QVERIFY(help != nullptr);
        QCOMPARE(help->currentTarget(), QStringLiteral("user/graphs.html#graph-windows"));
    }

    // F1 in a modal dialog of a graph window opens the help in a window of the
    // dialog's own, which the dialog's modality leaves usable, at the graph
    // dialogs' section.
    void f1InAModalDialog() {
        const QString path = CopyExample(*m_dir, QStringLiteral("cantilever.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        m_form->runAnalysis();
        m_form->show();
        m_form->action(CommandId::GraphDeflection)->trigger();
        auto* plot = qobject_cast<kelda::graphs::TPlotForm*>(m_form->mdiArea()->activeSubWindow()->widget());
        QVERIFY(plot != nullptr);
        QString target;
        bool ownWindow = false;
        bool visible = false;
        QTimer::singleShot(0, this, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) return;
            QTest::keyClick(dialog, Qt::Key_F1);
            // The help belongs to the dialog, so the dialog's modality does
            // not block it; it goes with the dialog.
            if (auto* help = dialog->findChild<THelpWindow*>()) {
                ownWindow = help->isWindow();
                visible = help->isVisible();
                target = help->currentTarget();
            }
            dialog->close();
        });
        plot->action(kelda::graphs::PlotItem::LineName)->trigger();
        QVERIFY(ownWindow);
        QVERIFY(visible);
        QCOMPARE(target, QStringLiteral("user/graphs.html#legend-and-curves"));
        QCOMPARE(kelda::help::ProgramHelpWindow(), nullptr);
    }

    // Back and forward walk the pages shown; the contents follow the page.
    void backAndForward() {
        THelpWindow* help = kelda::help::ShowHelp(QStringLiteral("user/index.html#contents"));
        QVERIFY(help != nullptr);
        QVERIFY(help->open(QStringLiteral("user/tables.html#soil-layers")));
        QVERIFY(help->open(QStringLiteral("technical/py-curves.html#sand")));
        QCOMPARE(help->contents()->currentItem()->text(0), QStringLiteral("Sand"));
        help->browser()->backward();
        QCOMPARE(help->currentTarget(), QStringLiteral("user/tables.html#soil-layers"));
        QCOMPARE(help->contents()->currentItem()->text(0), QStringLiteral("Soil Layers"));
        help->browser()->forward();
        QCOMPARE(help->currentTarget(), QStringLiteral("technical/py-curves.html#sand"));
        QVERIFY(!help->open(QStringLiteral("user/no-such-page.html")));
        QCOMPARE(help->currentTarget(), QStringLiteral("technical/py-curves.html#sand"));
    }

    // The index narrows to the typed keyword; Enter opens its first entry.
    void indexFindsKeywords() {
        THelpWindow* help = kelda::help::ShowHelp(QStringLiteral("user/index.html#contents"));
        QVERIFY(help != nullptr);
        const int all = help->indexList()->count();
        QVERIFY2(all > 100, qPrintable(QString::number(all)));
        help->tabs()->setCurrentIndex(1);
        QTest::keyClicks(help->indexFilter(), QStringLiteral("water tab"));
        QVERIFY(help->indexList()->count() > 0);
        QVERIFY(help->indexList()->count() < all);
        for (int i = 0; i < help->indexList()->count(); ++i)
            QVERIFY(help->indexList()->item(i)->text().contains(QStringLiteral("water tab"),
                                                                Qt::CaseInsensitive));
        QTest::keyClick(help->indexFilter(), Qt::Key_Return);
        QCOMPARE(help->currentTarget(), help->indexList()->item(0)->data(Qt::UserRole).toString());
    }

    // The search lists the sections holding every word, title matches first.
    void searchFindsSections() {
        THelpWindow* help = kelda::help::ShowHelp(QStringLiteral("user/index.html#contents"));
        QVERIFY(help != nullptr);
        help->search(QStringLiteral("Weak rock"));
        QVERIFY(help->searchResults()->count() >= 2);
        QVERIFY2(
            help->searchResults()->item(0)->text().contains(QStringLiteral("Weak rock"), Qt::CaseInsensitive),
            qPrintable(help->searchResults()->item(0)->text()));
        help->search(QStringLiteral("krm rqd"));
        QVERIFY(help->searchResults()->count() >= 1);
        help->search(QStringLiteral("zyzzyva"));
        QCOMPARE(help->searchResults()->count(), 1);
        QCOMPARE(help->searchResults()->item(0)->text(), QStringLiteral("Nothing found for \"zyzzyva\"."));
        QVERIFY(!(help->searchResults()->item(0)->flags() & Qt::ItemIsEnabled));
    }

    // A layer's parameter table labels its rows and says what it is for; its
    // headings tell the quantity, its unit in the project's units and, where
    // there are any, its limits.
    void tableWindowsExplainThemselves() {
        m_form->project().GeneratePY = true;
        m_form->show();
        auto& soil = m_form->project().Tables().newSoil;
        soil.ensureMinRows();
        soil.cell(0, 0).setInteger(4); // sand
        kelda::tables::TTableForm* form = m_form->tableWindows().edit(*soil.cell(2, 0).asTable());
        QVERIFY(form != nullptr);
        QTableView* grid = form->grid();
        QCOMPARE(grid->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("Top of layer"));
        QCOMPARE(grid->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("Bottom of layer"));
        QVERIFY(form->purposeLabel() != nullptr);
        QVERIFY(form->purposeLabel()->text().startsWith(QStringLiteral("The layer's parameters")));
        const QString tip = grid->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString();
        QVERIFY2(tip.startsWith(QStringLiteral("Total unit weight")), qPrintable(tip));
        QVERIFY2(tip.endsWith(QStringLiteral("Unit: lbs/ft^3")), qPrintable(tip));

        // The picture of a heading's tooltip over its window.
        QMdiSubWindow* sub = m_form->mdiArea()->activeSubWindow();
        QVERIFY(sub != nullptr);
        QTest::qWait(50);
        QHeaderView* header = grid->horizontalHeader();
        const QPoint at =
            header->mapToGlobal(QPoint(header->sectionViewportPosition(0) + 20, header->height() - 4));
        QToolTip::showText(at, tip, header);
        QWidget* tipLabel = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible()) tipLabel = w;
        QVERIFY(tipLabel != nullptr);
        // The window and the tooltip, which may reach beyond it, on one picture.
        const QRect window(sub->mapToGlobal(QPoint(0, 0)), sub->size());
        const QRect tipRect(tipLabel->mapToGlobal(QPoint(0, 0)), tipLabel->size());
        const QRect both = window.united(tipRect).adjusted(0, 0, 8, 8);
        QPixmap picture(both.size() * sub->devicePixelRatioF());
        picture.setDevicePixelRatio(sub->devicePixelRatioF());
        picture.fill(QColor(0xa0, 0xa0, 0xa0));
        QPainter painter(&picture);
        painter.drawPixmap(window.topLeft() - both.topLeft(), sub->grab());
        painter.drawPixmap(tipRect.topLeft() - both.topLeft(), tipLabel->grab());
        painter.end();
        const QString dir = qEnvironmentVariable("KELDA_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            picture.save(dir + QStringLiteral("/table-heading-tooltip") +
                         qEnvironmentVariable("KELDA_SCREENSHOT_SUFFIX") + QStringLiteral(".png"));
        QToolTip::hideText();
    }

    // A dialog's fields tell what they are, their unit in the project's units
    // and their limits, on the field and its label; the unit follows a
    // switch of the unit system.
    void dialogFieldsExplainThemselves() {
        m_form->project().GeneratePY = true;
        // A wall of some increments: a new project's 0 lies outside the
        // field's limits, and the field's tooltip would add a note on that.
        m_form->project().Increments = 40;
        m_form->show();
        m_form->action(CommandId::DataWallProperties)->trigger();
        const QString increments =
            fieldToolTip(QStringLiteral("Wall Properties"), QStringLiteral("&Increments (nodes)"));
        QCOMPARE(increments, QStringLiteral("Number of equal increments of the wall: node 0 is its top,\n"
                                            "node n its tip.\nLimits: 1 to 300, whole numbers"));
        m_form->action(CommandId::DataWallConfiguration)->trigger();
        const QString slope =
            fieldToolTip(QStringLiteral("Wall Configuration"), QStringLiteral("Slope of the backfill, Beta"));
        QVERIFY2(slope.endsWith(QStringLiteral("\nUnit: deg.\nLimits: -45 to 45")), qPrintable(slope));
        const QString width = QStringLiteral("&Width for Active Earth Press. Calculation, Wa");
        QVERIFY2(fieldToolTip(QStringLiteral("Wall Configuration"), width)
                     .endsWith(QStringLiteral("\nUnit: in\nLimits: at most 1200")),
                 qPrintable(fieldToolTip(QStringLiteral("Wall Configuration"), width)));
        m_form->action(CommandId::UnitsSI)->trigger();
        QVERIFY2(fieldToolTip(QStringLiteral("Wall Configuration"), width)
                     .endsWith(QStringLiteral("\nUnit: m\nLimits: at most 1200")),
                 qPrintable(fieldToolTip(QStringLiteral("Wall Configuration"), width)));
    }

    void screenshots() {
        THelpWindow* help = kelda::help::ShowHelp(QStringLiteral("user/input-dialogs.html#wall-properties"));
        QVERIFY(help != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QTest::qWait(50);
        saveScreenshot(help, QStringLiteral("help-window"));
        help->tabs()->setCurrentIndex(2);
        help->search(QStringLiteral("water table"));
        help->open(QStringLiteral("technical/py-curves.html#sand"));
        QTest::qWait(50);
        saveScreenshot(help, QStringLiteral("help-window-search"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TMainForm> m_form;
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"

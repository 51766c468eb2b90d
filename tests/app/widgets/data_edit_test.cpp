/*
 * Drives the numeric entry widget TDataEdit through real key presses and focus changes in shown
 * windows. The tests check what the field shows, whether it holds an accepted value, which
 * messages it raises and where the focus ends up. A ScriptedPrompter created at the start of a
 * test collects the raised messages in its informations list, so they can be compared exactly. The
 * Form helper builds an active window with a labelled field and a second line edit to move the
 * focus to; integerField supplies the integer definition with limits that most cases use. Further
 * tests cover label text and enabling, operator keys that append to a selected value, and a
 * screenshot of a filled form.
 */
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "screenshot.h"
#include "scripted_prompter.h"
#include "widgets/data_edit.h"

using kelda::app::testing::ScriptedPrompter;

namespace {

// A shown, active window with the field under test and a second field to
// which the focus can move.
struct Form {
    // The window owns the layout and every widget added to it, so all of them are deleted with the
    // Form.
    QWidget window;
    QLabel* label = nullptr;
    TDataEdit* field = nullptr;
    QLineEdit* other = nullptr;

    // An empty definition gives a field with default settings. The window is shown and made active
    // before focusing, because focus changes only take effect in an active window.
    explicit Form(const kelda::data::DataEditDefinition& definition = {}) {
        auto* layout = new QFormLayout(&window);
        label = new QLabel;
        // The last argument is the decimal separator; every field in these tests uses a point.
        field = new TDataEdit(&window, definition, '.');
        field->setEditLabel(label);
        other = new QLineEdit;
        layout->addRow(label, field);
        layout->addRow(QStringLiteral("Other"), other);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }

    // Replaces the text the way a user does: select all and type.
    void type(const QString& text) {
        // Selecting everything makes the typed keys replace the text. The exception is a text that
        // starts with an operator key, which would be appended to the fully selected value
        // instead.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
};

// Integer-only definition with inclusive limits; the other definition fields keep their defaults.
kelda::data::DataEditDefinition integerField(double minVal, double maxVal) {
    kelda::data::DataEditDefinition definition;
    definition.integerOnly = true;
    definition.minVal = minVal;
    definition.maxVal = maxVal;
    return definition;
}

} // namespace

class DataEditTest : public QObject {
    Q_OBJECT

private slots:
    void exitCheck_data();
    void exitCheck();
    void enterIsNotPassedOnToTheDialog();
    void checkStaysFalseUntilTheEntryIsFixed();
    void operatorKeyExtendsTheValue_data();
    void operatorKeyExtendsTheValue();
    void labelShowsCaptionAndUnits_data();
    void labelShowsCaptionAndUnits();
    void labelIsDisabledWithTheField();
    void twoInvalidFieldsDoNotHandTheFocusBackAndForth();
    void numberOfAnUnevaluableTextIsTheLastGoodValue();
    void formScreenshot();
};

// Each row gives the field kind, the keys typed, the one expected message (empty for none), the
// text left in the field and whether the entry is accepted. An out-of-range entry is replaced by
// the nearer limit but still refused, so 301 shows 300. A fraction, unevaluable text or a broken
// formula stays as typed. An accepted formula is replaced by its value, so 2*12 shows 24.
void DataEditTest::exitCheck_data() {
    QTest::addColumn<bool>("integerOnly");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("valid");

    QTest::newRow("above maximum") << true << "301"
                                   << "Entry must be less than or equal to 300"
                                   << "300" << false;
    QTest::newRow("below minimum") << true << "0"
                                   << "Entry must be greater than or equal to 1"
                                   << "1" << false;
    QTest::newRow("fraction") << true << "2.5"
                              << "Entry must be an integer."
                              << "2.5" << false;
    QTest::newRow("not a number") << true << "abc"
                                  << "Entry must be a valid integer."
                                  << "abc" << false;
    QTest::newRow("integer in range") << true << "150"
                                      << ""
                                      << "150" << true;
    QTest::newRow("formula") << false << "2*12"
                             << ""
                             << "24" << true;
    QTest::newRow("real evaluator message") << false << "2*"
                                            << "Entry could not be evaluated:\ninvalid expression"
                                            << "2*" << false;
}

// Enter and leaving the field run the same check: the message, the corrected
// text, and the focus back in the field whenever the entry was not accepted.
void DataEditTest::exitCheck() {
    QFETCH(bool, integerOnly);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QFETCH(bool, valid);

    // Each way out runs on a fresh Form and prompter, so messages from one pass cannot leak into
    // the other.
    for (const bool byEnter : {true, false}) {
        ScriptedPrompter prompter;
        Form form(integerOnly ? integerField(1, 300) : kelda::data::DataEditDefinition{});
        form.type(typed);
        if (byEnter)
            QTest::keyClick(form.field, Qt::Key_Return);
        else
            form.other->setFocus();

        const QStringList expected = message.isEmpty() ? QStringList() : QStringList{message};
        QCOMPARE(prompter.informations, expected);
        QCOMPARE(form.field->text(), shown);
        QCOMPARE(form.field->isValid(), valid);
        // Enter never moves the focus away. Leaving keeps the focus elsewhere only if the entry
        // was accepted: typing abc and then focusing the other field ends with the focus back in
        // this field.
        QCOMPARE(form.field->hasFocus(), byEnter || !valid);
        // After Enter the whole text is selected, so the next value typed replaces it.
        if (byEnter) QCOMPARE(form.field->selectedText(), form.field->text());
    }
}

// The field must consume Enter for its own check. The dialog's default OK button is not pressed
// and the dialog stays open, while 3*4 is still evaluated to 12.
void DataEditTest::enterIsNotPassedOnToTheDialog() {
    ScriptedPrompter prompter;
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* field = new TDataEdit(&dialog, {}, '.');
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(field);
    layout->addWidget(ok);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("3*4"));
    // Key_Enter is the keypad key; exitCheck covers Key_Return.
    QTest::keyClick(field, Qt::Key_Enter);
    QCOMPARE(field->text(), QStringLiteral("12"));
    QCOMPARE(accepted.count(), 0);
    QVERIFY(dialog.isVisible());
}

// check() reports whether the entry was accepted, not what the text now holds. After 301 is
// clamped to 300 the field still refuses, and only a new accepted entry makes check() true.
void DataEditTest::checkStaysFalseUntilTheEntryIsFixed() {
    ScriptedPrompter prompter;
    Form form(integerField(1, 300));
    form.type(QStringLiteral("301"));
    QVERIFY(!form.field->check());
    // The field now shows the limit, but the entry was corrected, not accepted.
    QVERIFY(!form.field->isValid());
    form.type(QStringLiteral("abc"));
    QVERIFY(!form.field->check());
    form.type(QStringLiteral("12"));
    QVERIFY(form.field->check());
    QCOMPARE(form.field->number(), 12.0);
    // One message for 301 and one for abc; the accepted 12 adds none.
    QCOMPARE(prompter.informations.size(), 2);
}

// Each of the eight operator keys typed over a fully selected 12 is appended to it instead of
// replacing it. A digit or a letter replaces the selection as usual.
void DataEditTest::operatorKeyExtendsTheValue_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    for (const char* op : {"+", "-", "/", "*", "^", "=", "%", "!"})
        QTest::newRow(op) << QString::fromLatin1(op) << QStringLiteral("12") + QString::fromLatin1(op);
    QTest::newRow("digit replaces") << "5"
                                    << "5";
    QTest::newRow("letter replaces") << "p"
                                     << "p";
}

void DataEditTest::operatorKeyExtendsTheValue() {
    QFETCH(QString, key);
    QFETCH(QString, expected);
    Form form;
    form.field->setNumber(12);
    form.field->setFocus();
    form.field->selectAll();
    QTest::keyClicks(form.field, key);
    QCOMPARE(form.field->text(), expected);

    // Only a selection of the whole text moves the caret: with part of it
    // selected, the operator replaces that part as usual.
    if (expected != QLatin1String("5") && expected != QLatin1String("p")) {
        // setSelection(1, 1) selects the middle digit of 123, so the operator replaces only that
        // digit: the key + gives 1+3.
        form.field->setNumber(123);
        form.field->setSelection(1, 1);
        QTest::keyClicks(form.field, key);
        QCOMPARE(form.field->text(), QStringLiteral("1") + key + QStringLiteral("3"));
    }
}

// Following the row names, units code 1 shows English names for the units string and 2 shows SI
// names. Code 3 shows the string as written, and an empty units string leaves the caption bare.
void DataEditTest::labelShowsCaptionAndUnits_data() {
    QTest::addColumn<QString>("unitsString");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("label");
    QTest::newRow("English") << "L2" << 1 << "Height (ft)";
    QTest::newRow("SI") << "L2" << 2 << "Height (m)";
    QTest::newRow("other units") << "L2" << 3 << "Height (L2)";
    QTest::newRow("no units") << "" << 1 << "Height";
}

void DataEditTest::labelShowsCaptionAndUnits() {
    QFETCH(QString, unitsString);
    QFETCH(int, units);
    QFETCH(QString, label);
    Form form;
    form.field->setCaption(QStringLiteral("Height"));
    form.field->setUnitsString(unitsString);
    form.field->setUnits(units);
    QCOMPARE(form.label->text(), label);
    // The field also makes itself the label's buddy, so the label's mnemonic moves the focus to
    // it.
    QCOMPARE(form.label->buddy(), form.field);

    // A label attached later shows the same text at once.
    QLabel late;
    // setEditLabel fills in a label attached after the caption and units were set, not only on
    // later changes.
    form.field->setEditLabel(&late);
    QCOMPARE(late.text(), label);
}

// The label follows every setEnabled call on the field.
void DataEditTest::labelIsDisabledWithTheField() {
    Form form;
    form.field->setCaption(QStringLiteral("Height"));
    form.field->setEnabled(false);
    QVERIFY(!form.label->isEnabled());
    form.field->setEnabled(true);
    QVERIFY(form.label->isEnabled());
    // Disabled with its window, too.
    form.window.setEnabled(false);
    QVERIFY(!form.label->isEnabled());
}

// The first field's message and its taking the focus back move the focus out
// of the second field; that must not start the second field's check, which
// would take the focus back in turn, without end.
void DataEditTest::twoInvalidFieldsDoNotHandTheFocusBackAndForth() {
    ScriptedPrompter prompter;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new TDataEdit(&window, integerField(1, 300), '.');
    auto* second = new TDataEdit(&window, integerField(1, 300), '.');
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The second field already holds invalid text, so leaving it would raise a message of its own.
    second->setText(QStringLiteral("xyz"));
    first->setFocus();
    first->setText(QStringLiteral("abc"));
    second->setFocus();
    // Exactly one message appears, from the first field. The focus ends in the first field and the
    // second field's text is untouched.
    QCOMPARE(prompter.informations, QStringList{QStringLiteral("Entry must be a valid integer.")});
    QVERIFY(first->hasFocus());
    QCOMPARE(second->text(), QStringLiteral("xyz"));
}

// number() falls back to the last value that evaluated, here 7.5 from setNumber, and clears ok. A
// text that evaluates gives its value and sets ok: 2^10 gives 1024.
void DataEditTest::numberOfAnUnevaluableTextIsTheLastGoodValue() {
    TDataEdit field(nullptr, {}, '.');
    field.setNumber(7.5);
    field.setText(QStringLiteral("7.5*"));
    bool ok = true;
    QCOMPARE(field.number(&ok), 7.5);
    QVERIFY(!ok);
    field.setText(QStringLiteral("2^10"));
    QCOMPARE(field.number(&ok), 1024.0);
    QVERIFY(ok);
}

// Builds a dialog of labelled fields with several units strings and an integer-only row, plus one
// disabled field, then saves its image. With no setUnits call, the disabled field's label names
// its units in English.
void DataEditTest::formScreenshot() {
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Wall Properties"));
    auto* layout = new QFormLayout(&dialog);
    const struct {
        const char* caption;
        const char* units;
        double value;
        bool integerOnly;
    } rows[] = {{"Wall length", "L2", 24.0, false},
                {"Number of increments", "", 120, true},
                {"Axial load", "F1", 12.5, false},
                {"Flexural rigidity", "F1-L2^2", 3.6e7, false}};
    for (const auto& row : rows) {
        auto* label = new QLabel;
        auto* field = new TDataEdit(&dialog, {}, '.');
        field->setEditLabel(label);
        field->setCaption(QString::fromLatin1(row.caption));
        field->setUnitsString(QString::fromLatin1(row.units));
        field->setIntegerOnly(row.integerOnly);
        field->setNumber(row.value);
        layout->addRow(label, field);
    }
    auto* disabledLabel = new QLabel;
    auto* disabled = new TDataEdit(&dialog, {}, '.');
    disabled->setEditLabel(disabledLabel);
    disabled->setCaption(QStringLiteral("Water table depth"));
    disabled->setUnitsString(QStringLiteral("L2"));
    disabled->setEnabled(false);
    layout->addRow(disabledLabel, disabled);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(disabledLabel->text(), QStringLiteral("Water table depth (ft)"));
    kelda::app::testing::saveScreenshot(&dialog, QStringLiteral("data_edit_form"));
}

// Entry point called by the shared widget test executable; it returns QTest's result for this
// object.
int runDataEditTest(int argc, char** argv) {
    DataEditTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "data_edit_test.moc"

/*
 * Tests DataEditModel, the widget-free model behind the numeric entry field, with GoogleTest. A
 * table of CheckCase rows runs the exit check on a typed text and compares validity, message,
 * refocus request and the text left behind. Further tests cover how the limit setters keep
 * minimum, maximum and value consistent, and hex and decimal-separator display. They also cover
 * label and text updates sent to an observer, operator keys that extend a selected value, and how
 * a value disturbed by a unit round trip is shown.
 */
#include "kelda/data/data_edit.h"
#include "kelda/data/units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelda::data {
namespace {

// One exit-check row: name becomes the test suffix, and textAfter is the text expected once
// check() has run.
struct CheckCase {
    const char* name;
    DataEditDefinition definition;
    const char* typed;
    bool valid;
    std::string message;
    const char* textAfter;
};

// Lets GoogleTest print a failing case by its name instead of its raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class DataEditCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DataEditCheckTest, ExitCheck) {
    const CheckCase& c = GetParam();
    DataEditModel field(c.definition, '.');
    field.setText(c.typed);
    const CheckResult r = field.check();
    EXPECT_EQ(r.valid, c.valid);
    EXPECT_EQ(field.isValid(), c.valid);
    EXPECT_EQ(r.message, c.message);
    // The model asks for the focus back exactly when it refuses the entry.
    EXPECT_EQ(r.refocus, !c.valid);
    EXPECT_EQ(field.text(), c.textAfter);
}

DataEditDefinition integerField(double minVal, double maxVal) {
    DataEditDefinition d;
    d.integerOnly = true;
    d.minVal = minVal;
    d.maxVal = maxVal;
    return d;
}

// Real-valued field with limits; integerOnly is left at its default.
DataEditDefinition realField(double minVal, double maxVal) {
    DataEditDefinition d;
    d.minVal = minVal;
    d.maxVal = maxVal;
    return d;
}

// An out-of-range entry is replaced by the nearer limit but refused, so 301 with maximum 300 shows
// 300. An integer-only field accepts a formula whose value is near a whole number: 0.57*100 gives
// 57. A blank real field is refused with the blank message.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataEditCheckTest,
    ::testing::Values(CheckCase{"FormulaIsReplacedByValue", {}, "12*3.5", true, "", "42"},
                      CheckCase{"AboveMaxCorrected", integerField(1, 300), "301", false,
                                "Entry must be less than or equal to 300", "300"},
                      CheckCase{"BelowMinCorrected", integerField(1, 300), "0", false,
                                "Entry must be greater than or equal to 1", "1"},
                      CheckCase{"RealBelowMin", realField(0.5, 10), "0.25", false,
                                "Entry must be greater than or equal to 0.5", "0.5"},
                      CheckCase{"IntegerOnlyFraction", integerField(1, 300), "2.5", false,
                                "Entry must be an integer.", "2.5"},
                      CheckCase{"IntegerOnlyNearWhole", integerField(1, 300), "0.57*100", true, "", "57"},
                      CheckCase{"IntegerOnlyEvaluationError", integerField(1, 300), "abc", false,
                                "Entry must be a valid integer.", "abc"},
                      CheckCase{
                          "RealEvaluationError", {}, "2*", false, std::string(kMsgInvalidExpression), "2*"},
                      CheckCase{"BlankReal", {}, "", false, std::string(kMsgBlank), ""}));

// The setters keep the minimum no greater than the maximum and move the current value inside the
// limits. For an integer-only field they also narrow the limits to the 32-bit signed range:
// -1e12..1e12 becomes -2147483648..2147483647, and a later maximum of 5e9 stays at 2147483647.
TEST(DataEditLimitsTest, SettersKeepTheInvariants) {
    DataEditModel field({}, '.');
    field.setNumber(50);
    field.setMaxVal(10); // excludes the value: the value moves to the limit
    EXPECT_EQ(field.text(), "10");
    field.setMinVal(20); // above the maximum: taken as the maximum
    EXPECT_EQ(field.minVal(), 10);
    field.setMaxVal(5); // below the minimum: taken as the minimum
    EXPECT_EQ(field.maxVal(), 10);

    DataEditModel wide({}, '.');
    wide.setMinVal(-1e12);
    wide.setMaxVal(1e12);
    wide.setIntegerOnly(true); // re-applies the limits
    EXPECT_EQ(wide.minVal(), -2147483648.0);
    EXPECT_EQ(wide.maxVal(), 2147483647.0);
    wide.setMaxVal(5e9);
    EXPECT_EQ(wide.maxVal(), 2147483647.0);

    // A value above the definition's maximum is shown as the maximum, so 1000 shows 300.
    DataEditModel clipped(realField(1, 300), '.');
    clipped.setNumber(1000);
    EXPECT_EQ(clipped.text(), "300");
}

// Hex display shows an integer with at least four upper-case digits after a $, and the sign goes
// before the $: 255.4 shows $00FF and -16 shows -$0010. With a comma as separator, formulas use it
// for decimals on input and output, so 1,5*3 gives 4,5.
TEST(DataEditDisplayTest, HexAndSeparator) {
    DataEditDefinition hex;
    hex.hex = true;
    DataEditModel field(hex, '.');
    field.setNumber(255.4);
    EXPECT_EQ(field.text(), "$00FF");
    field.setNumber(70000);
    EXPECT_EQ(field.text(), "$11170");
    field.setNumber(-16);
    EXPECT_EQ(field.text(), "-$0010");
    EXPECT_DOUBLE_EQ(field.number().value, -16); // reads back as shown

    DataEditModel comma({}, ',');
    comma.setText("1,5*3");
    EXPECT_TRUE(comma.check().valid);
    EXPECT_EQ(comma.text(), "4,5");
}

// Records every callback so the test can compare the whole sequence; a disabled label is tagged "
// [disabled]".
class RecordingObserver : public DataEditObserver {
public:
    void textChanged(const std::string& text) override { texts.push_back(text); }
    void labelChanged(const std::string& label, bool enabled) override {
        labels.push_back(label + (enabled ? "" : " [disabled]"));
    }
    std::vector<std::string> texts;
    std::vector<std::string> labels;
};

// Attaching the observer sends nothing. Every later setter that affects the label sends it, even
// unchanged: setUnits(9) is taken as 3 and repeats the previous label. Setting the text, and the
// check replacing a formula by its value, each send the text.
TEST(DataEditLabelTest, CaptionWithFieldUnitsLabel) {
    DataEditDefinition d;
    d.caption = "Unit weight";
    d.unitsString = "F/L2^3";
    DataEditModel field(d, '.');
    RecordingObserver observer;
    field.setObserver(&observer);
    EXPECT_EQ(field.labelText(), "Unit weight (lbs/ft^3)");
    field.setUnits(2);
    field.setUnits(3);
    field.setUnits(9); // above 3 is taken as 3
    field.setEnabled(false);
    field.setUnitsString("");
    EXPECT_EQ(observer.labels, (std::vector<std::string>{
                                   "Unit weight (kN/m^3)", "Unit weight (F/L2^3)", "Unit weight (F/L2^3)",
                                   "Unit weight (F/L2^3) [disabled]", "Unit weight [disabled]"}));
    field.setText("2*3");
    field.check();
    EXPECT_EQ(observer.texts, (std::vector<std::string>{"2*3", "6"}));
}

// An operator key moves the caret to the end only when the whole text is selected; a digit never
// does.
TEST(DataEditKeysTest, OperatorsExtendASelectedValue) {
    for (const char c : std::string("+-/*^=%!"))
        EXPECT_TRUE(DataEditModel::movesCaretToEndBeforeTyping(c, true)) << c;
    EXPECT_FALSE(DataEditModel::movesCaretToEndBeforeTyping('+', false));
    EXPECT_FALSE(DataEditModel::movesCaretToEndBeforeTyping('5', true));
}

} // namespace
} // namespace kelda::data

namespace kelda::data {
namespace {

// A length switched to English and back shows as it was typed, not with the
// noise of the last bit; a value that is not near a short decimal shows whole.
TEST(DataEditShows, ValuesAsTypedAfterAUnitSwitch) {
    DataEditModel field({}, '.');
    // Converts 0.25 to the English length unit and back to SI.
    const double back = ConvertUnits(ConvertUnits(0.25, kSI, kEnglish, "L"), kEnglish, kSI, "L");
    field.setNumber(back);
    EXPECT_EQ(field.text(), "0.25");
    field.setNumber(1.0 / 3.0);
    EXPECT_EQ(field.text(), "0.3333333333333333");
}

} // namespace
} // namespace kelda::data

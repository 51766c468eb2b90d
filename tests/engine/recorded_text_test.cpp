// The generated earth-pressure table and p-y curves are kept as recorded
// lines; every value read from them must be the one their text reads as.

#include "recorded_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "free_format_reader.h"
#include "line_layout.h"

namespace kelda {
namespace {

// The value that the text of an Ew.d field reads as, through the data reader.
double readText(const std::string& field) {
    std::istringstream in(field + "\n");
    FreeFormatReader reader(in, "TEST");
    reader.beginRecord();
    return reader.readReal("A VALUE");
}

bool sameDouble(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Values of every kind a field meets: random ones over the whole range,
// exact halves of the last shown digit (ties), numbers a hair either side of
// a tie, powers of ten and their neighbours, zeros of both signs.
std::vector<double> fieldValues() {
    std::vector<double> v{0.0, -0.0, 1.0, -1.0, 0.6, 4.8, 9.0, 148.5, 0.1235, 9.9995, 99.95, 0.9995, 1e-99, 1e99};
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-120, 120);
    std::uniform_int_distribution<int> mantissa(1000, 9999);
    for (int i = 0; i < 20000; ++i) {
        const double x = unit(random) * std::pow(10.0, exponent(random));
        v.push_back(i % 2 ? x : -x);
        // d.dd5 x 10^e: a tie at three digits, or the double nearest one.
        const double tie = (mantissa(random) * 10 + 5) * std::pow(10.0, exponent(random) / 6 - 5);
        v.push_back(tie);
        v.push_back(std::nextafter(tie, 0.0));
        v.push_back(std::nextafter(tie, 1e300));
    }
    for (int e = -30; e <= 30; ++e) {
        const double p = std::pow(10.0, e);
        for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), 0.99995 * p, 9.9995 * p}) v.push_back(x);
    }
    return v;
}

struct FieldCase {
    int w, d;
};

TEST(ReadBack, ReadsAsTheTextOfTheField) {
    const std::vector<double> values = fieldValues();
    for (const FieldCase c : {FieldCase{10, 3}, FieldCase{14, 6}, FieldCase{16, 9}, FieldCase{9, 3}}) {
        int quick = 0;
        for (const double x : values) {
            const std::string text = layout::editE(x, c.w, c.d);
            double read = 0.0;
            if (!layout::readBackE(x, c.w, c.d, read)) {
                // Left to the text only where the text is out of the ordinary.
                const bool unusual = text.find('*') != std::string::npos || text.find('E') == std::string::npos ||
                                     text.find("0.") == std::string::npos;
                EXPECT_TRUE(unusual) << x << " in E" << c.w << "." << c.d << ": " << text;
                continue;
            }
            ++quick;
            EXPECT_TRUE(sameDouble(read, readText(text)))
                << x << " in E" << c.w << "." << c.d << " shows " << text << " but reads back as " << read;
        }
        EXPECT_GT(quick, static_cast<int>(values.size()) / 2) << "E" << c.w << "." << c.d;
    }
}

TEST(ReadBack, NoValueWithoutAnOrdinaryText) {
    double read = 0.0;
    const double inf = std::numeric_limits<double>::infinity();
    for (const double x : {std::nan(""), inf, -inf, 1.5e100, -2.5e-101, 4.9e-324, std::numeric_limits<double>::max()})
        EXPECT_FALSE(layout::readBackE(x, 10, 3, read)) << x;
    EXPECT_FALSE(layout::readBackE(-1.5, 9, 3, read)) << "-.150E+01 has no leading zero";
    EXPECT_FALSE(layout::readBackE(1.5, 8, 3, read)) << "too wide";
}

// The curve lines as the generation writes them, read through the recorded
// lines and through their text: the same values, record by record.
TEST(RecordedText, ReaderGivesWhatTheTextReads) {
    RecordedText recorded;
    std::string written = "3\n";
    recorded.writeInteger(3);
    recorded.write("1X, E16.9, 1X, I5", {12.345678912345, 34});
    written += layout::format("1X, E16.9, 1X, I5", {12.345678912345, 34});
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> value(-2000.0, 2000.0);
    for (int i = 1; i <= 34; ++i) {
        const double p = value(random);
        const double y = value(random) / 1e4;
        recorded.write("I5, 1X, E10.3, 1X, E10.3", {i, p, y});
        written += layout::format("I5, 1X, E10.3, 1X, E10.3", {i, p, y});
    }
    recorded.write("I5, 2X, E10.3, 2X, E10.3", {35, 0.0, -0.0});
    recorded.write("I5, 1X, E14.6, 1X, E14.6", {36, 148.5, 1e-20});
    recorded.writeInteger(12, 12);
    written += layout::format("I5, 2X, E10.3, 2X, E10.3", {35, 0.0, -0.0}) +
               layout::format("I5, 1X, E14.6, 1X, E14.6", {36, 148.5, 1e-20}) + "          12\n";
    ASSERT_TRUE(recorded.readable());
    EXPECT_EQ(recorded.str(), written) << "the text as the lines were written";

    std::istringstream text(recorded.str());
    FreeFormatReader fromText(text, "TEXT");
    RecordedText::Reader fromLines(recorded);
    const auto same = [&](auto a, auto b) {
        if constexpr (std::is_same_v<decltype(a), double>) {
            EXPECT_TRUE(sameDouble(a, b)) << a << " " << b;
        } else {
            EXPECT_EQ(a, b);
        }
    };
    fromText.beginRecord();
    fromLines.beginRecord();
    same(fromText.readInt("N"), fromLines.readInt("N"));
    fromText.beginRecord();
    fromLines.beginRecord();
    same(fromText.readReal("D"), fromLines.readReal("D"));
    same(fromText.readInt("N"), fromLines.readInt("N"));
    for (int i = 1; i <= 36; ++i) {
        fromText.beginRecord();
        fromLines.beginRecord();
        same(fromText.readInt("I"), fromLines.readInt("I"));
        same(fromText.readReal("P"), fromLines.readReal("P"));
        same(fromText.readReal("Y"), fromLines.readReal("Y"));
        EXPECT_EQ(fromText.lineNumber(), fromLines.lineNumber());
    }
    fromText.beginRecord();
    fromLines.beginRecord();
    same(fromText.readInt("N"), fromLines.readInt("N"));

    // Past the lines, or past the values of a line: the caller goes to the text.
    EXPECT_THROW(fromLines.beginRecord(), RecordedText::Reader::NotAsWritten);
    RecordedText::Reader again(recorded);
    again.beginRecord();
    again.readInt("N");
    EXPECT_THROW(again.readInt("N"), RecordedText::Reader::NotAsWritten);
    RecordedText::Reader wrongKind(recorded);
    wrongKind.beginRecord();
    EXPECT_THROW(wrongKind.readReal("N"), RecordedText::Reader::NotAsWritten);
}

// A value whose field is out of the ordinary keeps the text: it is made as
// it was written, and the reader is not offered.
TEST(RecordedText, UnusualValuesKeepTheirText) {
    struct Case {
        const char* name;
        double p;
    };
    for (const Case c : {Case{"not a number", std::nan("")}, Case{"three-digit exponent", 1.5e120},
                         Case{"infinite", -std::numeric_limits<double>::infinity()}}) {
        RecordedText recorded;
        recorded.writeInteger(1);
        recorded.write("I5, 1X, E10.3, 1X, E10.3", {1, c.p, 0.25});
        EXPECT_FALSE(recorded.readable()) << c.name;
        EXPECT_EQ(recorded.str(), "1\n" + layout::format("I5, 1X, E10.3, 1X, E10.3", {1, c.p, 0.25})) << c.name;
    }
    RecordedText wide;
    wide.writeInteger(123456, 5);
    EXPECT_FALSE(wide.readable());
    EXPECT_EQ(wide.str(), "*****\n");

    RecordedText byHand;
    byHand << "2\n" << " 1 2\n";
    EXPECT_FALSE(byHand.readable());
    EXPECT_EQ(byHand.str(), "2\n 1 2\n");
    byHand.clear();
    EXPECT_TRUE(byHand.readable());
    EXPECT_EQ(byHand.str(), "");
}

} // namespace
} // namespace kelda

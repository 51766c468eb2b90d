// The troubleshooting chapter of the user's manual explains every message the
// engine can write: each text of the engine's message list, and each item its
// reading errors can name, stands in the chapter as the user sees it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report_messages.h"

namespace kelda {
namespace {

// The chapter's text with the HTML escapes a message can contain undone.
std::string troubleshootingChapter() {
    std::ifstream in(std::string(KELDA_MANUAL_DIR) + "/user/troubleshooting.html", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string html = text.str();
    for (const auto& [escaped, plain] : std::vector<std::pair<std::string, std::string>>{
             {"&#39;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
        for (std::size_t at = html.find(escaped); at != std::string::npos; at = html.find(escaped, at))
            html.replace(at, escaped.size(), plain);
    }
    return html;
}

// A piece of a message is looked for without the blanks that join it to the
// values around it.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string_view::npos ? std::string()
                                           : std::string(text.substr(first, last - first + 1));
}

TEST(Troubleshooting, ExplainsEveryMessageText) {
    const std::string chapter = troubleshootingChapter();
    ASSERT_FALSE(chapter.empty()) << "the manual was not built";
    std::vector<std::string> missing;
    for (std::string_view text : kAllMessageTexts)
        if (chapter.find(trimmed(text)) == std::string::npos) missing.push_back(trimmed(text));
    EXPECT_TRUE(missing.empty()) << "not in the troubleshooting chapter: "
                                 << ::testing::PrintToString(missing);
}

TEST(Troubleshooting, NamesEveryItemOfTheReadingErrors) {
    const std::string chapter = troubleshootingChapter();
    ASSERT_FALSE(chapter.empty()) << "the manual was not built";
    std::vector<std::string> missing;
    // An item stands in the chapter as a code span of its own.
    for (std::string_view item : kAllDataItems)
        if (chapter.find("<code>" + std::string(item) + "</code>") == std::string::npos)
            missing.push_back(std::string(item));
    EXPECT_TRUE(missing.empty()) << "items not in the troubleshooting chapter: "
                                 << ::testing::PrintToString(missing);
}

} // namespace
} // namespace kelda

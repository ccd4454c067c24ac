// Every text the shells show exists in English and in Chinese, each from its
// own language's table, with the same placeholders in both; the page names
// only texts of the tables, so its own (shown before the program loads) have
// both languages too.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "PlatformTestSupport.h"

#include "ShellText.h"

namespace {

using frontend::Language;
using frontend::Text;

bool hasWideLetter(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// The printf conversions of a text, in order ("%d%%" -> "d%").
std::string conversions(const std::string& s) {
    std::string out;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '%') continue;
        size_t j = i + 1;
        while (j < s.size() && std::string("0123456789l").find(s[j]) != std::string::npos) ++j;
        if (j < s.size()) out += s.substr(i + 1, j - i);
        i = j;
    }
    return out;
}

TEST(ShellText, EveryTextHasBothLanguages) {
    for (int i = 0; i < static_cast<int>(Text::Count); ++i) {
        const auto key = static_cast<Text>(i);
        const char* name = frontend::textName(key);
        ASSERT_NE(std::string(name), "") << "text " << i << " has no name";
        const char* en = frontend::ownText(key, Language::English);
        const char* zh = frontend::ownText(key, Language::Chinese);
        ASSERT_NE(en, nullptr) << name << " is missing from the English table";
        ASSERT_NE(zh, nullptr) << name << " is missing from the Chinese table";
        EXPECT_FALSE(hasWideLetter(en)) << name << ": the English text is English";
        EXPECT_TRUE(hasWideLetter(zh)) << name << ": the Chinese text is not a copy of the English one";
        EXPECT_EQ(conversions(en), conversions(zh)) << name << ": both fill in the same figures";
        EXPECT_STREQ(frontend::text(key, Language::Chinese), zh);
    }
}

TEST(ShellText, EveryTextThePageNamesIsInTheTables) {
    std::set<std::string> names;
    for (int i = 0; i < static_cast<int>(Text::Count); ++i) names.insert(frontend::textName(static_cast<Text>(i)));
    // The page's markup (data-t, data-t-label), its script (t("...")) and the
    // storage notices the browser's save code raises (say("...")).
    const std::regex named(R"re((?:data-t(?:-label)?="|\bt\("|\bsay\(")([A-Za-z0-9]+)")re");
    std::set<std::string> used;
    for (const char* file : {"web/index.html", "web/rotorfall-page.js", "engine/backends/web/WebStorage.cpp"}) {
        const std::string text = platformtest::readFile(std::string(ROTORFALL_SOURCE_DIR) + "/" + file);
        ASSERT_FALSE(text.empty()) << file;
        for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
            used.insert((*it)[1]);
            EXPECT_EQ(names.count((*it)[1]), 1u) << file << " names the text " << (*it)[1] << ", which no table has";
        }
    }
    // What the page shows before its program runs is among them.
    for (const char* early : {"Loading", "CannotStart", "NoWebGL", "NoWebAssembly", "ProgramNotLoaded", "OpenElsewhere",
                              "StorageNone", "StorageUnreadable", "StorageSaveFailed", "StorageFull", "PauseButton"})
        EXPECT_EQ(used.count(early), 1u) << early << " is not used by the page";
}

TEST(ShellText, TheLanguageComesFromItsCode) {
    const std::pair<const char*, Language> codes[] = {
        {"zh", Language::Chinese}, {"zh_CN", Language::Chinese}, {"ZH", Language::Chinese},
        {"en", Language::English}, {"de", Language::English},    {"", Language::English},
        {"z", Language::English}};
    for (auto [code, language] : codes) EXPECT_EQ(frontend::languageOf(code), language) << code;
}

} // namespace

// The phone's save notices in both of the shell's languages: each one puts
// its letters on the screen, and every letter of each has a glyph in the face
// the phone draws that language with (the engine's own face has no Chinese).
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AndroidSession.h"
#include "GameApp.h"
#include "OffscreenGles.h"
#include "PlatformTestSupport.h"
#include "RecordingAudio.h"
#include "ShellText.h"
#include "engine/Assets.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Platform.h"

namespace phonenotice {

constexpr int kW = 1600, kH = 720; // 1.125 pixels a point

// The notices the phone shows: the store cannot be had at all, or stops
// saving during the run.
const frontend::Text kPhoneNotices[] = {frontend::Text::SaveUnavailable, frontend::Text::SaveStopped};

struct Language {
    const char* code;
    frontend::Language language;
    const char* face; // the asset the phone's label draws it in
};
const Language kLanguages[] = {
    {"en", frontend::Language::English, "fonts/Marker Felt.ttf"}, // the engine's own face
    {"zh", frontend::Language::Chinese, "fonts/shell-zh.ttf"},
};

std::vector<uint32_t> codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? b : b & (0xFFu >> (n + 1));
        for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Where two frames differ: how many pixels, and the columns they span.
struct Ink {
    int pixels = 0, left = INT_MAX, right = -1;
};

Ink difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Ink ink;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
            if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]) continue;
            ++ink.pixels;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    return ink;
}

// The frame as it stands, with nothing stepped.
std::vector<uint8_t> frame(androidhost::AndroidSession& session, const glestest::OffscreenGles& gl) {
    session.draw();
    return gl.readPixels();
}

// A session in `code` whose notice `key` is up. Saving is made to fail by
// putting the files folder aside with a plain file in its place.
class NoticeRun {
public:
    NoticeRun(const char* code, frontend::Text key) {
        engine::setAssetRoot(ROTORFALL_ASSET_DIR);
        androidhost::Config config;
        config.language = code;
        // A folder the host could not use is not handed on: the run plays from memory.
        config.filesFolderUnusable = key == frontend::Text::SaveUnavailable;
        if (!config.filesFolderUnusable) config.filesFolder = mFiles.path();
        session = std::make_unique<androidhost::AndroidSession>(config, mApp, std::make_unique<engine::RecordingAudio>(),
                                                                nullptr);
        session->surfaceCreated(kW, kH, 2.0f);
        engine::setAssetRoot(ROTORFALL_ASSET_DIR); // the Platform took the default root
        frames(3);
        if (key == frontend::Text::SaveStopped) {
            std::filesystem::rename(mFiles.path(), mFiles.path() + ".gone");
            platformtest::writeFile(mFiles.path(), "not a folder");
            session->platform()->store().setInt("GOLD_NUM", 10);
            testing::internal::CaptureStderr();
            session->platform()->store().flush();
            testing::internal::GetCapturedStderr();
            frames(2);
        }
    }
    ~NoticeRun() {
        session.reset();
        namespace fs = std::filesystem;
        if (fs::exists(mFiles.path() + ".gone")) {
            fs::remove(mFiles.path());
            fs::rename(mFiles.path() + ".gone", mFiles.path());
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->drawFrame(mNow += 1.0 / 60.0 + 1e-9);
    }
    std::unique_ptr<androidhost::AndroidSession> session;

private:
    platformtest::TempFolder mFiles;
    GameApp mApp;
    double mNow = 50.0;
};

TEST(PhoneNotice, EachNoticeIsDrawnInTheRunningLanguageAcrossItsWholeLine) {
    glestest::OffscreenGles gl(kW, kH);
    if (!gl.ready()) GTEST_SKIP() << "no offscreen OpenGL ES here: " << gl.error();
    for (const Language& l : kLanguages)
        for (frontend::Text key : kPhoneNotices) {
            SCOPED_TRACE(std::string(l.code) + " " + frontend::textName(key));
            NoticeRun run(l.code, key);
            const std::string words = frontend::text(key, l.language);
            ASSERT_EQ(run.session->notice(), words);
            engine::SceneManager& scenes = run.session->platform()->scenes();
            const engine::RefPtr<engine::Node> notice(scenes.messageOverlay());
            auto* label = dynamic_cast<engine::TextLabel*>(notice.get());
            ASSERT_NE(label, nullptr);
            const std::vector<uint8_t> shown = frame(*run.session, gl);
            scenes.setMessageOverlay(nullptr);
            const std::vector<uint8_t> bare = frame(*run.session, gl);
            // The same line of letters no face has (a private-use code point):
            // what a face without the notice's letters would draw instead.
            const auto letters = codepoints(words).size();
            std::string missing;
            for (size_t i = 0; i < letters; ++i) missing += "\xEE\x80\x80"; // U+E000
            label->setText(missing);
            scenes.setMessageOverlay(notice);
            const std::vector<uint8_t> boxes = frame(*run.session, gl);
            label->setText(words);

            // A 24-point letter with its outline covers well over 40 pixels at
            // this size (a space or a comma less, a Chinese letter far more).
            const int enough = 40 * static_cast<int>(letters);
            const Ink ink = difference(shown, bare);
            EXPECT_GT(ink.pixels, enough) << "the notice is on the screen";
            EXPECT_GT(difference(shown, boxes).pixels, enough) << "in the face's own letters, not its missing-letter marks";
            // From its first letter to its last: no letter missing at either end.
            const double lineWidth = label->getContentSize().width * label->getScale() * kH / 640.0;
            EXPECT_GT(ink.right - ink.left + 1, 0.9 * lineWidth);
            EXPECT_LE(ink.right - ink.left + 1, lineWidth + 2);
        }
}

// A face without a letter draws its missing-letter mark there: every letter
// of each notice must be in the face its language is drawn with, and the
// Chinese face ships with its licence and may be installed.
TEST(PhoneNotice, EveryNoticeHasBothLanguagesAndEachLetterInItsFace) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const Language& l : kLanguages) {
        const std::string path = std::string(ROTORFALL_ASSET_DIR) + "/" + l.face;
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0) << path;
        for (frontend::Text key : kPhoneNotices) {
            const char* own = frontend::ownText(key, l.language);
            ASSERT_NE(own, nullptr) << frontend::textName(key) << " has no " << l.code << " text";
            for (uint32_t cp : codepoints(own))
                EXPECT_NE(FT_Get_Char_Index(face, cp), 0u)
                    << l.face << " lacks U+" << std::hex << cp << " of " << frontend::textName(key);
        }
        // Marked as a font that may be installed with the program carrying it
        // (a distribution's checks refuse anything narrower).
        EXPECT_EQ(FT_Get_FSType_Flags(face), 0) << l.face;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    EXPECT_EQ(std::string(frontend::kChineseTextFont), kLanguages[1].face);
    const std::string licence = platformtest::readFile(std::string(ROTORFALL_ASSET_DIR) + "/fonts/shell-zh.LICENSE.txt");
    EXPECT_NE(licence.find("WenQuanYi Micro Hei"), std::string::npos);
    EXPECT_NE(licence.find("Apache License"), std::string::npos);
    EXPECT_NE(licence.find("TERMS AND CONDITIONS FOR USE, REPRODUCTION, AND DISTRIBUTION"), std::string::npos)
        << "the licence's own text, not only its name";
}

// The face is a file of the phone's assets like any other: lost, or not the
// bytes the manifest lists (cut in half), it is one line in the pictures'
// form, and the notice is still told, in the engine's own face: its Chinese
// letters are that face's missing-letter marks, as a line of U+E000 would be.
TEST(PhoneNotice, AChineseFaceLostOrCutInHalfStillLeavesTheNoticeTold) {
    glestest::OffscreenGles gl(kW, kH);
    if (!gl.ready()) GTEST_SKIP() << "no offscreen OpenGL ES here: " << gl.error();
    struct Reset {
        ~Reset() { engine::setAssetReader(nullptr); }
    } reset;
    const std::string words = frontend::text(frontend::Text::SaveUnavailable, frontend::Language::Chinese);
    const std::string face = frontend::kChineseTextFont;
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut in half" : "lost");
        // The assets as the phone reads them (from its package, manifest
        // and all), but for the face.
        engine::setAssetReader([cut, face](const std::string& name, std::string& bytes) {
            const std::string path = std::string(ROTORFALL_ASSET_DIR) + "/" + name;
            if (!platformtest::fileExists(path)) return false;
            bytes = platformtest::readFile(path);
            if (name != face) return true;
            bytes.resize(bytes.size() / 2);
            return cut;
        });
        std::string told;
        bool labelled = false;
        std::vector<uint8_t> shown, bare, boxes;
        testing::internal::CaptureStderr();
        {
            NoticeRun run("zh", frontend::Text::SaveUnavailable);
            told = run.session->notice();
            engine::SceneManager& scenes = run.session->platform()->scenes();
            const engine::RefPtr<engine::Node> notice(scenes.messageOverlay());
            if (auto* label = dynamic_cast<engine::TextLabel*>(notice.get())) {
                labelled = true;
                shown = frame(*run.session, gl);
                scenes.setMessageOverlay(nullptr);
                bare = frame(*run.session, gl);
                std::string missing;
                for (size_t i = 0; i < codepoints(words).size(); ++i) missing += "\xEE\x80\x80"; // U+E000
                label->setText(missing);
                scenes.setMessageOverlay(notice);
                boxes = frame(*run.session, gl);
                label->setText(words);
            }
            run.frames(2);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(told, words);
        ASSERT_TRUE(labelled);
        const std::string line = "missing asset: " + face +
                                 (cut ? " (damaged (its checksum is not the manifest's))\n" : "\n");
        EXPECT_NE(err.find(line), std::string::npos) << err;
        size_t lines = 0;
        for (size_t at = err.find(face); at != std::string::npos; at = err.find(face, at + 1)) ++lines;
        EXPECT_EQ(lines, 1u) << err;
        EXPECT_GT(difference(shown, bare).pixels, 40 * static_cast<int>(codepoints(words).size()))
            << "the notice is on the screen";
        EXPECT_EQ(difference(shown, boxes).pixels, 0) << "in the engine's face";
    }
}

} // namespace phonenotice

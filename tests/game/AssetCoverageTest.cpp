// The generated asset tree against every name the game can ask for: each file
// exists and decodes, frames that are cut to one rectangle share its size,
// helicopters have the size of their class, backgrounds join seamlessly, the
// level sheet and bitmap fonts resolve, and the sounds are real MP3 streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>


#ifdef ROTORFALL_HAVE_MPG123
#include <mpg123.h>
#endif

#include "HeliRes.h"
#include "engine/FrameCache.h"
#include "engine/Label.h"
#include "engine/Pictures.h"

namespace {

// Build-time root of the generated asset tree, which every lookup here goes through: path()
// prefixes it, readAll() hands back raw bytes for text, fonts and sounds, and load() decodes
// pictures. The name lists below feed several tests at once, so a picture added to a list is
// checked for existence, and for size too if it goes into a battle group.
const std::string kRoot = ROTORFALL_ASSET_DIR;

std::string path(const std::string& name) { return kRoot + "/" + name; }

// Returns false only when the file cannot be opened, and then leaves out as it was. An empty file
// still counts as read, so callers check the content themselves.
bool readAll(const std::string& name, std::string& out) {
    std::ifstream in(path(name), std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Both ends are included and the number is appended without zero padding, so a prefix that ends in
// a digit runs into it: ("red_missle11", 1, 4) gives red_missle111.png to red_missle114.png. A
// last below first gives an empty list.
std::vector<std::string> numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n) out.push_back(prefix + std::to_string(n) + ".png");
    return out;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The length comes from heliResFrameCount() and not from the size of the frames array, so only the
// entries it counts are read.
std::vector<std::string> heliSetFrames(const _heliRes& r) {
    std::vector<std::string> out;
    for (int i = 0; i < heliResFrameCount(r); ++i) out.push_back(r.frames[i]);
    return out;
}

// Groups of battle frames that are cut to the rectangle of their first
// picture: every picture of a group must have exactly that size.
std::vector<std::vector<std::string>> battleGroups() {
    // No group may be empty, because the size test takes front() of each one as the reference.
    // Names may repeat between groups; allPictures() removes the duplicates later.
    std::vector<std::vector<std::string>> g = {
        {"bullet_gray_1.png", "bullet_gray_2.png"},
        {"bullet_pink_1.png", "bullet_pink_2.png"},
        numbered("red_missle11", 1, 4),
        numbered("blue_missle", 1, 4),
        numbered("man_die", 1, 11),
        numbered("bullet_boom_0", 1, 6),
        numbered("shield", 1, 8),
        numbered("bf2", 1, 4),
        numbered("bf3", 1, 3),
        numbered("bbf9", 1, 4),
        numbered("bbf10", 1, 4),
        numbered("bbf11", 1, 4),
        numbered("bbbf1", 1, 4),
        numbered("bbbf3", 1, 2),
        numbered("bbbf2", 1, 3),
        numbered("bbbf7", 1, 3),
        numbered("bbf5", 1, 4),
        numbered("bullet_missle", 1, 8),
        numbered("life_token", 1, 8),
    };
    // The 24 coin frames form one group rather than three, so gold_token21.png and
    // gold_token31.png are also measured against gold_token11.png.
    std::vector<std::string> gold; // three colours share the first one's rectangle
    for (int k = 1; k <= 3; ++k) append(gold, numbered("gold_token" + std::to_string(k), 1, 8));
    g.push_back(gold);
    // Each row of the helicopter table becomes its own group: frames must agree within a set,
    // while different sets may differ in size.
    for (const auto& r : heliResTable) g.push_back(heliSetFrames(r));
    g.push_back(numbered("man_white", 2, 5)); // the player's fallback set
    return g;
}

// Each base stands for four files, a normal and a "_sel" look in both languages: btn_start_en.png,
// btn_start_sel_en.png, btn_start_cn.png and btn_start_sel_cn.png.
const char* const kLocalizedBases[] = {"btn_start", "btn_resume", "btn_rank", "btn_store", "btn_back",
                                        "btn_buy",   "btn_select", "btn_upgrade", "ic_share", "ic_rate"};
// Panels have no selected look, so each of these stands for two files only, one per language.
const char* const kLocalizedPanels[] = {"data_board", "level_data", "level_data_current", "level_data_next"};

// Every picture file a scene opens by name.
std::vector<std::string> allPictures() {
    std::vector<std::string> names;
    for (const auto& g : battleGroups()) append(names, g);
    for (const auto& a : playerApperanceTable) names.push_back(a.sampleImage);
    append(names, {"bg1.png", "bg3.jpg", "bg4.jpg", "frame.png", "entry_icon1.png", "entry_icon2.png",
                   "entry_icon3.png", "ic_gold.png", "ic_bullet.png", "new_best_en.png", "btn_fire.png",
                   "btn_fire_press.png", "btn_shield.png", "btn_shield_press.png", "btn_bigfire1.png",
                   "btn_bigfire1_press.png", "btn_bigfire2.png", "btn_bigfire2_press.png", "btn_big_fire3.png",
                   "btn_big_fire3_press.png", "btn_lock.png", "btn_shield_cd.png", "last.png", "last_sel.png",
                   "next.png", "next_sel.png", "res/startUI.png", "fonts/blueLevel.png", "fonts/whiteLevel.png"});
    for (const char* lang : {"_en.png", "_cn.png"}) {
        for (const char* b : kLocalizedBases) {
            names.push_back(std::string(b) + lang);
            names.push_back(std::string(b) + "_sel" + lang);
        }
        for (const char* p : kLocalizedPanels) names.push_back(std::string(p) + lang);
    }
    // Helicopter sets may share frames, and unique() only drops neighbours that are equal, so the
    // sort has to come first. The count checked by the test is therefore of distinct files.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// A decoded picture as rows of four-byte pixels from the top-left index onward. The default 0 by 0
// value doubles as the failure result, which ok() tells apart.
struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    bool ok() const { return w > 0 && h > 0; }
    // Does no range check, so x must be below w and y below h. In a picture 10 wide, pixel (3, 2)
    // starts at byte (2 * 10 + 3) * 4 = 92.
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

// Decoded by the engine's own decoder, as the window, the phone and the page
// decode them.
Pixels load(const std::string& name) {
    // Opening is not checked here: a missing file leaves bytes empty and is passed to the decoder
    // like any other content. Binary mode keeps the bytes unchanged on platforms that translate
    // line ends.
    std::ifstream in(path(name), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    engine::DecodedPicture decoded;
    if (!engine::decodePicture(bytes, decoded)) return Pixels{};
    Pixels p;
    p.w = decoded.width;
    p.h = decoded.height;
    p.rgba = std::move(decoded.rgba);
    return p;
}

// Decodes the whole picture to learn its size, so a damaged file fails here as well. On failure w
// and h are both set to 0, not left alone.
bool size(const std::string& name, int& w, int& h) {
    const Pixels p = load(name);
    w = p.w;
    h = p.h;
    return p.ok();
}

} // namespace

TEST(AssetCoverage, EveryPictureTheGameNamesExistsAndDecodes) {
    // Failures are gathered instead of asserted one by one, so a single run reports how many
    // pictures are affected.
    std::vector<std::string> bad;
    const auto names = allPictures();
    for (const auto& n : names) {
        const Pixels p = load(n);
        if (!p.ok()) bad.push_back(n);
    }
    EXPECT_TRUE(bad.empty()) << bad.size() << " of " << names.size() << " pictures missing or unreadable, first: "
                             << (bad.empty() ? "" : bad.front());
    EXPECT_GT(names.size(), 400u); // the catalogue tables were really walked
}

// Names written out in the game's sources: a scene that starts using a new
// picture or sound is caught here even before anyone adds it to a list.
TEST(AssetCoverage, EveryAssetNamedInTheGameSourcesIsInTheTree) {
    // The sources are found relative to the test data directory, two levels up. The iteration
    // below is not recursive, so files in subdirectories of Classes are not scanned.
    const std::filesystem::path classes = std::filesystem::path(ROTORFALL_TEST_DATA) / ".." / ".." / "Classes";
    ASSERT_TRUE(std::filesystem::is_directory(classes)) << classes;
    auto endsWith = [](const std::string& t, const char* suffix) {
        const size_t n = std::strlen(suffix);
        // The name must be longer than the suffix, so a bare ".png" in the sources is not taken
        // for a file.
        return t.size() > n && t.compare(t.size() - n, n, suffix) == 0;
    };
    auto isLocalizedBase = [](const std::string& t) {
        // Recognises base names that get a language ending at run time. The character check
        // rejects dots, so "btn_fire.png" is handled as a plain file name, while "btn_start" asks
        // for btn_start_en.png and btn_start_cn.png.
        const bool prefixed = t.rfind("btn_", 0) == 0 || t.rfind("ic_", 0) == 0 || t == "data_board" ||
                              t.rfind("level_data", 0) == 0;
        return prefixed && std::all_of(t.begin(), t.end(), [](char c) {
                   return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
               });
    };
    std::set<std::string> wanted;
    for (const auto& entry : std::filesystem::directory_iterator(classes)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            // every string literal of the line
            for (size_t open = line.find('"'); open != std::string::npos; open = line.find('"', open + 1)) {
                // A quote without a partner on the same line ends the scan of that line, so a
                // literal is never carried over to the next one.
                const size_t close = line.find('"', open + 1);
                if (close == std::string::npos) break;
                const std::string t = line.substr(open + 1, close - open - 1);
                // Moves the search past the closing quote. Without this step the closing quote of
                // one literal would open the next, and in f("a.png", "b.png") the comma between
                // them would be read as a name.
                open = close;
                // Skips pieces that are not whole names: format strings with a %, and endings such
                // as ".png" or "_en.png" that are joined to a base elsewhere.
                if (t.empty() || t.find('%') != std::string::npos || t[0] == '.' || t[0] == '_') continue;
                for (const char* e : {".png", ".jpg", ".mp3", ".plist", ".fnt", ".ttf"})
                    if (endsWith(t, e)) wanted.insert(t);
                if (isLocalizedBase(t)) {
                    wanted.insert(t + "_en.png");
                    wanted.insert(t + "_cn.png");
                }
            }
        }
    }
    // If the scan found little or nothing, the missing list would be empty and the test would pass
    // without checking anything; this lower bound prevents that.
    ASSERT_GT(wanted.size(), 200u) << "the sources name their assets elsewhere now";
    std::vector<std::string> missing;
    for (const auto& n : wanted) {
        // Frames of the level sheet live inside res/startUI.png.
        if (n == "alreadyPass.png" || n == "notPassYet.png" || n == "lockLevel.png" || n.find("Page") != std::string::npos)
            continue;
        // Only existence is checked here. Decoding is left to the picture test, which works from
        // the hand-kept lists.
        if (!std::filesystem::exists(path(n))) missing.push_back(n);
    }
    std::string list;
    for (const auto& m : missing) list += " " + m;
    EXPECT_TRUE(missing.empty()) << "named in Classes/ but not generated:" << list;
}

TEST(AssetCoverage, FramesCutToOneRectangleShareItsSize) {
    for (const auto& group : battleGroups()) {
        int w0 = 0, h0 = 0;
        // Asserting that the reference picture decodes matters, since otherwise a failed load
        // would give 0 by 0 as the size for the whole group to match.
        ASSERT_TRUE(size(group.front(), w0, h0)) << group.front();
        for (const auto& n : group) {
            int w = 0, h = 0;
            ASSERT_TRUE(size(n, w, h)) << n;
            EXPECT_EQ(w, w0) << n << " against " << group.front();
            EXPECT_EQ(h, h0) << n << " against " << group.front();
        }
    }
    // Pressed looks and both languages keep one size: layouts use the sizes.
    auto same = [](const std::string& a, const std::string& b) {
        int wa = 0, ha = 0, wb = 0, hb = 0;
        // A fatal assertion returns from the lambda only, so when one pair cannot be loaded the
        // remaining pairs are still compared.
        ASSERT_TRUE(size(a, wa, ha) && size(b, wb, hb)) << a << " / " << b;
        EXPECT_TRUE(wa == wb && ha == hb) << a << " is " << wa << "x" << ha << ", " << b << " is " << wb << "x" << hb;
    };
    for (const char* b : kLocalizedBases) {
        // Three comparisons against the normal English look are enough to tie all four files of a
        // button to one size.
        same(std::string(b) + "_en.png", std::string(b) + "_sel_en.png");
        same(std::string(b) + "_en.png", std::string(b) + "_cn.png");
        same(std::string(b) + "_en.png", std::string(b) + "_sel_cn.png");
    }
    for (const char* p : kLocalizedPanels) same(std::string(p) + "_en.png", std::string(p) + "_cn.png");
    // Ties the current-level and next-level panels together across names; the line above only
    // compares each panel with its own translation.
    same("level_data_en.png", "level_data_next_en.png");
    for (const char* b : {"btn_fire", "btn_shield", "btn_bigfire1", "btn_bigfire2", "btn_big_fire3"})
        same(std::string(b) + ".png", std::string(b) + "_press.png");
    // The cool-down overlay lies over the shield, big-fire and lock buttons.
    for (const char* b : {"btn_shield.png", "btn_bigfire1.png", "btn_bigfire2.png", "btn_big_fire3.png", "btn_lock.png"})
        same("btn_shield_cd.png", b);
    same("last.png", "last_sel.png");
    same("next.png", "next_sel.png");
}

TEST(AssetCoverage, HelicoptersHaveTheSizeOfTheirClass) {
    // Widths are in pixels and both limits are allowed values.
    struct Rule { const char* prefix; int minW, maxW; };
    // First matching prefix wins; the background is 640 points high.
    const Rule rules[] = {
        {"boss_", 150, 260},  {"heli_boss_", 150, 260}, {"heli_yellow_big_", 91, 260}, {"tiny_", 30, 59},
        {"mine", 40, 80},     {"man_", 90, 110},        {"car1_", 90, 110},           {"car2_", 90, 110},
        {"", 60, 90},
    };
    // A set, because several rows may name the same frame; each file is then measured once and the
    // count below is of distinct frames.
    std::set<std::string> frames;
    for (const auto& r : heliResTable) {
        const std::string first = r.frames[0];
        // Rows whose first frame is a sample or an icon are left out whole, as they do not follow
        // the in-battle size classes.
        if (first.find("_sample") != std::string::npos || first.find("_icon") != std::string::npos) continue;
        for (const auto& f : heliSetFrames(r)) frames.insert(f);
    }
    for (const auto& f : numbered("man_white", 2, 5)) frames.insert(f);
    ASSERT_GT(frames.size(), 200u);
    for (const auto& f : frames) {
        int w = 0, h = 0;
        ASSERT_TRUE(size(f, w, h)) << f;
        for (const auto& rule : rules) {
            // With a start position of 0, rfind() tests for a prefix. The empty prefix matches
            // every name, so it must stay last in the table, and a new rule has to stand before it
            // to have effect.
            if (f.rfind(rule.prefix, 0) != 0) continue;
            EXPECT_GE(w, rule.minW) << f;
            EXPECT_LE(w, rule.maxW) << f;
            // Frames starting with "mine" may be as high as wide or higher; all others must be
            // strictly wider than high.
            if (std::strcmp(rule.prefix, "mine") != 0) {
                EXPECT_LT(h, w) << f << " should be wider than high";
            }
            // Stops at the first match. Without it a car1_ frame 100 wide would pass its own 90 to
            // 110 rule and then fail the catch-all limit of 90.
            break;
        }
    }
    // Previews are shown unscaled up to half the store's frame: large but not huge.
    for (const auto& a : playerApperanceTable) {
        int w = 0, h = 0;
        ASSERT_TRUE(size(a.sampleImage, w, h)) << a.sampleImage;
        EXPECT_GE(w, 110) << a.sampleImage;
        EXPECT_LE(w, 480) << a.sampleImage;
    }
}

TEST(AssetCoverage, BackgroundsAre640HighAndJoinWithoutASeam) {
    for (const char* bg : {"bg1.png", "bg3.jpg", "bg4.jpg"}) {
        const Pixels p = load(bg);
        ASSERT_TRUE(p.ok()) << bg;
        EXPECT_EQ(p.h, 640) << bg;
        EXPECT_GE(p.w, 1136) << bg << " must cover a 16:9 screen at 640 points high";
        // The right edge continues into the left edge: the step across the
        // join is no larger than the steps between neighbouring columns.
        auto step = [&](int xa, int xb) {
            // Mean absolute difference between two columns over all rows and the three colour
            // channels, in levels of 0 to 255; alpha is ignored. Columns that differ by 3 in every
            // channel give 3.
            double sum = 0;
            for (int y = 0; y < p.h; ++y)
                for (int c = 0; c < 3; ++c) sum += std::abs(p.at(xa, y)[c] - p.at(xb, y)[c]);
            return sum / (p.h * 3);
        };
        const double seam = step(p.w - 1, 0);
        // The reference is the largest of three steps inside the picture: at the left edge, at the
        // right edge and in the middle. The 2.5 added below is slack for smooth pictures: with 4.0
        // here, a seam of 6.4 passes and one of 6.5 fails.
        const double inside = std::max({step(0, 1), step(p.w - 2, p.w - 1), step(p.w / 2, p.w / 2 + 1)});
        EXPECT_LT(seam, inside + 2.5) << bg << " seam " << seam << " against " << inside;
    }
}

TEST(AssetCoverage, LevelSheetAndBitmapFontsResolve) {
    std::string text, error, texture;
    ASSERT_TRUE(readAll("res/startUI.plist", text));
    std::vector<engine::SheetEntry> entries;
    ASSERT_TRUE(engine::parseFrameSheet(text, entries, texture, error)) << error;
    EXPECT_EQ(texture, "startUI.png");
    int tw = 0, th = 0;
    // The sheet names its texture without a directory, so the folder of the plist is put in front.
    // The sizes read here bound every frame rectangle below.
    ASSERT_TRUE(size("res/" + texture, tw, th));
    for (const char* f : {"alreadyPass.png", "notPassYet.png", "lockLevel.png", "prePage.png", "prePagePre.png",
                          "nextPage.png", "nextPagePre.png"}) {
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == f; });
        // Has to be fatal, because the next lines dereference the iterator.
        ASSERT_NE(it, entries.end()) << f;
        EXPECT_GT(it->rect.size.width, 0) << f;
        // A frame may end exactly on the sheet's edge: x 100 with width 28 fits a sheet 128 wide.
        EXPECT_LE(it->rect.origin.x + it->rect.size.width, tw) << f;
        EXPECT_LE(it->rect.origin.y + it->rect.size.height, th) << f;
    }
    for (const char* fnt : {"fonts/blueLevel.fnt", "fonts/whiteLevel.fnt"}) {
        ASSERT_TRUE(readAll(fnt, text)) << fnt;
        engine::BitmapFont font;
        ASSERT_TRUE(engine::parseBitmapFont(text, font, error)) << fnt << ": " << error;
        // The glyph checks measure against pages[0] alone, so exactly one page is required before
        // it is read.
        ASSERT_EQ(font.pages.size(), 1u) << fnt;
        int pw = 0, ph = 0;
        ASSERT_TRUE(size("fonts/" + font.pages[0], pw, ph)) << fnt;
        EXPECT_GT(font.lineHeight, 0);
        EXPECT_LE(font.base, font.lineHeight);
        // Digits are the only glyphs required of these fonts. Each must be present, advance the
        // pen and lie inside the page texture.
        for (char d = '0'; d <= '9'; ++d) {
            const engine::BitmapFontChar* c = font.find(d);
            ASSERT_NE(c, nullptr) << fnt << " lacks " << d;
            EXPECT_GT(c->xadvance, 0);
            EXPECT_LE(c->x + c->width, pw);
            EXPECT_LE(c->y + c->height, ph);
        }
    }
}

TEST(AssetCoverage, LabelFontIsAnOpenTypeFileWithItsLicence) {
    std::string font, licence;
    ASSERT_TRUE(readAll("fonts/Marker Felt.ttf", font));
    // Makes sure the four signature bytes below exist.
    ASSERT_GT(font.size(), 4u);
    const std::string magic = font.substr(0, 4);
    // The explicit length is needed because the first signature starts with a zero byte; built
    // from the literal alone, the string would be empty.
    EXPECT_TRUE(magic == std::string("\0\1\0\0", 4) || magic == "OTTO" || magic == "true") << "not an sfnt font";
    ASSERT_TRUE(readAll("fonts/Marker Felt.LICENSE.txt", licence));
    EXPECT_NE(licence.find("Open Font License"), std::string::npos);
}

namespace {

// Allowed playing time in seconds. Both sound tests use it: the frame walk grants a little extra
// at the top, the decoded length does not.
struct Sound { const char* name; double minSeconds, maxSeconds; };
const Sound kSounds[] = {
    {"bg.mp3", 30, 60},          {"btn_click3.mp3", 0.02, 1}, {"buy.mp3", 0.05, 1},    {"upgrade.mp3", 0.05, 1},
    {"fire.mp3", 0.05, 1},       {"missle_crash.mp3", 0.05, 1}, {"crash.mp3", 0.05, 1}, {"skill1.mp3", 0.05, 1},
    {"skill2.mp3", 0.05, 1},     {"skill3.mp3", 0.05, 1},     {"add_life.mp3", 0.05, 1},
};

// Walks the MPEG audio frames of a file; false when a frame header is bad.
bool walkFrames(const std::string& data, double& seconds, std::string& why) {
    // Kilobits per second, indexed by the upper four bits of the third header byte. The two 0
    // entries, at index 0 and 15, mark values with no usable rate, from which no frame length
    // could be computed.
    static const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    size_t pos = 0, frames = 0;
    if (data.compare(0, 3, "ID3") == 0 && data.size() > 10) {
        const auto b = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(data[i])); };
        // Skips an ID3v2 tag: a 10-byte header, then a length stored with seven bits per byte.
        // Bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the audio starts at 267. Reading through
        // unsigned char keeps high bytes from turning into huge values.
        pos = 10 + ((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
    }
    while (pos + 4 <= data.size()) {
        // The loop condition guarantees the four header bytes. The mask in the check below drops
        // the lowest bit of the second byte, so frames with and without a checksum are both
        // accepted.
        const auto* h = reinterpret_cast<const unsigned char*>(data.data() + pos);
        // MPEG-1 Layer III at 44.1 kHz: what the generator writes.
        if (h[0] != 0xFF || (h[1] & 0xFE) != 0xFA || ((h[2] >> 2) & 3) != 0) {
            why = "bad frame header at byte " + std::to_string(pos);
            return false;
        }
        const int kbps = kBitrates[h[2] >> 4];
        if (kbps == 0) {
            why = "bad bit rate at byte " + std::to_string(pos);
            return false;
        }
        // Frame length in bytes, rounded down, plus one if the padding bit is set: at 128 kbps 144
        // * 128000 / 44100 gives 417, or 418 with padding. An error of one byte would make the
        // next header check fail.
        pos += static_cast<size_t>(144 * kbps * 1000 / 44100 + ((h[2] >> 1) & 1));
        ++frames;
    }
    // Each frame holds 1152 samples, so 100 frames last about 2.61 seconds.
    seconds = frames * 1152.0 / 44100.0;
    // The last frame must end exactly at the end of the file. A cut-off frame puts pos beyond it
    // and up to three stray bytes leave pos short of it; both return false with why still empty.
    return frames > 0 && pos == data.size();
}

} // namespace

TEST(AssetCoverage, SoundsAreWholeMp3StreamsOfTheirLength) {
    for (const auto& s : kSounds) {
        std::string data, why;
        ASSERT_TRUE(readAll(s.name, data)) << s.name;
        double seconds = 0;
        ASSERT_TRUE(walkFrames(data, seconds, why)) << s.name << ": " << why;
        // The frame count includes the tag frame and the encoder's padding.
        EXPECT_GE(seconds, s.minSeconds) << s.name;
        // The extra 0.1 seconds is worth nearly four frames.
        EXPECT_LE(seconds, s.maxSeconds + 0.1) << s.name;
    }
}

#ifdef ROTORFALL_HAVE_MPG123
namespace {

// Returns the samples as mono floats at 44.1 kHz. The result is empty when no handle can be made
// or the file does not open, which the callers' assertions catch.
std::vector<float> decode(const std::string& name) {
    std::vector<float> out;
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    if (!mh) return out;
    // Gapless decoding trims the encoder's delay and padding. The length limits and the loop check
    // depend on this, since the padding would otherwise sit between the last and the first sample.
    mpg123_param(mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    // Clears the accepted output formats first, so that the one set next is the only choice and
    // the bytes can be read as floats.
    mpg123_format_none(mh);
    mpg123_format(mh, 44100, MPG123_MONO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(mh, path(name).c_str()) == MPG123_OK) {
        std::vector<unsigned char> buf(16384);
        size_t got = 0;
        int err;
        do {
            // The samples are appended before the result is examined, because the call that
            // reports the end may still deliver some. A format notice is not an error and keeps
            // the loop going.
            err = mpg123_read(mh, buf.data(), buf.size(), &got);
            const float* f = reinterpret_cast<const float*>(buf.data());
            out.insert(out.end(), f, f + got / sizeof(float));
        } while (err == MPG123_OK || err == MPG123_NEW_FORMAT);
        mpg123_close(mh);
    }
    mpg123_delete(mh);
    return out;
}

} // namespace

TEST(AssetCoverage, SoundsDecodeWithoutClippingAndTheMusicLoopsSmoothly) {
    for (const auto& s : kSounds) {
        const std::vector<float> pcm = decode(s.name);
        ASSERT_FALSE(pcm.empty()) << s.name;
        const double seconds = pcm.size() / 44100.0;
        EXPECT_GE(seconds, s.minSeconds) << s.name;
        EXPECT_LE(seconds, s.maxSeconds) << s.name;
        float peak = 0;
        for (float v : pcm) peak = std::max(peak, std::fabs(v));
        // Full scale is 1.0, so the limits demand some headroom and also catch a file that decodes
        // to near silence.
        EXPECT_LT(peak, 0.98f) << s.name << " clips";
        EXPECT_GT(peak, 0.1f) << s.name << " is nearly silent";
    }
    // Played in a loop, the last sample runs into the first: that step must
    // look like any other step of the music, not like a click.
    const std::vector<float> bg = decode("bg.mp3");
    // At least 30 seconds of samples, which also ensures that front(), back() and the percentile
    // below have data.
    ASSERT_GT(bg.size(), 44100u * 30);
    std::vector<float> steps;
    for (size_t i = 1; i < bg.size(); ++i) steps.push_back(std::fabs(bg[i] - bg[i - 1]));
    // Puts the 99th percentile in its place without a full sort; for 1,000,000 steps that is index
    // 990,000. The other steps end up out of time order, which is harmless as only this one value
    // is used.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const float p99 = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(bg.front() - bg.back()), p99) << "the loop joins with a jump";
}
#endif

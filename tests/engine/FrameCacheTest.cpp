// Frames by name and the frame-sheet reader.
#include <string>
#include <vector>

#include "EngineCoreTestSupport.h"

using namespace engine;

namespace {

std::string sheet(const std::string& frames, const std::string& texture = "ui.png") {
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n" + frames +
           "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" + texture + "</string></dict>\n</dict></plist>\n";
}

// The rectangle goes in as raw text, so callers can pass malformed ones. The closing newline keeps
// one frame to a line.
std::string frame(const std::string& name, const std::string& rect) {
    return "<key>" + name + "</key><dict><key>rotated</key><false/><key>frame</key><string>" + rect +
           "</string></dict>\n";
}

class FrameCacheTest : public coretest::SceneTest {
protected:
    void SetUp() override {
        ::mkdir(asset("res").c_str(), 0755);
        // At 128 by 64 this picture sets the bounds that the sheets' rectangles are checked
        // against.
        coretest::writePicture(asset("res/ui.png"), 128, 64);
    }
    FrameCache& cache() { return platform->frames(); }
};

TEST_F(FrameCacheTest, SheetFramesBecomeSpritesOfTheirRectangles) {
    // The second rectangle has spaces between its braces and numbers, which the reader must
    // accept. It ends at x 64 and y 62, inside the picture.
    coretest::writeText(asset("res/ui.plist"),
                        sheet(frame("alreadyPass.png", "{{0,0},{40,30}}") +
                              frame("nextPage.png", "{ {40, 2}, {24,60} }")));
    ASSERT_TRUE(cache().loadSheet("res/ui.plist"));
    EXPECT_EQ(cache().names(), (std::vector<std::string>{"alreadyPass.png", "nextPage.png"}));
    SpriteFrame* f = cache().frame("nextPage.png");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->rect(), Rect(40, 2, 24, 60));
    EXPECT_EQ(f->texture()->path(), "res/ui.png"); // found beside the sheet
    auto s = Sprite::createWithFrameName("nextPage.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(24, 60));
    EXPECT_STREQ(s->shownImage(), "nextPage.png");

    // An explicit texture wins over the sheet's own name.
    coretest::writePicture(asset("other.png"), 64, 64);
    // The texture named in the sheet is never written, so loading succeeds only if the explicit
    // one is used. The frame fills that 64 by 64 picture exactly: a rectangle touching the edge
    // still counts as inside.
    coretest::writeText(asset("res/b.plist"), sheet(frame("b.png", "{{0,0},{64,64}}"), "absent.png"));
    ASSERT_TRUE(cache().loadSheet("res/b.plist", "other.png"));
    EXPECT_EQ(cache().frame("b.png")->texture()->path(), "other.png");
}

TEST_F(FrameCacheTest, BadSheetsAddNothingAndSayWhyOnOneLine) {
    // A frame registered beforehand shows that a failed load leaves existing entries alone as well
    // as adding none.
    cache().addImageAsFrame(picture("keep.png", 4, 4));
    struct Case { const char* what; std::string text; };
    // Several cases pair a good frame with a bad one, so a sheet is taken whole or not at all. In
    // "outside the texture", a.png fits, but b.png runs from x 100 to 140 in a picture 128 wide,
    // and neither may be added. The binary case passes its length explicitly because its zero
    // bytes would otherwise end the string.
    const Case cases[] = {
        {"not XML", "<plist><dict>"},
        {"empty", ""},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
        {"wrong root", "<dict></dict>"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"frames not a dict", "<plist><dict><key>frames</key><array/></dict></plist>"},
        {"rect garbage", sheet(frame("a.png", "{{0,0},{4}}"))},
        {"rect trailing text", sheet(frame("a.png", "{{0,0},{4,4}} x"))},
        {"negative size", sheet(frame("a.png", "{{0,0},{-4,4}}"))},
        {"number overflow", sheet(frame("a.png", "{{0,0},{4,1e999}}"))},
        {"no frame key", sheet("<key>a.png</key><dict><key>offset</key><string>{0,0}</string></dict>")},
        {"key without a dict", sheet("<key>a.png</key>")},
        {"empty name", sheet(frame("", "{{0,0},{4,4}}"))},
        {"same name twice", sheet(frame("a.png", "{{0,0},{4,4}}") + frame("a.png", "{{4,0},{4,4}}"))},
        {"outside the texture", sheet(frame("a.png", "{{0,0},{4,4}}") + frame("b.png", "{{100,0},{40,4}}"))},
        {"no texture named", "<plist><dict><key>frames</key><dict>" + frame("a.png", "{{0,0},{4,4}}") +
                                 "</dict></dict></plist>"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own file name, because a failure is reported once per sheet and a
        // reused name would stay silent.
        const std::string name = "res/bad" + std::to_string(++n) + ".plist";
        coretest::writeText(asset(name), c.text);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(cache().loadSheet(name)) << c.what;
        EXPECT_FALSE(cache().loadSheet(name)) << c.what; // said once only
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Both loads fall in one capture, so a single newline proves two things: the second
        // failure was silent, and the reason in the message contains no line break.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. The reason after the bracket is left open.
        EXPECT_EQ(err.rfind("missing asset: " + name + " (", 0), 0u) << c.what << ": " << err;
        EXPECT_EQ(cache().names(), (std::vector<std::string>{"keep.png"})) << c.what;
        // Its frames stand in without a line each: the sheet's says it.
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(cache().frame("a.png")->rect().size, Size(64, 64)) << c.what;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.what;
    }
    ::testing::internal::CaptureStderr();
    // A file that does not exist is reported by path alone, without the bracketed reason that an
    // unreadable sheet gets.
    EXPECT_FALSE(cache().loadSheet("res/never.plist"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "missing asset: res/never.plist\n");
}

TEST_F(FrameCacheTest, ASheetWithoutItsPictureGivesPlaceholdersOfEachFramesSize) {
    coretest::writeText(asset("res/lost.plist"),
                        sheet(frame("prePage.png", "{{0,0},{40,30}}") + frame("nextPage.png", "{{40,0},{24,60}}"),
                              "gone.png"));
    ::testing::internal::CaptureStderr();
    // False here does not mean nothing was added: the sheet itself parsed, so its frames are
    // registered on a placeholder texture and layouts keep their sizes. Compare the malformed
    // sheets above, which add no frames.
    EXPECT_FALSE(cache().loadSheet("res/lost.plist"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "missing asset: res/gone.png\n");
    ASSERT_TRUE(cache().has("nextPage.png"));
    auto s = Sprite::createWithFrameName("nextPage.png");
    EXPECT_EQ(s->getContentSize(), Size(24, 60));
    EXPECT_TRUE(s->getFrame()->texture()->isPlaceholder());
    EXPECT_EQ(cache().frame("prePage.png")->rect().size, Size(40, 30));
}

TEST_F(FrameCacheTest, ParserNamesTheLineOfABadFrame) {
    std::vector<SheetEntry> out;
    std::string texture, error;
    EXPECT_FALSE(parseFrameSheet(sheet(frame("a.png", "{{0,0},{4,4}}") + frame("b.png", "{{0,0}}")), out, texture,
                                 error));
    EXPECT_NE(error.find("line 5"), std::string::npos) << error;
    EXPECT_NE(error.find("b.png"), std::string::npos) << error;
    EXPECT_TRUE(out.empty());
}

TEST_F(FrameCacheTest, ImagesRegisterUnderTheirOwnNamesAndLookupsNeverCrash) {
    ::testing::internal::CaptureStderr();
    SpriteFrame* none = cache().frame("nothing.png");
    EXPECT_EQ(cache().frame("nothing.png"), none); // one stand-in, reported once
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "missing asset: nothing.png\n");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->texture()->isPlaceholder());
    EXPECT_EQ(none->rect(), Rect(0, 0, 64, 64));
    EXPECT_FALSE(cache().has("nothing.png"));
    EXPECT_EQ(cache().find("nothing.png"), nullptr);
    EXPECT_FALSE(cache().has(""));
    ASSERT_TRUE(cache().addImageAsFrame(picture("man_die1.png", 48, 32)));
    SpriteFrame* f = cache().frame("man_die1.png");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->rect(), Rect(0, 0, 48, 32));
    // Registering the name again succeeds and keeps the existing object, so pointers obtained
    // earlier still match what the cache returns.
    EXPECT_TRUE(cache().addImageAsFrame("man_die1.png")); // already there: same frame
    EXPECT_EQ(cache().frame("man_die1.png"), f);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(cache().addImageAsFrame("man_die99.png"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(cache().frame("man_die99.png")->texture()->isPlaceholder());
    cache().removeAll();
    EXPECT_EQ(cache().size(), 0u);
}

} // namespace

// TrueType and bitmap-font labels: measured sizes, pictures, and the .fnt reader.
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineCoreTestSupport.h"

using namespace engine;

namespace {

const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTest : public coretest::SceneTest {
protected:
    // The folder has to exist before the two writes below can land in it.
    void SetUp() override {
        ::mkdir(asset("fonts").c_str(), 0755);
        // The system face is copied in under a relative name, so the tests go through the same
        // asset lookup as a shipped font.
        coretest::writeText(asset("fonts/test.ttf"), platformtest::readFile(kSystemFont));
        // The page is 64 by 64 to match scaleW and scaleH in kGoodFont; the uv values and the
        // glyph lying outside the page are worked out from that size.
        coretest::writePicture(asset("fonts/digits.png"), 64, 64);
    }
    // Count of picture pixels of exactly this colour, fully opaque.
    static int pixelsOf(Texture* t, Color4B c) {
        // Pixels are four bytes each, red first and alpha last. Edge pixels blended by smoothing
        // match no pure colour, so they are not counted.
        int n = 0;
        const auto& px = t->pixels();
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            if (px[i] == c.r && px[i + 1] == c.g && px[i + 2] == c.b && px[i + 3] == 255) ++n;
        return n;
    }
};

TEST_F(LabelTest, TextLabelIsMeasuredWithTheRealFont) {
    auto label = TextLabel::create("Unlocked on level 2", "fonts/test.ttf", 18);
    ASSERT_TRUE(label);
    const Size s = label->getContentSize();
    // The text has 19 characters. At size 18 the width must lie between 5 and 19 full ems, 90 to
    // 342, which catches a size that is ignored or a wrong unit without tying the test to exact
    // metrics.
    EXPECT_GT(s.width, 18 * 5);
    EXPECT_LT(s.width, 18 * 19);
    EXPECT_GE(s.height, 18);
    EXPECT_LE(s.height, 18 * 1.5f);
    EXPECT_EQ(label->getAnchor(), Vec2(0.5f, 0.5f));

    auto small = TextLabel::create("1234", "fonts/test.ttf", 21);
    auto big = TextLabel::create("1234", "fonts/test.ttf", 42);
    // Doubling the size doubles the width, but the two sizes may round differently, hence the
    // tolerance of 3.
    EXPECT_NEAR(big->getContentSize().width, 2 * small->getContentSize().width, 3);
    auto wide = TextLabel::create("WWWW", "fonts/test.ttf", 21);
    auto narrow = TextLabel::create("iiii", "fonts/test.ttf", 21);
    // Fails if letters are given equal widths: in this face four W are more than twice as wide as
    // four i.
    EXPECT_GT(wide->getContentSize().width, 2 * narrow->getContentSize().width);

    // The outline grows the box by its width on every side.
    auto outlined = TextLabel::create("1234", "fonts/test.ttf", 21);
    // Has to be read before the outline is turned on, since that changes the size. It serves again
    // below as the height of one line.
    const Size plain = outlined->getContentSize();
    outlined->enableOutline({0, 0, 0, 255}, 3);
    EXPECT_EQ(outlined->getContentSize(), Size(plain.width + 6, plain.height + 6));

    auto twoLines = TextLabel::create("12\n34", "fonts/test.ttf", 21);
    EXPECT_NEAR(twoLines->getContentSize().height, 2 * plain.height, 1);
    // Empty text has no size, whether given at creation or set later, and then picture() is null,
    // so callers must check it before use.
    EXPECT_EQ(TextLabel::create("", "fonts/test.ttf", 21)->getContentSize(), Size());
    label->setText("");
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(label->picture(), nullptr);
}

TEST_F(LabelTest, MissingFontFallsBackToTheEnginesOwnFaceWithOneReport) {
    std::vector<std::string> missing;
    // The hook keeps a reference to the local vector, so it must not stay installed once the
    // vector is gone.
    setMissingAssetHook([&](const std::string& n) { missing.push_back(n); });
    ::testing::internal::CaptureStderr();
    auto a = TextLabel::create("0", "fonts/none.ttf", 21);
    auto b = TextLabel::create("12", "fonts/none.ttf", 21);
    // This file exists but does not parse as a font, which adds a reason in brackets to the
    // report; an absent file gets the bare name.
    coretest::writeText(asset("fonts/broken.ttf"), "not a font at all");
    auto c = TextLabel::create("12", "fonts/broken.ttf", 21);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The yardstick for the fallback: b and c must measure exactly as this one does.
    auto own = TextLabel::create("12", "", 21);
    ASSERT_TRUE(a && b && c && own);
    EXPECT_GT(a->getContentSize().width, 0);
    EXPECT_GT(own->getContentSize().width, a->getContentSize().width); // two digits, one digit
    EXPECT_EQ(b->getContentSize(), own->getContentSize());
    EXPECT_EQ(c->getContentSize(), own->getContentSize());
    EXPECT_STREQ(b->shownText(), "12");
    // Four labels leave two entries: b repeats the name a already reported, and own reports
    // nothing. The hook gets names only, while stderr also carries the reason.
    EXPECT_EQ(missing, (std::vector<std::string>{"fonts/none.ttf", "fonts/broken.ttf"}));
    EXPECT_EQ(err, "missing asset: fonts/none.ttf\nmissing asset: fonts/broken.ttf (not a font)\n");
    coretest::RecordingCanvas canvas;
    runScene()->addChild(b.get());
    scenes().drawFrame(canvas);
    EXPECT_EQ(canvas.batches.size(), 1u); // the text shows
    setMissingAssetHook(nullptr);
}

TEST_F(LabelTest, PictureHoldsTextOutlineAndShadowInTheirColours) {
    auto label = TextLabel::create("88", "fonts/test.ttf", 40);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({0, 0, 255, 255}, 2);
    // Label offsets count y upwards, so -3 moves the shadow down, while picture rows count
    // downwards.
    label->enableShadow({255, 0, 0, 255}, {3, -3});
    Texture* pic = label->picture();
    ASSERT_TRUE(pic);
    const Size box = label->getContentSize();
    // The content size takes in the outline but not the shadow. The picture needs room for both,
    // so it is larger by the shadow's offset, 3 each way.
    EXPECT_EQ(pic->width(), static_cast<int>(box.width) + 3);
    EXPECT_EQ(pic->height(), static_cast<int>(box.height) + 3);
    EXPECT_EQ(pic->pixels().size(), static_cast<size_t>(pic->width() * pic->height() * 4));
    // The limits only ask that each colour is plainly there. The shadow's is lower because text
    // and outline cover much of it.
    EXPECT_GT(pixelsOf(pic, {255, 255, 255, 255}), 50);
    EXPECT_GT(pixelsOf(pic, {0, 0, 255, 255}), 50);
    EXPECT_GT(pixelsOf(pic, {255, 0, 0, 255}), 20);
    // The shadow falls right and down of the text.
    auto centre = [&](Color4B c) {
        // Averages the positions of the pixels that match exactly. If none match, n stays 0 and
        // the result is NaN, which fails both comparisons below.
        double sx = 0, sy = 0, n = 0;
        const auto& px = pic->pixels();
        for (int y = 0; y < pic->height(); ++y)
            for (int x = 0; x < pic->width(); ++x) {
                // Rows are packed without padding: in a picture 10 wide, pixel x=2, y=1 starts at
                // byte (10 + 2) * 4 = 48.
                const uint8_t* p = &px[static_cast<size_t>((y * pic->width() + x) * 4)];
                if (p[0] == c.r && p[1] == c.g && p[2] == c.b && p[3] == 255) sx += x, sy += y, ++n;
            }
        return Vec2(static_cast<float>(sx / n), static_cast<float>(sy / n)); // y in rows, down
    };
    const Vec2 text = centre({255, 255, 255, 255}), shadow = centre({255, 0, 0, 255});
    EXPECT_GT(shadow.x, text.x + 1);
    EXPECT_GT(shadow.y, text.y + 1);

    // The texture object stays the same when the text changes, so its address tells nothing about
    // new pixels. A greater generation is the sign that they were redrawn.
    const uint32_t generation = pic->generation();
    label->setText("88");
    EXPECT_EQ(label->picture()->generation(), generation) << "the same text changes nothing";
    label->setText("12");
    EXPECT_EQ(label->picture(), pic) << "the picture is reused";
    EXPECT_GT(pic->generation(), generation);

    // Drawn as one quad in the label's box, the shadow spilling beyond it.
    Scene* scene = runScene();
    label->setPosition(200, 100);
    scene->addChild(label.get());
    coretest::RecordingCanvas canvas;
    scenes().drawFrame(canvas);
    ASSERT_EQ(canvas.batches.size(), 1u);
    EXPECT_EQ(canvas.batches[0].texture, pic);
    // Vertex 0 is the bottom left corner. The label is centred on its position, so the box starts
    // half its size to the left and below. The shadow goes right and down: the left edge stays put
    // and the bottom drops by 3. The box was measured with "88" and still fits "12", as digits
    // share one advance in this face.
    const Vec2 bl = canvas.batches[0].vertices[0].position;
    EXPECT_FLOAT_EQ(bl.x, 200 - box.width / 2);
    EXPECT_FLOAT_EQ(bl.y, 100 - box.height / 2 - 3);
}

TEST_F(LabelTest, GeneratedGameFontMeasures) {
    const std::string root = ROTORFALL_ASSET_DIR;
    if (!platformtest::fileExists(root + "/fonts/Marker Felt.ttf")) GTEST_SKIP() << "no generated font in " << root;
    // Here the font is named by its full path under root, not relative to the fixture's asset
    // folder.
    auto label = TextLabel::create("0", root + "/fonts/Marker Felt.ttf", 34);
    EXPECT_GT(label->getContentSize().width, 5);
    EXPECT_GT(label->getContentSize().height, 20);
}

// The shipped faces are held to the tree's manifest as its pictures are: a
// face lost, cut in half, with one byte changed or a folder in its place is
// one line in the pictures' form (however many sizes ask for it), and its text
// is drawn in the engine's own face. Links are followed, as for pictures.
// Without a manifest a face is taken as it is.
TEST_F(LabelTest, AShippedFaceNotAsTheManifestListsItIsOneLineAndTheEngineFaceDrawsItsText) {
    const std::string shipped = ROTORFALL_ASSET_DIR;
    if (!platformtest::fileExists(shipped + "/manifest.txt")) GTEST_SKIP() << "no generated tree in " << shipped;
    const std::string manifest = platformtest::readFile(shipped + "/manifest.txt");
    // Joined straight onto the file name in the report, hence the leading space.
    const std::string damaged = " (damaged (its checksum is not the manifest's))";
    using Damage = void (*)(const std::string& path, const std::string& whole);
    struct Case {
        const char* what;
        bool withManifest;
        // A plain function pointer, so the lambdas below cannot capture; the path and the whole
        // face come in as arguments.
        Damage damage;    // done to the face's file, which holds the whole face
        std::string says; // after the name; "-" for no line at all, "?" for no checksum line
    };
    // The first half is kept, so the file still begins like a font.
    const Damage half = [](const std::string& path, const std::string& whole) {
        coretest::writeText(path, whole.substr(0, whole.size() / 2));
    };
    // An empty says expects the bare "missing asset" line: a lost file or a folder has no contents
    // to take a checksum of. Contents that can be read but differ get the damaged text.
    const Case cases[] = {
        {"whole", true, [](const std::string&, const std::string&) {}, "-"},
        {"lost", true, [](const std::string& path, const std::string&) { ::unlink(path.c_str()); }, ""},
        {"cut in half", true, half, damaged},
        {"one byte changed", true, [](const std::string& path, const std::string& whole) {
             std::string bytes = whole;
             // Flipping one bit changes the byte whatever it was and keeps the length, so a size
             // check alone would miss it.
             bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
             coretest::writeText(path, bytes);
         }, damaged},
        {"a folder in its place", true, [](const std::string& path, const std::string&) {
             ::unlink(path.c_str());
             ::mkdir(path.c_str(), 0755);
         }, ""},
        {"a link to the whole face", true, [](const std::string& path, const std::string&) {
             ::rename(path.c_str(), (path + ".real").c_str());
             // The link takes the face's place and points to the renamed original; the contents
             // match the manifest, so no line is expected.
             EXPECT_EQ(::symlink((path + ".real").c_str(), path.c_str()), 0);
         }, "-"},
        // Whatever FreeType makes of it, as before there were manifests.
        {"cut in half, no manifest", false, half, "?"},
    };
    // Latin and Chinese letters; the engine's face has no Chinese.
    const std::string text = "Level 2: \u65e0\u6cd5\u5728\u6b64\u8bbe\u5907\u4e0a\u5b58\u6863";
    for (const std::string face : {"fonts/Marker Felt.ttf", "fonts/shell-zh.ttf"}) {
        const std::string whole = platformtest::readFile(shipped + "/" + face);
        // Guards the cases below: halving a file or flipping its middle byte means nothing if the
        // shipped face came back empty.
        ASSERT_GT(whole.size(), 1000u) << face;
        const std::string path = asset(face);
        // Every case starts from a cleared path. The rmdir removes a folder left by an earlier
        // case, the unlinks a file, a link or its target; calls that do not fit just fail.
        // Otherwise the whole face could be written through an old link or refused by a folder.
        for (const Case& c : cases) {
            SCOPED_TRACE(face + " " + c.what);
            ::rmdir(path.c_str());
            ::unlink(path.c_str());
            ::unlink((path + ".real").c_str());
            coretest::writeText(path, whole);
            c.damage(path, whole);
            if (c.withManifest) coretest::writeText(asset("manifest.txt"), manifest);
            else ::unlink(asset("manifest.txt").c_str());
            // A fresh engine: a face is opened, and reported, once a run.
            platform.reset();
            // The old platform is destroyed before the new one is made, and the labels of the
            // previous round have already gone out of scope. The new one must be given the same
            // asset folder again.
            engine::PlatformOptions options;
            options.assetRoot = dir.path();
            platform = std::make_unique<engine::Platform>(options);

            ::testing::internal::CaptureStderr();
            auto label = TextLabel::create(text, face, 24);
            // A second size of the same face must not add a second report.
            auto larger = TextLabel::create(text, face, 36);
            auto own = TextLabel::create(text, "", 24);
            const std::string err = ::testing::internal::GetCapturedStderr();
            ASSERT_NE(label->picture(), nullptr);
            ASSERT_NE(own->picture(), nullptr);
            // FreeType may accept or refuse half a face, so only the absence of a checksum
            // complaint is certain, and the other checks are skipped.
            if (c.says == "?") {
                EXPECT_EQ(err.find("checksum"), std::string::npos) << err;
                continue;
            }
            const bool fallsBack = c.says != "-";
            // The whole of stderr is compared, so a repeated or extra line fails. A lost face, for
            // example, must give exactly "missing asset: fonts/Marker Felt.ttf" and a line end.
            EXPECT_EQ(err, fallsBack ? "missing asset: " + face + c.says + "\n" : "");
            // Holds for the fallback too: it must keep the size that was asked for.
            EXPECT_GT(larger->getContentSize().width, label->getContentSize().width);
            if (fallsBack) {
                EXPECT_EQ(label->getContentSize(), own->getContentSize());
                EXPECT_EQ(label->picture()->pixels(), own->picture()->pixels()) << "drawn in the engine's face";
            } else if (face == "fonts/shell-zh.ttf" && c.withManifest) {
                // Only this face has the Chinese letters, so its picture must differ from the
                // engine's if it was really used.
                EXPECT_NE(label->picture()->pixels(), own->picture()->pixels()) << "drawn in its own face";
            }
        }
        ::rmdir(path.c_str());
        ::unlink(path.c_str());
        ::unlink((path + ".real").c_str());
    }
}

// --- Bitmap fonts -------------------------------------------------------------

const char* kGoodFont =
    "info face=\"Digits\" size=32 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=30 base=24 scaleW=64 scaleH=64 pages=1 packed=0\r\n"
    "page id=0 file=\"digits.png\"\r\n"
    "chars count=3\r\n"
    "char id=49 x=0 y=0 width=10 height=20 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\r\n"
    "char id=50 x=10 y=0 width=12 height=20 xoffset=0 yoffset=4 xadvance=14 page=0 chnl=15\r\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\r\n"
    "kernings count=0\r\n";

TEST_F(LabelTest, BitmapFontLabelLaysOutGlyphQuadsFromTheFile) {
    coretest::writeText(asset("fonts/digits.fnt"), kGoodFont);
    auto label = BitmapFontLabel::create("12 1", "fonts/digits.fnt");
    ASSERT_TRUE(label);
    // The width is the sum of the advances of '1', '2', space and '1', 46 in all; the height is
    // one lineHeight.
    EXPECT_EQ(label->getContentSize(), Size(12 + 14 + 8 + 12, 30));
    label->setText("2?\n1"); // a character the font lacks takes no room
    // The wider line sets the width: '2' gives 14 and '?' nothing, against 12 for "1". Two lines
    // of 30 make 60.
    EXPECT_EQ(label->getContentSize(), Size(14, 60));
    EXPECT_STREQ(label->shownText(), "2?\n1");

    Scene* scene = runScene();
    label->setText("12");
    // With the anchor at the corner, the position is the bottom left of the box, and the line's
    // top is 200 + 30 = 230.
    label->setAnchor({0, 0});
    label->setPosition(100, 200);
    scene->addChild(label.get());
    coretest::RecordingCanvas canvas;
    scenes().drawFrame(canvas);
    // Each of the two glyphs is recorded as its own batch, in text order.
    ASSERT_EQ(canvas.batches.size(), 2u);
    EXPECT_EQ(canvas.batches[0].texture->path(), "fonts/digits.png"); // beside the .fnt
    // '1': 1 point in, its top 2 points below the line's top (y = 230).
    EXPECT_EQ(canvas.batches[0].vertices[0].position, Vec2(101, 208));
    // Vertex 2 is the top right corner. The bottom is 230 - 2 - 20 = 208, and the glyph's 10 by 20
    // leads to 111 and 228.
    EXPECT_EQ(canvas.batches[0].vertices[2].position, Vec2(111, 228));
    // '2' starts at its advance; its picture is x 10..22 of the page.
    EXPECT_EQ(canvas.batches[1].vertices[0].position, Vec2(112, 206));
    // The corner above is x = 100 + 12 and y = 230 - 4 - 20. The uv values are page pixels divided
    // by the page width of 64.
    EXPECT_FLOAT_EQ(canvas.batches[1].vertices[0].uv.x, 10.0f / 64);
    EXPECT_FLOAT_EQ(canvas.batches[1].vertices[1].uv.x, 22.0f / 64);
}

// A .fnt file is held to the manifest like the faces: one changed byte (an
// advance that still parses) is one line, and the engine's face shows the text.
TEST_F(LabelTest, ABitmapFontNotAsTheManifestListsItShowsTheTextInTheEnginesOwnFace) {
    const std::string shipped = ROTORFALL_ASSET_DIR;
    if (!platformtest::fileExists(shipped + "/manifest.txt")) GTEST_SKIP() << "no generated tree in " << shipped;
    coretest::writeText(asset("manifest.txt"), platformtest::readFile(shipped + "/manifest.txt"));
    // The page picture is copied unchanged, so the .fnt is the only file at fault.
    coretest::writeText(asset("fonts/blueLevel.png"), platformtest::readFile(shipped + "/fonts/blueLevel.png"));
    std::string fnt = platformtest::readFile(shipped + "/fonts/blueLevel.fnt");
    const size_t at = fnt.find("xadvance=");
    ASSERT_NE(at, std::string::npos);
    // "xadvance=" is 9 characters long, so this is the first character of its value. A 9 becomes 8
    // and anything else becomes 9, which is sure to change the byte and keep the length.
    fnt[at + 9] = fnt[at + 9] == '9' ? '8' : '9';
    coretest::writeText(asset("fonts/blueLevel.fnt"), fnt);
    platform.reset();
    engine::PlatformOptions options;
    options.assetRoot = dir.path();
    platform = std::make_unique<engine::Platform>(options);
    ::testing::internal::CaptureStderr();
    auto label = BitmapFontLabel::create("12", "fonts/blueLevel.fnt");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "missing asset: fonts/blueLevel.fnt (damaged (its checksum is not the manifest's))\n");
    // A null font() marks a label that fell back. It is then measured as a TextLabel of size 32 in
    // the engine's face.
    EXPECT_EQ(label->font(), nullptr);
    EXPECT_EQ(label->getContentSize(), TextLabel::create("12", "", 32)->getContentSize());
}

TEST_F(LabelTest, MissingOrBrokenBitmapFontShowsTheTextInTheEnginesOwnFace) {
    ::testing::internal::CaptureStderr();
    auto none = BitmapFontLabel::create("12", "fonts/none.fnt");
    coretest::writeText(asset("fonts/bad.fnt"), "common lineHeight=oops base=1\n");
    auto bad = BitmapFontLabel::create("12", "fonts/bad.fnt");
    // This one parses, but its page picture is absent. That gives two reports, one for the picture
    // and one for the font that needs it.
    coretest::writeText(asset("fonts/nopage.fnt"),
                        "common lineHeight=30 base=24\npage id=0 file=\"gone.png\"\n");
    auto nopage = BitmapFontLabel::create("12", "fonts/nopage.fnt");
    // The glyph spans x 60 to 70 on a page 64 wide. The parser has no picture to measure, so this
    // shows only once the page is loaded.
    coretest::writeText(asset("fonts/outside.fnt"),
                        "common lineHeight=30 base=24\npage id=0 file=\"digits.png\"\n"
                        "char id=49 x=60 y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=12 page=0\n");
    auto outside = BitmapFontLabel::create("1", "fonts/outside.fnt");
    const std::string err = ::testing::internal::GetCapturedStderr();
    const Size twelve = TextLabel::create("12", "", 32)->getContentSize();
    // The label with the glyph outside its page is left out here; it is only asked to have some
    // width.
    for (auto* l : {none.get(), bad.get(), nopage.get()}) {
        ASSERT_TRUE(l);
        EXPECT_EQ(l->getContentSize(), twelve);
    }
    EXPECT_GT(outside->getContentSize().width, 0);
    EXPECT_NE(err.find("missing asset: fonts/none.fnt\n"), std::string::npos) << err;
    EXPECT_NE(err.find("missing asset: fonts/bad.fnt (line 1:"), std::string::npos) << err;
    EXPECT_NE(err.find("missing asset: fonts/gone.png\n"), std::string::npos) << err;
    EXPECT_NE(err.find("missing asset: fonts/nopage.fnt (page fonts/gone.png cannot be had)"), std::string::npos)
        << err;
    EXPECT_NE(err.find("char 49 lies outside"), std::string::npos) << err;
    // A new text is measured in the same face.
    none->setText("1");
    // The fallback has to last beyond creation: later text is measured the same way.
    EXPECT_EQ(none->getContentSize(), TextLabel::create("1", "", 32)->getContentSize());
    coretest::RecordingCanvas canvas;
    runScene()->addChild(none.get());
    scenes().drawFrame(canvas);
    EXPECT_EQ(canvas.batches.size(), 1u);
}

TEST(BitmapFontParser, RejectsBadInputWithItsLineNumber) {
    const std::string head = "common lineHeight=30 base=24\npage id=0 file=\"a.png\"\n";
    const std::string c = " x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=0\n";
    struct Case { std::string text; const char* line; const char* says; };
    const Case cases[] = {
        {"common lineHeight=x base=1\n", "line 1:", "lineHeight"},
        {"common base=1\n", "line 1:", "missing lineHeight"},
        {head + "char id=1" + c + "char id=1" + c, "line 4:", "already given on line 3"},
        {head + "char id=1 x=0 y=0 width=-4 height=4 xoffset=0 yoffset=0 xadvance=4 page=0\n", "line 3:", "width"},
        {head + "char id=1 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=1\n", "line 3:", "page 1"},
        {head + "char id=99999999999999999999" + c, "line 3:", "id"},
        {head + "char id=1 x=0 y=0 width=4\n", "line 3:", "missing height"},
        {head + "char id=\"1\"" + c, "line 3:", "id"},
        {head + "char id\n", "line 3:", "key=value"},
        {head + "char id=1 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=0 face=\"open\n",
         "line 3:", "unterminated"},
        {head + "glyph id=1\n", "line 3:", "unknown line 'glyph'"},
        {head + "page id=0 file=\"b.png\"\n", "line 3:", "declared twice"},
        {"common lineHeight=30 base=24\npage id=1 file=\"b.png\"\n", "line 2:", "page 0 is never declared"},
        {"common lineHeight=30 base=24\npage id=0 file=\"../x.png\"\n", "line 2:", "beside the font"},
        {"common lineHeight=30 base=24\npage id=0\n", "line 2:", "without a file"},
        {head + "common lineHeight=30 base=24\n", "line 3:", "second common"},
        {"page id=0 file=\"a.png\"\n\n", "line 2:", "no common line"},
        {"common lineHeight=30 base=24\n", "line 1:", "no page line"},
        {head + std::string("char id=1\0", 10) + c, "line 3:", "NUL"},
        {head + "=1\n", "line 3:", "tag"},
    };
    for (const auto& k : cases) {
        BitmapFont font;
        std::string error;
        EXPECT_FALSE(parseBitmapFont(k.text, font, error)) << k.text;
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind(k.line, 0), 0u) << error;
        EXPECT_NE(error.find(k.says), std::string::npos) << error;
        // A failed parse must leave nothing behind, even where the valid page line or a first char
        // had already been read.
        EXPECT_TRUE(font.chars.empty() && font.pages.empty());
    }
}

TEST(BitmapFontParser, ReadsAGoodFileAndSurvivesMutationsOfIt) {
    BitmapFont font;
    std::string error;
    ASSERT_TRUE(parseBitmapFont(kGoodFont, font, error)) << error;
    EXPECT_EQ(font.lineHeight, 30);
    EXPECT_EQ(font.base, 24);
    EXPECT_EQ(font.pages, (std::vector<std::string>{"digits.png"}));
    ASSERT_EQ(font.chars.size(), 3u);
    // The file lists 49, 50, 32, so the order here comes from the parser, not the file.
    EXPECT_EQ(font.chars[0].id, 32); // sorted
    const BitmapFontChar* two = font.find('2');
    ASSERT_TRUE(two);
    EXPECT_EQ(two->x, 10);
    EXPECT_EQ(two->yoffset, 4);
    EXPECT_EQ(two->xadvance, 14);
    // A character the font lacks gives null, which callers must check.
    EXPECT_EQ(font.find('3'), nullptr);

    // Byte flips, cuts and insertions: always a clean yes or a no with a line.
    seedRandom(7);
    // The fixed seed repeats the same 3000 texts on each run, so a failure can be reproduced.
    const std::string good = kGoodFont;
    // Made of characters the format gives meaning to, plus two bytes outside ASCII. The picks
    // below use sizeof less 1 to leave out the closing NUL.
    const char alphabet[] = "=\" \n\r-09azAZ,\x80\xff";
    for (int i = 0; i < 3000; ++i) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(randomBits() % 4);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            // The loop stops once the text is empty, as an erase can take its last characters and
            // a remainder by 0 is undefined. An erase reaching past the end is cut short by
            // std::string.
            const size_t at = randomBits() % text.size();
            switch (randomBits() % 3) {
            case 0: text[at] = alphabet[randomBits() % (sizeof alphabet - 1)]; break;
            case 1: text.erase(at, 1 + randomBits() % 8); break;
            default: text.insert(at, 1, alphabet[randomBits() % (sizeof alphabet - 1)]);
            }
        }
        BitmapFont f;
        std::string why;
        // A refused text must name a line. An accepted one must have each char's page inside the
        // page list, so that it can be used as an index; a negative page turns into a huge size_t
        // and fails as well.
        if (!parseBitmapFont(text, f, why)) EXPECT_EQ(why.rfind("line ", 0), 0u) << why;
        else for (const auto& ch : f.chars) EXPECT_LT(static_cast<size_t>(ch.page), f.pages.size());
    }
}

} // namespace

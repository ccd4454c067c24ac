// The SDL canvas draws what the engine hands it where a player expects it:
// y up, centred sprites, drawing order, opacity, rotation, flips, labels that
// change, progress pies, pressed buttons, and a letterboxed window.
#include <zlib.h>

#include <algorithm>
#include <cstdint>

#include "DesktopTestSupport.h"

namespace desktoptest {
namespace {

using engine::Vec2;

// Paints for the test pictures. The checks repeat the same figures as Rgb, mostly through near,
// which leaves room for rounding in the drawing.
constexpr SDL_Color kRed{230, 20, 20, 255};
constexpr SDL_Color kGreen{20, 210, 40, 255};
constexpr SDL_Color kYellow{240, 230, 30, 255};
// The colour of the layer that several tests lay behind their sprites; finding it exactly means
// that nothing was drawn over that point.
const Rgb kBlue{10, 20, 200};

// The scale is the smaller of the two ratios, and what is left over is split evenly. For 2000 x
// 640 the ratios are 1.76 and 1, so the scale is 1 and each side bar is (2000 - 1136) / 2 = 432
// wide. For 568 x 640 the scale is 0.5, the world is 320 high, and the bars are 160.
TEST(Letterbox, FitsTheWorldKeepingItsShape) {
    struct Case { int w, h; float scale, offsetX, offsetY; };
    const Case cases[] = {
        {1136, 640, 1.0f, 0, 0},      // the world's own size
        {2272, 1280, 2.0f, 0, 0},     // twice as large
        {1136, 1000, 1.0f, 0, 180},   // taller: bars above and below
        {2000, 640, 1.0f, 432, 0},    // wider: bars left and right
        {568, 640, 0.5f, 0, 160},     // smaller than the world
    };
    for (const Case& c : cases) {
        const auto box = engine::backends::Letterbox::fit({1136, 640}, c.w, c.h);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.offsetX, c.offsetX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.offsetY, c.offsetY) << c.w << "x" << c.h;
        // Corners map to the world's corners, y up.
        EXPECT_EQ(box.toWorld(c.offsetX, c.offsetY), Vec2(0, 640));
        // The opposite corner, bottom right in the window, is where the world's y is 0.
        const Vec2 far = box.toWorld(c.offsetX + 1136 * c.scale, c.offsetY + 640 * c.scale);
        EXPECT_NEAR(far.x, 1136, 1e-3);
        EXPECT_NEAR(far.y, 0, 1e-3);
        // There and back again must give the same point, so the two conversions have to agree on
        // scale, bars and the turned y axis.
        const Vec2 p = box.toPixels({300, 200});
        const Vec2 back = box.toWorld(p.x, p.y);
        EXPECT_NEAR(back.x, 300, 1e-3);
        EXPECT_NEAR(back.y, 200, 1e-3);
    }
    const auto bars = engine::backends::Letterbox::fit({1136, 640}, 1136, 1000);
    EXPECT_FALSE(bars.containsPixel(500, 100)); // in the top bar
    EXPECT_TRUE(bars.containsPixel(500, 500));
    // A window without area would give a scale of 0, and turning pixels into world points would
    // then divide by it; fit has to answer 1 instead.
    const auto empty = engine::backends::Letterbox::fit({1136, 640}, 0, 0); // minimised window
    EXPECT_FLOAT_EQ(empty.scale, 1.0f);
}

class SdlCanvasTest : public CanvasFixture {};

// The green sprite is added before the red one but has the higher order, so the overlap shows that
// the order number decides and not the order of adding. Here at() takes world points with y up,
// while pixel() takes window pixels with y down.
TEST_F(SdlCanvasTest, SpritesLandYUpInDrawingOrderWithOpacity) {
    engine::Scene* scene = runScene();
    scene->addChild(engine::ColorLayer::create({10, 20, 200, 255}).get(), -10);
    auto red = engine::Sprite::create(png("red.png", 40, 20, kRed));
    auto green = engine::Sprite::create(png("green.png", 40, 20, kGreen));
    // Uses the file that the png call for the red sprite has just written.
    auto faint = engine::Sprite::create("red.png");
    ASSERT_TRUE(red && green && faint);
    red->setPosition(100, 100);
    green->setPosition(120, 100);       // overlaps red's right half, drawn over it
    faint->setPosition(600, 400);
    faint->setOpacity(128);
    scene->addChild(green.get(), 2);
    scene->addChild(red.get(), 1);
    scene->addChild(faint.get());
    draw();

    EXPECT_TRUE(near(at(85, 100), {230, 20, 20})) << at(85, 100);    // red alone
    // Red covers x 80 to 120 and green 100 to 140, so 110 lies in both.
    EXPECT_TRUE(near(at(110, 100), {20, 210, 40})) << at(110, 100);  // green over red
    EXPECT_EQ(pixel(85, 100), kBlue) << "drawn with y down";        // y up: nothing at screen y 100
    EXPECT_TRUE(near(pixel(85, 640 - 100), {230, 20, 20}));
    // Opacity 128 is about half, so the red channel is near (230 + 10) / 2 = 120.
    const Rgb mix = at(600, 400);                                    // half red over blue
    EXPECT_TRUE(near(mix, {120, 20, 105}, 12)) << mix;
    EXPECT_EQ(at(600, 420), kBlue); // 20 pt high: ends 10 pt above its centre
}

// Each point is chosen so that it would have another colour if the transform were ignored. The
// bar's own height reaches only y 305, so yellow at 325 needs the turn; the dot unscaled ends at x
// 705, so green at 718 needs the scale; the halves swap sides only through the flip.
TEST_F(SdlCanvasTest, RotationScaleAndFlipReachTheScreen) {
    engine::Scene* scene = runScene();
    scene->addChild(engine::ColorLayer::create({10, 20, 200, 255}).get(), -10);
    auto bar = engine::Sprite::create(png("bar.png", 60, 10, kYellow));
    bar->setPosition(300, 300);
    bar->setRotation(90);                // horizontal bar turned upright
    scene->addChild(bar.get());
    auto big = engine::Sprite::create(png("dot.png", 10, 10, kGreen));
    big->setPosition(700, 300);
    big->setScale(4);                    // 40 x 40 on screen
    scene->addChild(big.get());
    auto flipped = engine::Sprite::create(png("halves.png", 40, 20, kRed, kGreen)); // green left
    flipped->setPosition(900, 300);
    flipped->setFlippedX(true);          // green on the right now
    scene->addChild(flipped.get());
    draw();

    EXPECT_TRUE(near(at(300, 325), {240, 230, 30})) << at(300, 325);
    EXPECT_EQ(at(325, 300), kBlue);
    EXPECT_TRUE(near(at(718, 318), {20, 210, 40})) << at(718, 318);
    // Scaled by 4 the dot ends at x 720, so 724 must still be background.
    EXPECT_EQ(at(724, 300), kBlue);
    EXPECT_TRUE(near(at(910, 300), {20, 210, 40})) << at(910, 300);
    EXPECT_TRUE(near(at(890, 300), {230, 20, 20})) << at(890, 300);
}

// The counters describe the last frame drawn. Fifty sprites of two triangles each give 100, and
// sharing one picture lets them all go out in one batch.
TEST_F(SdlCanvasTest, EachPictureIsUploadedOnceAndSpritesOfOnePictureShareABatch) {
    engine::Scene* scene = runScene();
    png("shot.png", 8, 8, kRed);
    for (int i = 0; i < 50; ++i) {
        auto s = engine::Sprite::create("shot.png");
        // The centres run from 20 to 20 + 49 * 20 = 1000, the two points looked at below.
        s->setPosition(20.0f + i * 20, 50);
        scene->addChild(s.get());
    }
    draw();
    EXPECT_EQ(canvas->lastFrame().uploads, 1);
    EXPECT_EQ(canvas->lastFrame().batches, 1);
    EXPECT_EQ(canvas->lastFrame().triangles, 100);
    draw();
    EXPECT_EQ(canvas->lastFrame().uploads, 0) << "pictures stay uploaded between frames";
    EXPECT_TRUE(near(at(20, 50), {230, 20, 20}));
    EXPECT_TRUE(near(at(1000, 50), {230, 20, 20}));
}

TEST_F(SdlCanvasTest, ACutPictureIsReportedOnceAndDrawsAsACheckerboardOfItsSize) {
    engine::Scene* scene = runScene();
    // A real PNG header (so its size is known) with the pixel data cut off.
    const std::string whole = dir.file("cut.png");
    writePng(whole, 32, 32, kRed);
    std::string bytes = platformtest::readFile(whole);
    // The signature takes 8 bytes and the header chunk 25, so 40 bytes keep the size and lose
    // everything from the middle of the next chunk's type.
    platformtest::writeFile(whole, bytes.substr(0, 40));
    testing::internal::CaptureStderr();
    auto s = engine::Sprite::create("cut.png");
    s->setPosition(100, 100);
    scene->addChild(s.get());
    draw();
    draw();
    const std::string err = testing::internal::GetCapturedStderr();
    // The comparison is with the whole output, so a second line from the second draw would fail
    // it.
    EXPECT_EQ(err, "missing asset: cut.png (cut short (no IEND chunk))\n");
    EXPECT_EQ(s->getContentSize(), engine::Size(32, 32));
    // Squares of 8 pixels, magenta and dark grey; nothing outside the sprite.
    const Rgb a = at(88, 88), b = at(97, 88);
    const Rgb magenta{255, 0, 255}, grey{40, 40, 40};
    // The sprite covers 84 to 116, so 88 lies in the first square of the row and 97 in the second.
    // They must differ, but either colour may come first.
    EXPECT_TRUE((near(a, magenta) && near(b, grey)) || (near(a, grey) && near(b, magenta)));
    EXPECT_EQ(at(120, 100), Rgb{});
}

// Whole by its structure (every chunk's CRC matches), so the texture cache
// takes it; its pixel data is no deflate stream, so the window's decoder
// refuses it: the same checkerboard and the same one line as for a cut file.
TEST_F(SdlCanvasTest, AWholeButUndecodablePictureDrawsAsTheSameCheckerboard) {
    engine::Scene* scene = runScene();
    const std::string path = dir.file("garbled.png");
    writePng(path, 32, 32, kRed);
    std::string bytes = platformtest::readFile(path);
    // Walks the chunks after the 8-byte signature. Each is a length, a type, the data and a CRC,
    // so 12 bytes is the least that must remain for another one.
    for (size_t pos = 8; pos + 12 <= bytes.size();) {
        // Chunk lengths are stored high byte first. The cast to unsigned char stops bytes of 0x80
        // and above from spreading their sign over the others.
        const auto at32 = [&bytes](size_t i) {
            return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 24) |
                   (static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 16) |
                   (static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 2])) << 8) |
                   static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 3]));
        };
        const uint32_t length = at32(pos);
        if (bytes.compare(pos + 4, 4, "IDAT") == 0) {
            // A zlib stream names its method in the low half of the first byte, and 0xff names
            // none that exists, so decoding fails at the start.
            for (uint32_t i = 0; i < length; ++i) bytes[pos + 8 + i] = '\xff';
            // The CRC covers the type and the data but not the length, hence the start at pos + 4
            // and the 4 + length bytes. Without a fresh one the file would be damaged by its
            // structure too, and the test would no longer reach the decoder.
            const auto crc = static_cast<uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + pos + 4), 4 + length));
            for (int i = 0; i < 4; ++i) bytes[pos + 8 + length + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
        }
        // The header chunk holds 13 bytes, so the step from 8 leads to 33.
        pos += 12 + length;
    }
    platformtest::writeFile(path, bytes);
    testing::internal::CaptureStderr();
    auto s = engine::Sprite::create("garbled.png");
    s->setPosition(100, 100);
    scene->addChild(s.get());
    // Asked before the first draw, because the bad pixel data comes to light only when the picture
    // is decoded for the window.
    EXPECT_FALSE(s->getFrame()->texture()->isPlaceholder()) << "whole, as far as its structure goes";
    draw();
    draw();
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind from position 0 matches only at the very start, so nothing may be printed before this
    // line.
    EXPECT_EQ(err.rfind("missing asset: garbled.png (damaged (", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.find("cannot load picture"), std::string::npos) << err;
    EXPECT_EQ(s->getContentSize(), engine::Size(32, 32));
    const Rgb a = at(88, 88), b = at(97, 88);
    const Rgb magenta{255, 0, 255}, grey{40, 40, 40};
    EXPECT_TRUE((near(a, magenta) && near(b, grey)) || (near(a, grey) && near(b, magenta)));
    EXPECT_EQ(at(120, 100), Rgb{});
}

// An upload count of 0 after setting the same text again shows that the label compares the text,
// not just that it was set.
TEST_F(SdlCanvasTest, LabelsAreUploadedAgainOnlyWhenTheirTextChanges) {
    std::filesystem::create_directories(dir.file("fonts"));
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                               dir.file("fonts/label.ttf"));
    engine::Scene* scene = runScene();
    auto label = engine::TextLabel::create("0000", "fonts/label.ttf", 40);
    ASSERT_TRUE(label);
    label->setPosition(568, 320);
    scene->addChild(label.get());
    draw();
    EXPECT_EQ(canvas->lastFrame().uploads, 1);
    // Counts the bright pixels along the label's middle line, over its present width. Zeros and
    // ones cross that line in different amounts, so the count tells the two texts apart without
    // knowing the glyphs.
    const auto lit = [&] {
        int n = 0;
        const engine::Size size = label->getContentSize();
        for (float x = 568 - size.width / 2; x < 568 + size.width / 2; x += 1)
            if (at(x, 320).r > 128) ++n;
        return n;
    };
    const int zeros = lit();
    EXPECT_GT(zeros, 4) << "the text is drawn";
    label->setText("0000");
    draw();
    EXPECT_EQ(canvas->lastFrame().uploads, 0);
    label->setText("1111");
    draw();
    EXPECT_EQ(canvas->lastFrame().uploads, 1);
    EXPECT_NE(lit(), zeros) << "the new text is what is shown";
}

// No layer lies behind these, so an empty place reads as black. One point in each quarter of the
// pie shows both where the filling starts and which way it turns.
TEST_F(SdlCanvasTest, ProgressPieShowsItsShareAndButtonsTheirPressedLook) {
    engine::Scene* scene = runScene();
    auto pie = engine::ProgressOverlay::create(png("cd.png", 100, 100, kYellow));
    ASSERT_TRUE(pie);
    pie->setPosition(200, 300);
    pie->setPercentage(25); // twelve o'clock to three o'clock
    scene->addChild(pie.get());
    // Without a third picture the disabled button falls back on the normal one, which the last
    // check relies on.
    auto button = engine::MenuItem::createWithImages(png("up.png", 60, 60, kRed),
                                                     png("down.png", 60, 60, kGreen), nullptr);
    auto menu = engine::Menu::create();
    button->setPosition(600, 300);
    menu->addItem(button.get());
    scene->addChild(menu.get());
    draw();
    EXPECT_TRUE(near(at(225, 325), {240, 230, 30})) << "top right quarter filled";
    EXPECT_EQ(at(175, 325), Rgb{});
    EXPECT_EQ(at(175, 275), Rgb{});
    EXPECT_EQ(at(225, 275), Rgb{});
    EXPECT_TRUE(near(at(600, 300), {230, 20, 20}));

    // The touch is given in world points and is held over a draw, since the pressed look lasts
    // only until the Ended below.
    platform->scenes().dispatchTouch(engine::TouchPhase::Began, {600, 300});
    draw();
    EXPECT_TRUE(near(at(600, 300), {20, 210, 40})) << "pressed look while held";
    platform->scenes().dispatchTouch(engine::TouchPhase::Ended, {600, 300});
    button->setEnabled(false);
    draw();
    EXPECT_TRUE(near(at(600, 300), {230, 20, 20})) << "disabled look (the normal picture here)";
}

TEST_F(SdlCanvasTest, FilledRectanglesAndColourLayers) {
    engine::Scene* scene = runScene();
    auto layer = engine::ColorLayer::create({200, 200, 200, 255});
    scene->addChild(layer.get());
    auto rects = engine::DrawingNode::create();
    rects->setPosition(100, 100);
    rects->drawSolidRect({0, 0}, {50, 20}, {1, 0, 0, 1});
    // The corners are given in reverse, top right first, and must still fill x 140 to 160. The
    // first rectangle ends at 150, so 145 shows blue over red and 155 blue over the grey layer.
    rects->drawSolidRect({60, 20}, {40, 0}, {0, 0, 1, 0.5f}); // overlapping, half clear
    scene->addChild(rects.get());
    draw();
    EXPECT_TRUE(near(at(120, 110), {255, 0, 0})) << at(120, 110);
    EXPECT_TRUE(near(at(45, 110 + 0), {200, 200, 200}));
    EXPECT_TRUE(near(at(145, 110), {128, 0, 128}, 10)) << at(145, 110);   // blue half over red
    // Half of 200 is 100 for red and green, and blue is (200 + 255) / 2, about 228.
    EXPECT_TRUE(near(at(155, 110), {100, 100, 228}, 10)) << at(155, 110); // half over grey
}

class LetterboxedCanvasTest : public CanvasFixture {
protected:
    // A window 1000 high around a world of 640 leaves bars of 180 above and below.
    LetterboxedCanvasTest() : CanvasFixture(1136, 1000) {}
};

TEST_F(LetterboxedCanvasTest, TheWorldIsCentredAndNothingSpillsOntoTheBars) {
    engine::Scene* scene = runScene();
    scene->addChild(engine::ColorLayer::create({200, 200, 200, 255}).get());
    // Centred at y 320, it reaches from -180 to 820, which is exactly the height of the window, so
    // without clipping it would cover both bars.
    auto s = engine::Sprite::create(png("tall.png", 40, 1000, kRed)); // reaches far above the world
    s->setPosition(500, 320);
    scene->addChild(s.get());
    draw();
    EXPECT_FLOAT_EQ(canvas->letterbox().offsetY, 180);
    EXPECT_EQ(pixel(800, 100), Rgb{}) << "top bar stays black";
    EXPECT_EQ(pixel(800, 900), Rgb{}) << "bottom bar stays black";
    EXPECT_EQ(pixel(500, 100), Rgb{}) << "the sprite is clipped to the world";
    EXPECT_TRUE(near(pixel(800, 500), {200, 200, 200}));
    EXPECT_TRUE(near(pixel(500, 500), {230, 20, 20}));
}

// A texture and the canvas that uploaded it each have to cope with the other being gone; a wrong
// order would show as a crash here rather than as a failed check.
TEST_F(SdlCanvasTest, TexturesAndCanvasMayGoInEitherOrder) {
    engine::Scene* scene = runScene();
    auto s = engine::Sprite::create(png("a.png", 8, 8, kRed));
    scene->addChild(s.get());
    draw();
    // The canvas goes first; the texture then outlives its upload.
    canvas.reset();
    // The old canvas is released first because the assignment alone would build the new one while
    // the old still used the same renderer.
    canvas = std::make_unique<engine::sdl::SdlCanvas>(mRenderer);
    draw();
    EXPECT_EQ(canvas->lastFrame().uploads, 1) << "a new canvas uploads afresh";
    // Now the textures go first (platform torn down under a live canvas).
    platform.reset();
    canvas.reset();
}

} // namespace
} // namespace desktoptest

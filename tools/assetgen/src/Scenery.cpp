// The three battle backgrounds, the title lettering and the store frame.
// Backgrounds scroll as two copies side by side, so everything on them is
// periodic in x: ridges are sums of whole-period sines, and shapes that cross
// an edge are drawn again one width over.
#include <cmath>

#include "HeliShapes.h"
#include "Output.h"
#include "Text.h"

namespace assetgen {
namespace {

// Deliberate: wide enough to fill a 2.4:1 screen (a 21:9 phone) from one copy.
constexpr int kBgW = 1536, kBgH = 640;

// k counts whole periods across the background. It must stay an integer, or the ridge would have
// different heights at the two edges and show a step at the seam.
struct Wave { int k; double amp, phase; };

double ridge(double x, double base, const std::vector<Wave>& waves) {
    double y = base;
    for (const auto& w : waves) y += w.amp * std::sin(2 * M_PI * w.k * x / kBgW + w.phase);
    return y;
}

std::vector<Wave> waves(uint64_t seed, double amp, int kmin, int kmax) {
    Rng r(seed);
    std::vector<Wave> out;
    // Faster waves get smaller amplitudes, so the broad shapes dominate. With amp 55 the first
    // wave gets 22 to 55, while the eighth, divided by 3.45, gets about 6 to 16. The same seed
    // gives the same ridge.
    for (int k = kmin; k <= kmax; ++k) out.push_back({k, amp * r.range(0.4, 1.0) / (1 + 0.35 * (k - kmin)), r.range(0, 6.28)});
    return out;
}

// Fills the land below a ridge with a vertical gradient.
void land(cairo_t* cr, double base, const std::vector<Wave>& w, const Color& top, const Color& bottom,
          double flatten = -1e9) {
    cairo_move_to(cr, 0, kBgH);
    // y grows downwards, so the maximum cuts off whatever rises above flatten: a peak at 350 with
    // flatten 380 is drawn at 380. The default is so far up that it cuts nothing. The width is a
    // multiple of the step, so the line ends exactly on the right edge.
    for (int x = 0; x <= kBgW; x += 4) cairo_line_to(cr, x, std::max(ridge(x, base, w), flatten));
    cairo_line_to(cr, kBgW, kBgH);
    cairo_close_path(cr);
    // Finds the highest point of the land, so that the gradient starts at the crest and not at the
    // mean height.
    double lo = base;
    for (int x = 0; x <= kBgW; x += 8) lo = std::min(lo, std::max(ridge(x, base, w), flatten));
    fillVGrad(cr, lo, kBgH, top, bottom);
    cairo_new_path(cr);
}

void sky(cairo_t* cr, const std::vector<std::pair<double, Color>>& stops) {
    // Stops are fractions of the height: 0.55 lies at y = 352. The paint is opaque and covers the
    // whole canvas, so the sky has to come first.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kBgH);
    for (const auto& [t, c] : stops) cairo_pattern_add_color_stop_rgb(p, t, c.r, c.g, c.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Calls `f(dx)` for the copies of a shape at x that may show on the canvas.
template <class F> void wrapped(double x, double halfWidth, F f) {
    // halfWidth must cover the shape's whole reach, or a cut edge shows at the seam. A shape at
    // 1500 with halfWidth 100 reaches 1600, so it is drawn again with dx = -1536, centred at -36.
    f(0.0);
    if (x - halfWidth < 0) f(static_cast<double>(kBgW));
    if (x + halfWidth > kBgW) f(-static_cast<double>(kBgW));
}

void cloud(cairo_t* cr, double x, double y, double s, const Color& c) {
    wrapped(x, 80 * s, [&](double dx) {
        const double parts[][3] = {{-40, 6, 22}, {-14, -8, 28}, {16, -4, 24}, {40, 8, 18}, {0, 10, 24}};
        for (const auto& p : parts) {
            // Without a new sub-path cairo would join the circles with straight lines.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + dx + p[0] * s, y + p[1] * s, p[2] * s, 0, 2 * M_PI);
        }
        // The five circles are filled as one path, so a translucent cloud shows no darker patches
        // where they overlap.
        fillVGrad(cr, y - 36 * s, y + 34 * s, c, c.shade(-0.18));
        cairo_new_path(cr);
    });
}

void tree(cairo_t* cr, double x, double y, double s, const Color& c) {
    wrapped(x, 20 * s, [&](double dx) {
        cairo_rectangle(cr, x + dx - 1.5 * s, y - 6 * s, 3 * s, 8 * s);
        setColor(cr, rgb(0x4a3320));
        cairo_fill(cr);
        // Three tiers go from the narrow top to the wide bottom: tips at 30, 23 and 16 above y,
        // half-widths 9, 12 and 15, all times s. The widest stays within the 20 given to wrapped.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, x + dx, y - (30 - i * 7) * s);
            cairo_line_to(cr, x + dx - (9 + i * 3) * s, y - (14 - i * 6) * s);
            cairo_line_to(cr, x + dx + (9 + i * 3) * s, y - (14 - i * 6) * s);
            cairo_close_path(cr);
        }
        fillVGrad(cr, y - 30 * s, y, c.shade(0.15), c.shade(-0.3));
        cairo_new_path(cr);
    });
}

// Paints from back to front: sky, sun, clouds, then ever nearer land, each layer covering the foot
// of the one behind it.
void bg1(Picture& pic) {
    cairo_t* cr = pic.cr();
    sky(cr, {{0, rgb(0x2f7fd9)}, {0.55, rgb(0x8fcaf5)}, {0.8, rgb(0xd6f0ff)}, {1, rgb(0xd6f0ff)}});
    glow(cr, 980, 120, 160, rgb(0xfffbe0, 0.8));
    cairo_arc(cr, 980, 120, 38, 0, 2 * M_PI);
    setColor(cr, rgb(0xfffdf0));
    cairo_fill(cr);
    Rng r(11);
    for (int i = 0; i < 9; ++i) cloud(cr, r.range(0, kBgW), r.range(60, 260), r.range(0.6, 1.3), rgb(0xffffff, 0.92));
    land(cr, 400, waves(1, 55, 2, 9), rgb(0xa9c4e3), rgb(0x7f9fc6));
    land(cr, 470, waves(2, 35, 3, 11), rgb(0x7dc35c), rgb(0x4f9a3c));
    // Kept in a variable because the trees below need the very same ridge to stand on.
    auto near = waves(3, 22, 4, 13);
    land(cr, 548, near, rgb(0x4f9e3a), rgb(0x2f6f28));
    Rng t(12);
    for (int i = 0; i < 46; ++i) {
        const double x = t.range(0, kBgW);
        // The 6 points push the trunk's foot below the ridge line, so that trees on a slope don't
        // seem to float.
        tree(cr, x, ridge(x, 548, near) + 6, t.range(0.8, 1.4), rgb(0x2f7a2c));
    }
    land(cr, 612, waves(4, 6, 5, 10), rgb(0x8a6a3a), rgb(0x5a4020));
}

void bg3(Picture& pic) {
    cairo_t* cr = pic.cr();
    sky(cr, {{0, rgb(0x24164a)}, {0.35, rgb(0x8a2f6a)}, {0.6, rgb(0xff7a3a)}, {0.75, rgb(0xffc870)}, {1, rgb(0xffd890)}});
    glow(cr, 560, 420, 260, rgb(0xffd070, 0.7));
    cairo_arc(cr, 560, 420, 70, 0, 2 * M_PI);
    // The gradient spans exactly the sun's disc, 420 plus and minus 70.
    fillVGrad(cr, 350, 490, rgb(0xfff0b0), rgb(0xff8a30));
    cairo_new_path(cr);
    Rng r(21);
    for (int i = 0; i < 6; ++i) cloud(cr, r.range(0, kBgW), r.range(80, 230), r.range(0.8, 1.6), rgb(0xff9a7a, 0.55));
    // mesas: ridges cut flat at their tops
    land(cr, 440, waves(5, 70, 2, 7), rgb(0x9a4a3a), rgb(0x6a2a2a), 380);
    land(cr, 500, waves(6, 40, 3, 9), rgb(0xb85a34), rgb(0x803a24), 470);
    auto dunes = waves(7, 18, 3, 8);
    land(cr, 570, dunes, rgb(0xe09a50), rgb(0xb06a30));
    Rng c(22);
    for (int i = 0; i < 14; ++i) {
        const double x = c.range(0, kBgW), y = ridge(x, 570, dunes) + 4, s = c.range(0.8, 1.4);
        // Draws a thick stem and two thinner bent arms. The left arm reaches 11 and half a line
        // width of 2.25, times s, well within the 20 allowed for wrapping.
        wrapped(x, 20 * s, [&](double dx) {
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            setColor(cr, rgb(0x3c5a2a));
            cairo_set_line_width(cr, 7 * s);
            cairo_move_to(cr, x + dx, y);
            cairo_line_to(cr, x + dx, y - 40 * s);
            cairo_stroke(cr);
            cairo_set_line_width(cr, 4.5 * s);
            cairo_move_to(cr, x + dx - 11 * s, y - 30 * s);
            cairo_line_to(cr, x + dx - 11 * s, y - 18 * s);
            cairo_line_to(cr, x + dx, y - 15 * s);
            cairo_move_to(cr, x + dx + 10 * s, y - 36 * s);
            cairo_line_to(cr, x + dx + 10 * s, y - 24 * s);
            cairo_line_to(cr, x + dx, y - 22 * s);
            cairo_stroke(cr);
        });
    }
    land(cr, 618, waves(8, 5, 4, 9), rgb(0x9a5a2a), rgb(0x6a3a1a));
}

void bg4(Picture& pic) {
    cairo_t* cr = pic.cr();
    sky(cr, {{0, rgb(0x070b22)}, {0.55, rgb(0x1c2456)}, {0.85, rgb(0x4a3f7a)}, {1, rgb(0x5a4a80)}});
    Rng s(31);
    for (int i = 0; i < 220; ++i) {
        // The four draws are made in the order written. Adding or moving one changes the stars
        // that follow it, though not the skyline, which has its own generator.
        const double x = s.range(0, kBgW), y = s.range(0, 420), a = s.range(0.3, 1.0), rr = s.range(0.6, 1.7);
        cairo_arc(cr, x, y, rr, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 0.95, a);
        cairo_fill(cr);
    }
    glow(cr, 300, 140, 120, rgb(0xdfe8ff, 0.5));
    cairo_arc(cr, 300, 140, 40, 0, 2 * M_PI);
    setColor(cr, rgb(0xf2f4ff));
    cairo_fill(cr);
    // A second disc in a sky colour, moved up and to the right, dims most of the moon and leaves a
    // brighter crescent at the lower left.
    cairo_arc(cr, 318, 128, 36, 0, 2 * M_PI);
    setColor(cr, rgb(0x1c2456, 0.35));
    cairo_fill(cr);
    land(cr, 420, waves(9, 60, 2, 8), rgb(0x3a4680), rgb(0x252c5a));
    // city skyline: buildings laid side by side exactly across the width
    Rng b(32);
    std::vector<std::pair<double, double>> blocks; // (width, height)
    double total = 0;
    // Stops once the sum reaches 1476, and a last building of less than 80 keeps it under 1556.
    while (total < kBgW - 60) {
        const double w = b.range(34, 80);
        blocks.push_back({w, b.range(60, 190)});
        total += w;
    }
    // Stretches or shrinks the buildings by a few percent at most, between about 0.987 and 1.041,
    // so that the last wall ends on the right edge and meets the first one in the next copy.
    const double k = kBgW / total;
    double x = 0;
    for (const auto& [w0, h] : blocks) {
        const double w = w0 * k, top = 560 - h;
        // The extra half point overlaps the neighbour and hides the thin gap that smoothed edges
        // would leave. The wall goes down to the canvas bottom; the last land covers its foot.
        cairo_rectangle(cr, x, top, w + 0.5, kBgH - top);
        fillVGrad(cr, top, kBgH, rgb(0x1a1e3a), rgb(0x0e1024));
        cairo_new_path(cr);
        // Window places form a grid of 11 by 14 points, and somewhat under half of them are lit.
        // All building sizes were drawn before this, so a change to the grid alters the lights but
        // not the skyline.
        for (double wy = top + 10; wy < 550; wy += 14)
            for (double wx = x + 6; wx < x + w - 8; wx += 11)
                if (b.uniform() < 0.45) {
                    cairo_rectangle(cr, wx, wy, 5, 7);
                    setColor(cr, b.uniform() < 0.8 ? rgb(0xffd870, 0.85) : rgb(0x80d0ff, 0.8));
                    cairo_fill(cr);
                }
        x += w;
    }
    land(cr, 596, waves(10, 8, 3, 9), rgb(0x20243f), rgb(0x0c0e1c));
}

// Title lettering: an extruded, outlined word with a warm gradient.
void titleWord(Picture& pic, const std::string& word, double size, const Color& top, const Color& bottom) {
    cairo_t* cr = pic.cr();
    selectFace(cr, Face::Casual, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, word.c_str(), &e);
    // Text extents start at the ink and not at the pen position, so the bearings are taken off to
    // centre the visible letters. With a width of 560, ink 480 wide and a bearing of 10, the pen
    // starts at 30.
    const double ox = (pic.width() - e.width) / 2 - e.x_bearing;
    // Raised by 3% of the size, 4.5 points at 150, because the extrusion adds depth only below.
    const double oy = (pic.height() - e.height) / 2 - e.y_bearing - size * 0.03;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The farthest copy, 5.4 points right and 9 down, goes first, and the nearer ones close the
    // gaps up to the face.
    for (int d = 9; d >= 1; --d) { // extrusion
        cairo_new_path(cr);
        cairo_move_to(cr, ox + d * 0.6, oy + d);
        cairo_text_path(cr, word.c_str());
        setColor(cr, rgb(0x2a140a));
        cairo_set_line_width(cr, size * 0.09);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, ox, oy);
    cairo_text_path(cr, word.c_str());
    setColor(cr, rgb(0x2a140a));
    cairo_set_line_width(cr, size * 0.09);
    // The outline goes under the fill: the gradient then covers its inner half, so the letters
    // keep their full shape and only the outer half shows.
    cairo_stroke_preserve(cr);
    const double y0 = oy + e.y_bearing, y1 = y0 + e.height;
    fillVGrad(cr, y0, y1, top, bottom);
    // glossy upper half
    cairo_save(cr);
    // The clip uses up the letter path that fillVGrad kept, so the light rectangle shows only
    // inside the letters. The restore lifts the clip again.
    cairo_clip(cr);
    cairo_rectangle(cr, 0, y0, pic.width(), e.height * 0.45);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
}

void frameArt(Picture& pic) {
    cairo_t* cr = pic.cr();
    const double w = pic.width(), h = pic.height();
    roundRect(cr, 6, 6, w - 12, h - 12, 26);
    // Light inside: scenes put the preview and the panels under the frame.
    fillVGrad(cr, 6, h - 6, rgb(0x3a5a90, 0.16), rgb(0x1a2a50, 0.22));
    cairo_new_path(cr);
    roundRect(cr, 6, 6, w - 12, h - 12, 26);
    // fillVGrad can only fill, so the stroke takes the pattern itself and has to release it
    // afterwards.
    cairo_pattern_t* p = vgrad(0, h, rgb(0xd8e4f2), rgb(0x5a6e8a));
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    roundRect(cr, 14, 14, w - 28, h - 28, 20);
    cairo_set_source_rgba(cr, 0.6, 0.85, 1, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double x : {22.0, w - 22}) // corner bolts
        for (double y : {22.0, h - 22}) {
            cairo_arc(cr, x, y, 5, 0, 2 * M_PI);
            fillVGrad(cr, y - 5, y + 5, rgb(0xf0f4f8), rgb(0x6a7a90));
            cairo_new_path(cr);
        }
}

} // namespace

// The two JPEG backgrounds go through add, since picture saves PNG. Their jobs create, draw and
// save a picture of their own, and each repeats its file name in the save call; the two names must
// be changed together.
void addScenery(AssetList& list) {
    const Group S = Group::Screens;
    list.picture("bg1.png", S, kBgW, kBgH, bg1);
    list.add("bg3.jpg", S, [](const std::string& root) {
        Picture p(kBgW, kBgH);
        bg3(p);
        saveJpeg(p, root, "bg3.jpg", 88);
    });
    list.add("bg4.jpg", S, [](const std::string& root) {
        Picture p(kBgW, kBgH);
        bg4(p);
        saveJpeg(p, root, "bg4.jpg", 88);
    });
    list.picture("entry_icon1.png", S, 560, 170, [](Picture& p) {
        titleWord(p, "ROTOR", 150, rgb(0xfff27a), rgb(0xff6a1a));
    });
    list.picture("entry_icon2.png", S, 400, 170, [](Picture& p) {
        titleWord(p, "FALL", 150, rgb(0xffd0a0), rgb(0xd8202a));
    });
    list.picture("entry_icon3.png", S, 330, 84, [](Picture& p) {
        cairo_t* cr = p.cr();
        roundRect(cr, 4, 14, 322, 56, 28);
        fillVGrad(cr, 14, 70, rgb(0x2a4a8a), rgb(0x142448));
        strokeWith(cr, rgb(0xffd23a), 3);
        cairo_new_path(cr);
        TextStyle ts;
        ts.size = 30;
        ts.fill = rgb(0xffffff);
        ts.outline = rgb(0x0a1024);
        ts.outlineWidth = 2;
        // Placed 35 points to the right of the plate's middle at 165, which leaves the left end
        // for the helicopter.
        drawText(cr, "SKY STRIKE", ts, 200, 42);
        // The scale and the move apply to the helicopter only and are undone afterwards.
        cairo_save(cr);
        cairo_translate(cr, 10, 8);
        cairo_scale(cr, 0.74, 0.74);
        HeliLook look;
        look.family = Family::Gunship;
        look.body = rgb(0x3e9c3a);
        look.accent = rgb(0xffd23a);
        drawHeli(cr, look, 0, 3);
        cairo_restore(cr);
    });
    // The glass inside is translucent, so this has to be a format with alpha; JPEG has none.
    list.picture("frame.png", S, 960, 548, frameArt);
}

} // namespace assetgen

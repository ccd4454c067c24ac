// Mines, flying cars and the three creature-like machines.
#include <cmath>

#include "HeliParts.h"

namespace assetgen {
using namespace parts;

// Paints five machines onto a cairo context, in a space about 100 units wide, with the path and
// paint helpers from HeliParts. Each function works from back to front, so the order of its blocks
// decides what covers what, and the main rotor, where there is one, comes last. HeliLook supplies
// the colours and the variant, phase is the blade angle, and t is the place in the animation loop,
// used through sines or whole tooth steps so that the end meets the start. drawMine differs: it
// takes a frame number and a frame count and works out t itself.
void drawCar(cairo_t* cr, const HeliLook& k, double phase, double t) {
    // hover jets under the wheels arches, flickering frame to frame
    const double flame = 5 + 3 * std::fabs(std::sin(t * 2 * M_PI * 2 + 0.7));
    // flame swings between 5 and 8 and repeats four times per loop. The curve's lowest point is 49
    // + 0.75 * flame, a little above the gradient's end at 50 + flame, so the tip is nearly clear
    // and shows no hard edge.
    for (double x : {24.0, 76.0}) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 46, 0, 46 + flame + 4);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.75, 0.95, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0.2, 0.6, 1, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0.4, 1, 0);
        cairo_move_to(cr, x - 6, 46);
        cairo_curve_to(cr, x - 4, 50 + flame, x + 4, 50 + flame, x + 6, 46);
        cairo_close_path(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // body: a low coupe (variant 0) or a rounder city car (variant 1)
    if (k.variant == 0) {
        outline(cr, {{4, 42}, {6, 33}, {14, 30, 26, 30, 34, 29}, {42, 20, 50, 18, 62, 19},
                     {72, 20, 78, 26, 84, 30}, {92, 31, 98, 34, 98, 40}, {98, 44, 96, 46, 92, 46},
                     {8, 46}});
    } else {
        outline(cr, {{6, 44}, {4, 36, 6, 30, 14, 28}, {22, 16, 60, 14, 72, 22},
                     {78, 26, 82, 29, 88, 31}, {96, 33, 98, 38, 97, 43}, {96, 46, 94, 47, 90, 47},
                     {10, 47}});
    }
    paintBody(cr, k.body, 16, 47);
    // side stripe and skirt
    cairo_rectangle(cr, 8, 37, 86, 2.4);
    setColor(cr, k.accent);
    cairo_fill(cr);
    roundRect(cr, 10, 43, 80, 4, 2);
    paintBody(cr, k.body.shade(-0.5), 43, 47);
    // windows
    if (k.variant == 0) {
        outline(cr, {{38, 29}, {44, 22, 50, 21, 56, 21}, {56, 29}});
        paintGlass(cr, 21, 29);
        outline(cr, {{59, 21}, {68, 21, 74, 25, 79, 29}, {59, 29}});
        paintGlass(cr, 21, 29);
    } else {
        window(cr, 18, 22, 14, 8);
        window(cr, 35, 20, 15, 10);
        outline(cr, {{53, 20}, {62, 20, 70, 24, 76, 30}, {53, 30}});
        paintGlass(cr, 20, 30);
    }
    shine(cr, 16, 31, 86, 1.2, 0.4);
    // lights
    glow(cr, 96, 37, 6, rgb(0xfff3b0, 0.9));
    glow(cr, 6, 36, 4, rgb(0xff3030, 0.9));
    // hover pods in place of wheels
    for (double x : {24.0, 76.0}) {
        ellipse(cr, x, 46, 9, 3.2);
        paintBody(cr, kMetal, 43, 49);
        ellipse(cr, x, 47, 5, 1.3);
        cairo_set_source_rgba(cr, 0.7, 0.95, 1, 0.95);
        cairo_fill(cr);
    }
    mast(cr, 56, 10, 20);
    mainRotor(cr, 56.5, 10, 36, 2, phase);
}

void drawMine(cairo_t* cr, const HeliLook& k, int phase, int count) {
    // For a phase below count, t stays below 1, so the last frame does not repeat the first: with
    // 8 frames, phase 4 gives 0.5. A count of 0 yields a still mine at t = 0 instead of a division
    // by zero.
    const double t = count > 0 ? static_cast<double>(phase) / count : 0;
    const double pulse = 0.5 - 0.5 * std::cos(t * 2 * M_PI); // 0 → 1 → 0 over the loop
    const double cx = 50, cy = k.variant == 4 ? 56 : 50;
    const double r = 26 * (0.94 + 0.08 * pulse);
    // Variants 0 to 4 get 8, 10, 12, 8 and 10 spikes.
    const int spikes = 8 + 2 * (k.variant % 3);
    // Only variant 2 turns, by one spike gap per loop. With its 12 spikes that is 30 degrees,
    // after which it looks the same again, so the loop has no jump.
    const double turn = (k.variant == 2) ? t * 2 * M_PI / spikes : 0;
    glow(cr, cx, cy, r * 1.75, k.accent.withAlpha(0.25 + 0.35 * pulse));
    // spikes with a bright tip
    for (int i = 0; i < spikes; ++i) {
        const double a = turn + i * 2 * M_PI / spikes;
        const double ca = std::cos(a), sa = std::sin(a);
        const double len = r * (1.55 + 0.1 * pulse);
        // The foot of each spike lies at 0.8 r, inside the shell that is painted afterwards, so
        // the joint is hidden. The spikes therefore have to come first.
        outline(cr, {{cx + (r * 0.8) * std::cos(a - 0.22), cy + (r * 0.8) * std::sin(a - 0.22)},
                     {cx + len * ca, cy + len * sa},
                     {cx + (r * 0.8) * std::cos(a + 0.22), cy + (r * 0.8) * std::sin(a + 0.22)}});
        paintBody(cr, rgb(0x8c939e), cy - len, cy + len);
        dot(cr, cx + len * ca, cy + len * sa, 1.6, k.accent.shade(0.4));
    }
    // the shell: lit metal sphere
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    const Color hi = k.body.shade(0.6), lo = k.body.shade(-0.55);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, k.body.r, k.body.g, k.body.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    strokeWith(cr, outlineOf(k.body), lineWidth(cr) * 1.2);
    cairo_new_path(cr);
    // riveted belt
    cairo_save(cr);
    // Clips the belt and rivets to the sphere, since the plain rectangle would stick out past its
    // curve. The restore lifts the clip again before the core is drawn.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - r, cy - 3.5, 2 * r, 7);
    setColor(cr, k.body.shade(-0.35));
    cairo_fill(cr);
    rivets(cr, cx - r, cx + r, cy, 9, k.body.shade(0.5));
    cairo_restore(cr);
    // blinking core
    const double b = 0.35 + 0.65 * pulse;
    glow(cr, cx, cy, 13, k.accent.withAlpha(b));
    dot(cr, cx, cy, 5.5, k.accent.shade(0.2 + 0.5 * pulse));
    cairo_arc(cr, cx - 1.5, cy - 1.8, 1.8, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    if (k.variant == 4) {
        // a small lift rotor keeps this one afloat
        mast(cr, cx, 14, cy - r + 2);
        // Makes half a turn per loop: two equal blades look the same after 180 degrees, so the
        // last frame runs into the first.
        mainRotor(cr, cx, 14, 30, 2, 0.35 + t * M_PI);
    }
}

void drawSnake(cairo_t* cr, const HeliLook& k, double phase, double t) {
    // body: overlapping scales along a travelling wave, tail first
    const int segments = 22;
    // Counts down so that each scale overlaps the one behind it, from the tail at x = 8 to the
    // head at x = 80.
    for (int i = segments; i >= 0; --i) {
        const double u = static_cast<double>(i) / segments; // 0 head, 1 tail
        const double x = 80 - u * 72;
        // Subtracting t moves the wave towards the tail by one full wavelength per loop, so it
        // closes. The swing grows from 2.1 at the head to 7 at the tail; the small value in front
        // lets the head below stay at a fixed height.
        const double y = 44 + 7 * std::sin(u * 2.6 * M_PI - t * 2 * M_PI) * (0.3 + u * 0.7);
        const double r = 9.5 - u * 6.5;
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        const Color c = (i % 3 == 0) ? k.accent : k.body;
        paintBody(cr, c, y - r, y + r);
        cairo_arc(cr, x, y + r * 0.45, r * 0.5, 0, M_PI);
        setColor(cr, k.body.shade(0.55).withAlpha(0.7));
        cairo_fill(cr);
    }
    // rotor pylon rising from the back
    mast(cr, 50, 20, 40);
    roundRect(cr, 44, 33, 12, 6, 3);
    paintBody(cr, kMetal, 33, 39);
    // head
    const double hy = 42;
    outline(cr, {{74, hy - 4}, {80, hy - 14, 94, hy - 12, 98, hy - 3},
                 {99, hy + 2, 96, hy + 7, 88, hy + 8}, {80, hy + 9, 73, hy + 5, 74, hy - 4}});
    paintBody(cr, k.body, hy - 13, hy + 9);
    // jaw line, fang and a flicking tongue
    setColor(cr, outlineOf(k.body));
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, 84, hy + 3);
    cairo_line_to(cr, 98, hy + 1);
    cairo_stroke(cr);
    outline(cr, {{94, hy + 1.4}, {95, hy + 5.5}, {96.2, hy + 1.2}});
    cairo_set_source_rgb(cr, 1, 1, 0.95);
    cairo_fill(cr);
    const double tongue = 3 + 4 * std::fabs(std::sin(t * 2 * M_PI));
    cairo_set_source_rgb(cr, 0.85, 0.1, 0.2);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, 98, hy + 1);
    cairo_line_to(cr, 98 + tongue, hy + 1);
    cairo_line_to(cr, 99.5 + tongue, hy - 0.5);
    cairo_move_to(cr, 98 + tongue, hy + 1);
    cairo_line_to(cr, 99.5 + tongue, hy + 2.5);
    cairo_stroke(cr);
    glow(cr, 89, hy - 6, 5, rgb(0xffe040, 0.9));
    ellipse(cr, 89, hy - 6, 0.8, 2.2);
    setColor(cr, rgb(0x101010));
    cairo_fill(cr);
    mainRotor(cr, 50.5, 20, 42, 2, phase);
}

// bob shifts the body, head, porthole, saddle and main rotor by up to 0.8 units while the tail and
// feet stay put, so the machine seems to rock on its legs. A new part on the body needs bob as
// well, or it will slide against it.
void drawHema(cairo_t* cr, const HeliLook& k, double phase, double t) {
    const double bob = 0.8 * std::sin(t * 2 * M_PI);
    // tail and its little rotor
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, k.body.shade(-0.3));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 18, 42);
    cairo_curve_to(cr, 12, 40, 9, 36, 8, 32);
    cairo_stroke(cr);
    tailRotor(cr, 8, 30, 6, phase);
    // stubby legs
    for (double x : {30.0, 42.0, 60.0, 70.0}) {
        roundRect(cr, x - 3.5, 50, 7, 11 + bob * 0.3, 3);
        paintBody(cr, k.body.shade(-0.15), 50, 61);
        ellipse(cr, x, 61, 4.2, 1.6);
        setColor(cr, k.body.shade(-0.5));
        cairo_fill(cr);
    }
    // round body and belly
    ellipse(cr, 47, 42 + bob, 32, 16);
    paintBody(cr, k.body, 26, 58);
    ellipse(cr, 49, 50 + bob, 22, 6, 0, M_PI);
    setColor(cr, k.body.shade(0.35).withAlpha(0.8));
    cairo_fill(cr);
    // porthole window with the pilot
    cairo_arc(cr, 50, 38 + bob, 6, 0, 2 * M_PI);
    paintGlass(cr, 32, 44);
    strokeWith(cr, k.accent, 1.4);
    cairo_new_path(cr);
    // head with a broad snout
    const double hx = 80, hy = 36 + bob;
    // Ears come first so that the head covers their lower halves.
    for (double ex : {-5.0, 3.0}) {
        ellipse(cr, hx + ex, hy - 12, 2.6, 3.2);
        paintBody(cr, k.body.shade(-0.1), hy - 16, hy - 9);
    }
    ellipse(cr, hx, hy, 14, 12);
    paintBody(cr, k.body, hy - 12, hy + 12);
    ellipse(cr, hx + 9, hy + 5, 10, 8);
    paintBody(cr, k.body.shade(0.15), hy - 3, hy + 13);
    // nostrils
    dot(cr, hx + 13, hy + 2, 1.3, k.body.shade(-0.6));
    // No colour is set here: this nostril and the mouth line below reuse the source that dot left
    // behind. Setting another colour in between would change both.
    cairo_arc(cr, hx + 16.5, hy + 3, 1.1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, hx + 3, hy + 9);
    cairo_curve_to(cr, hx + 8, hy + 11, hx + 14, hy + 11, hx + 18, hy + 8);
    cairo_stroke(cr);
    // eye
    cairo_arc(cr, hx + 1, hy - 4, 3, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, hx + 2, hy - 4, 1.5, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_fill(cr);
    // rotor on a saddle
    roundRect(cr, 40, 23 + bob, 16, 6, 3);
    paintBody(cr, k.accent, 23, 29);
    mast(cr, 48, 15 + bob, 24 + bob);
    mainRotor(cr, 48.5, 15 + bob, 44, 2, phase);
}

void drawRaza(cairo_t* cr, const HeliLook& k, double phase, double t) {
    // the saw turns a full tooth each loop, so it reads as spinning
    const double sawTurn = t * 2 * M_PI / 12 * 3;
    // The saw has 12 teeth, 30 degrees apart, and sawTurn reaches 90 degrees at t = 1. That is
    // three whole teeth, so the loop closes; a fraction of a tooth would jump. The hull painted
    // next covers part of its upper edge.
    starPath(cr, 86, 48, 12, 9.5, 12, sawTurn);
    paintBody(cr, rgb(0xc8ced6), 36, 60);
    dot(cr, 86, 48, 4, kDarkMetal);
    // faceted stealth hull
    outline(cr, {{6, 40}, {22, 30}, {62, 27}, {90, 38}, {78, 46}, {30, 50}});
    paintBody(cr, k.body, 27, 50);
    outline(cr, {{22, 30}, {40, 40}, {90, 38}, {62, 27}});
    setColor(cr, k.body.shade(0.25).withAlpha(0.6));
    cairo_fill(cr);
    // neon edges
    cairo_set_line_width(cr, 1.3);
    setColor(cr, k.accent);
    cairo_move_to(cr, 6, 40);
    cairo_line_to(cr, 40, 40);
    cairo_line_to(cr, 90, 38);
    cairo_move_to(cr, 30, 50);
    cairo_line_to(cr, 78, 46);
    cairo_stroke(cr);
    // tail blades
    outline(cr, {{10, 38}, {2, 24}, {16, 33}});
    paintBody(cr, k.body, 24, 38);
    // slit canopy
    outline(cr, {{58, 30}, {78, 34}, {70, 37}, {56, 35}});
    fillVGrad(cr, 30, 37, k.accent.shade(0.5), k.accent.shade(-0.5));
    // fillVGrad leaves the canopy on the path, so it is cleared before the next shape.
    cairo_new_path(cr);
    glow(cr, 12, 44, 5, k.accent.withAlpha(0.8));
    mast(cr, 44, 18, 29);
    mainRotor(cr, 44.5, 18, 42, 3, phase);
}

} // namespace assetgen

#include "HeliShapes.h"

#include <algorithm>
#include <cmath>

#include "HeliParts.h"

namespace assetgen {
namespace parts {

const Color kGlassTop = rgb(0xd8f6ff);
const Color kGlassBottom = rgb(0x1f5f99);

// Outline width: about 1.2 device pixels whatever the sprite size.
double lineWidth(cairo_t* cr) {
    double dx = 1.2, dy = 0;
    cairo_device_to_user_distance(cr, &dx, &dy);
    return std::hypot(dx, dy);
}

Color outlineOf(const Color& c) { return c.shade(-0.7); }

// Fills the current path with the body colour, lit from above, and outlines it.
void paintBody(cairo_t* cr, const Color& c, double y0, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    const Color hi = c.shade(0.45), mid = c, lo = c.shade(-0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.35, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    strokeWith(cr, outlineOf(c), lineWidth(cr));
    cairo_new_path(cr);
}

void paintGlass(cairo_t* cr, double y0, double y1) {
    fillVGrad(cr, y0, y1, kGlassTop, kGlassBottom);
    strokeWith(cr, rgb(0x10263a), lineWidth(cr));
    cairo_new_path(cr);
}

// A white streak along the top of a glass or body part.
void shine(cairo_t* cr, double x0, double y, double x1, double width, double alpha) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x0, y);
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, y - width * 0.6, x0 + (x1 - x0) * 0.7, y - width * 0.6, x1, y);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Main rotor seen from the side: a faint disc, the blades at this phase
// (foreshortened by their angle) and the hub.
void mainRotor(cairo_t* cr, double hx, double hy, double radius, int blades, double phase) {
    const double tilt = 0.11;
    radius = std::min(radius, std::min(hx - 1, 99 - hx)); // blade tips stay inside the picture
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_save(cr);
    cairo_scale(cr, radius, radius * tilt);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* disc = cairo_pattern_create_linear(-radius, 0, radius, 0);
    cairo_pattern_add_color_stop_rgba(disc, 0, 0.9, 0.95, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(disc, 0.5, 0.9, 0.95, 1, 0.28);
    cairo_pattern_add_color_stop_rgba(disc, 1, 0.9, 0.95, 1, 0.05);
    cairo_set_source(cr, disc);
    cairo_fill(cr);
    cairo_pattern_destroy(disc);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < blades; ++i) {
        const double a = phase + i * 2 * M_PI / blades;
        const double tx = radius * std::cos(a), ty = radius * tilt * std::sin(a);
        const double nearSide = std::sin(a) > 0 ? 1.0 : 0.55; // blades in front read darker
        cairo_set_source_rgba(cr, 0.12, 0.13, 0.16, 0.95 * nearSide);
        cairo_set_line_width(cr, 2.6);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, tx, ty);
        cairo_stroke(cr);
        // Painted tips make the motion easy to follow frame to frame.
        cairo_set_source_rgba(cr, 0.95, 0.85, 0.2, nearSide);
        cairo_move_to(cr, tx * 0.86, ty * 0.86);
        cairo_line_to(cr, tx, ty);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 0, 0, 2.6, 0, 2 * M_PI);
    setColor(cr, kDarkMetal);
    cairo_fill(cr);
    cairo_arc(cr, -0.6, -0.7, 1.0, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
    cairo_restore(cr);
}

void tailRotor(cairo_t* cr, double x, double y, double r, double phase) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.9, 0.95, 1, 0.3);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.1);
    cairo_set_source_rgba(cr, 0.15, 0.16, 0.2, 0.75);
    // a two-bladed tail rotor turns faster than the main one
    const double a = phase * 2;
    cairo_move_to(cr, x - r * 0.95 * std::cos(a), y - r * 0.95 * std::sin(a));
    cairo_line_to(cr, x + r * 0.95 * std::cos(a), y + r * 0.95 * std::sin(a));
    cairo_stroke(cr);
    cairo_arc(cr, x, y, 1.3, 0, 2 * M_PI);
    setColor(cr, kDarkMetal);
    cairo_fill(cr);
}

void mast(cairo_t* cr, double x, double top, double bottom) {
    cairo_rectangle(cr, x - 1.4, top, 2.8, bottom - top);
    paintBody(cr, kMetal, top, bottom);
}

void skids(cairo_t* cr, double x0, double x1, double bodyY, double groundY, double strutA, double strutB) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, kDarkMetal);
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, strutA, bodyY);
    cairo_line_to(cr, strutA - 2, groundY);
    cairo_move_to(cr, strutB, bodyY);
    cairo_line_to(cr, strutB + 2, groundY);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.4);
    cairo_move_to(cr, x0, groundY);
    cairo_line_to(cr, x1 - 4, groundY);
    cairo_curve_to(cr, x1 - 1, groundY, x1, groundY - 1, x1 + 1, groundY - 3.5);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, x0 + 1, groundY - 0.6);
    cairo_line_to(cr, x1 - 5, groundY - 0.6);
    cairo_stroke(cr);
}

void wheel(cairo_t* cr, double x, double y, double r) {
    setColor(cr, kDarkMetal);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, x, y - r - 4);
    cairo_line_to(cr, x, y);
    cairo_stroke(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColor(cr, rgb(0x1b1d22));
    cairo_fill(cr);
    cairo_arc(cr, x, y, r * 0.45, 0, 2 * M_PI);
    setColor(cr, rgb(0x9aa3ad));
    cairo_fill(cr);
}

void tailFin(cairo_t* cr, const Color& c, double x, double baseY, double topY, double w) {
    cairo_move_to(cr, x + w * 0.2, baseY);
    cairo_line_to(cr, x - w * 0.15, topY);
    cairo_line_to(cr, x + w * 0.45, topY);
    cairo_line_to(cr, x + w, baseY);
    cairo_close_path(cr);
    paintBody(cr, c, topY, baseY);
}

// A side window of the cabin.
void window(cairo_t* cr, double x, double y, double w, double h) {
    roundRect(cr, x, y, w, h, std::min(w, h) * 0.35);
    paintGlass(cr, y, y + h);
}

void rivets(cairo_t* cr, double x0, double x1, double y, int n, const Color& c) {
    setColor(cr, c);
    for (int i = 0; i < n; ++i) {
        cairo_arc(cr, x0 + (x1 - x0) * (i + 0.5) / n, y, 0.7, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void missile(cairo_t* cr, double x, double y, double len) {
    roundRect(cr, x, y - 1.3, len, 2.6, 1.3);
    paintBody(cr, rgb(0xd9dde3), y - 1.3, y + 1.3);
    cairo_move_to(cr, x + len, y - 1.3);
    cairo_line_to(cr, x + len + 2.5, y);
    cairo_line_to(cr, x + len, y + 1.3);
    cairo_close_path(cr);
    setColor(cr, rgb(0xd8342a));
    cairo_fill(cr);
}

} // namespace parts

namespace {
using namespace parts;

// ---- families -------------------------------------------------------------

void utility(cairo_t* cr, const HeliLook& k, double phase) {
    // tail boom and fin behind the cabin
    cairo_move_to(cr, 42, 45);
    cairo_line_to(cr, 9, 40);
    cairo_line_to(cr, 7, 46);
    cairo_line_to(cr, 42, 56);
    cairo_close_path(cr);
    paintBody(cr, k.body, 40, 56);
    cairo_rectangle(cr, 10, 41.5, 30, 2.2);
    setColor(cr, k.accent);
    cairo_fill(cr);
    tailFin(cr, k.body, 5, 44, 27, 10);
    tailRotor(cr, 8, 37, 7, phase);
    if (k.variant == 3) { // pontoon floats
        setColor(cr, kDarkMetal);
        cairo_set_line_width(cr, 1.8);
        cairo_move_to(cr, 52, 62);
        cairo_line_to(cr, 50, 68);
        cairo_move_to(cr, 76, 62);
        cairo_line_to(cr, 78, 68);
        cairo_stroke(cr);
        cairo_move_to(cr, 38, 68);
        cairo_line_to(cr, 84, 68);
        cairo_curve_to(cr, 92, 68, 93, 72, 86, 73.5);
        cairo_line_to(cr, 42, 73.5);
        cairo_curve_to(cr, 38, 73.5, 36, 70, 38, 68);
        cairo_close_path(cr);
        paintBody(cr, k.accent, 68, 73.5);
    } else {
        skids(cr, 38, 90, 62, 71, 52, 76);
    }
    // cabin
    cairo_move_to(cr, 36, 50);
    cairo_curve_to(cr, 36, 38, 60, 34, 76, 37);
    cairo_curve_to(cr, 90, 40, 97, 50, 95, 56);
    cairo_curve_to(cr, 93, 63, 80, 66, 66, 66);
    cairo_curve_to(cr, 48, 66, 36, 62, 36, 50);
    cairo_close_path(cr);
    paintBody(cr, k.body, 35, 66);
    // engine cowling
    roundRect(cr, 47, 31, 26, 8, 3);
    paintBody(cr, k.body.shade(-0.15), 31, 39);
    cairo_rectangle(cr, 50, 33.5, 9, 1.2);
    cairo_rectangle(cr, 50, 35.5, 9, 1.2);
    setColor(cr, kDarkMetal);
    cairo_fill(cr);
    // stripe, door and cockpit
    cairo_move_to(cr, 37, 54);
    cairo_curve_to(cr, 55, 56, 75, 56, 94, 54);
    cairo_line_to(cr, 93.5, 57.5);
    cairo_curve_to(cr, 75, 60, 55, 60, 38, 58);
    cairo_close_path(cr);
    setColor(cr, k.accent);
    cairo_fill(cr);
    window(cr, 52, 42, 11, 8);
    cairo_move_to(cr, 74, 38.5);
    cairo_curve_to(cr, 86, 40, 94, 47, 94.5, 53);
    cairo_line_to(cr, 76, 53);
    cairo_curve_to(cr, 72, 49, 71.5, 43, 74, 38.5);
    cairo_close_path(cr);
    paintGlass(cr, 38, 53);
    shine(cr, 77, 42, 89, 1.6, 0.7);
    shine(cr, 44, 39, 70, 1.4, 0.35);
    if (k.variant == 1) { // armed: stub wing, gun pod and a chin gun
        roundRect(cr, 54, 57, 18, 2.6, 1.3);
        paintBody(cr, k.body.shade(-0.3), 57, 59.6);
        roundRect(cr, 56, 59.5, 13, 4.2, 2.1);
        paintBody(cr, kMetal, 59.5, 63.7);
        setColor(cr, kDarkMetal);
        cairo_set_line_width(cr, 1.3);
        cairo_move_to(cr, 86, 62);
        cairo_line_to(cr, 96, 63.5);
        cairo_stroke(cr);
    } else if (k.variant == 2) { // rescue: searchlight, winch and a checked door band
        cairo_arc(cr, 86, 64, 2.4, 0, 2 * M_PI);
        setColor(cr, kDarkMetal);
        cairo_fill(cr);
        glow(cr, 88, 65, 5, rgb(0xfff6c0, 0.9));
        roundRect(cr, 50, 37.5, 8, 3, 1);
        paintBody(cr, kMetal, 37.5, 40.5);
        for (int i = 0; i < 6; ++i) {
            cairo_rectangle(cr, 50 + i * 2, 50.5 + (i % 2) * 1.6, 2, 1.6);
        }
        setColor(cr, k.accent);
        cairo_fill(cr);
    }
    mast(cr, 56, 25, 32);
    mainRotor(cr, 56, 25, 47, 2, phase);
}

void gunship(cairo_t* cr, const HeliLook& k, double phase) {
    cairo_move_to(cr, 44, 41);
    cairo_line_to(cr, 8, 39);
    cairo_line_to(cr, 6, 44);
    cairo_line_to(cr, 44, 51);
    cairo_close_path(cr);
    paintBody(cr, k.body, 39, 51);
    tailFin(cr, k.body, 4, 41, 25, 9);
    roundRect(cr, 9, 43, 13, 2.4, 1.2);
    paintBody(cr, k.body.shade(-0.2), 43, 45.4);
    tailRotor(cr, 7, 33, 6.5, phase);
    wheel(cr, 46, 62, 2.4);
    wheel(cr, 80, 62, 2.6);
    // slim fuselage
    cairo_move_to(cr, 34, 45);
    cairo_curve_to(cr, 40, 37, 62, 35, 78, 38);
    cairo_curve_to(cr, 89, 41, 98, 46, 98, 50);
    cairo_curve_to(cr, 98, 54, 89, 57, 76, 58);
    cairo_line_to(cr, 44, 58);
    cairo_curve_to(cr, 36, 57, 32, 51, 34, 45);
    cairo_close_path(cr);
    paintBody(cr, k.body, 36, 58);
    // accent shark teeth along the nose
    cairo_move_to(cr, 84, 52);
    for (int i = 0; i < 4; ++i) {
        cairo_line_to(cr, 86 + i * 2.8, 55.5);
        cairo_line_to(cr, 87.4 + i * 2.8, 52);
    }
    cairo_close_path(cr);
    setColor(cr, k.accent);
    cairo_fill(cr);
    roundRect(cr, 46, 31, 22, 7, 3);
    paintBody(cr, k.body.shade(-0.2), 31, 38);
    cairo_arc(cr, 48, 34.5, 2.2, 0, 2 * M_PI);
    setColor(cr, rgb(0x141414));
    cairo_fill(cr);
    // tandem canopies
    for (int i = 0; i < 2; ++i) {
        const double x = 62 + i * 13, y = 36 + i * 2.5;
        cairo_move_to(cr, x, y + 8);
        cairo_curve_to(cr, x, y + 1, x + 4, y - 1, x + 8, y);
        cairo_curve_to(cr, x + 12, y + 1, x + 13, y + 5, x + 13, y + 8);
        cairo_close_path(cr);
        paintGlass(cr, y, y + 8);
        shine(cr, x + 2.5, y + 2.5, x + 9, 1.2, 0.7);
    }
    // stub wing with a rocket pod
    roundRect(cr, 49, 51, 20, 3, 1.5);
    paintBody(cr, k.body.shade(-0.25), 51, 54);
    roundRect(cr, 51, 54, 16, 5, 2.5);
    paintBody(cr, kMetal, 54, 59);
    setColor(cr, k.accent);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 67, 55.2 + i * 1.5, 0.7, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    if (k.variant == 1) { // sensor ball under the nose and camouflage blotches
        cairo_save(cr);
        cairo_move_to(cr, 34, 45);
        cairo_curve_to(cr, 40, 37, 62, 35, 78, 38);
        cairo_curve_to(cr, 89, 41, 98, 46, 98, 50);
        cairo_curve_to(cr, 98, 54, 89, 57, 76, 58);
        cairo_line_to(cr, 44, 58);
        cairo_curve_to(cr, 36, 57, 32, 51, 34, 45);
        cairo_close_path(cr);
        cairo_clip(cr);
        setColor(cr, k.body.shade(-0.35).withAlpha(0.7));
        const double blots[][3] = {{42, 48, 4}, {52, 54, 3.5}, {58, 44, 3}, {70, 52, 4}, {80, 45, 3}};
        for (const auto& b : blots) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, b[0], b[1], b[2], 0, 2 * M_PI);
        }
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_arc(cr, 95, 53.5, 2.6, 0, 2 * M_PI);
        paintBody(cr, kMetal, 51, 56);
        cairo_arc(cr, 96, 53.5, 1.1, 0, 2 * M_PI);
        setColor(cr, rgb(0xff4030));
        cairo_fill(cr);
    } else if (k.variant == 2) { // wingtip missiles
        missile(cr, 58, 50, 9);
    }
    // chin gun
    cairo_arc(cr, 88, 57.5, 2.5, 0, 2 * M_PI);
    setColor(cr, kDarkMetal);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, 88, 58);
    cairo_line_to(cr, 97, 60);
    cairo_stroke(cr);
    mast(cr, 55, 25, 31);
    mainRotor(cr, 55, 25, 46, 4, phase);
}

void scout(cairo_t* cr, const HeliLook& k, double phase) {
    // open truss tail boom
    cairo_set_line_width(cr, 1.2);
    setColor(cr, k.body.shade(-0.4));
    for (int i = 0; i < 2; ++i) {
        cairo_move_to(cr, 58, 44 + i * 6);
        cairo_line_to(cr, 10, 42 + i * 2);
    }
    for (int i = 0; i < 6; ++i) {
        const double x = 14 + i * 7.5;
        cairo_move_to(cr, x, 42.2 + (58 - x) * 0.0);
        cairo_line_to(cr, x + 7.5, 44 + 1.6 + (x - 10) * 0.09);
    }
    cairo_stroke(cr);
    tailFin(cr, k.accent, 6, 45, 33, 8);
    tailRotor(cr, 9, 40, 6, phase);
    skids(cr, 44, 92, 60, 70, 56, 80);
    // engine block under the mast, behind the bubble
    roundRect(cr, 46, 40, 18, 16, 4);
    paintBody(cr, k.body, 40, 56);
    cairo_rectangle(cr, 48, 43, 10, 1.2);
    cairo_rectangle(cr, 48, 46, 10, 1.2);
    setColor(cr, kDarkMetal);
    cairo_fill(cr);
    // big glass bubble
    cairo_arc(cr, 76, 48, 15, 0, 2 * M_PI);
    paintGlass(cr, 33, 63);
    cairo_move_to(cr, 61, 54);
    cairo_curve_to(cr, 70, 60, 84, 61, 91, 53);
    cairo_line_to(cr, 90, 58);
    cairo_curve_to(cr, 84, 64, 68, 64, 62, 58);
    cairo_close_path(cr);
    paintBody(cr, k.body, 53, 63);
    // pilot silhouette
    cairo_arc(cr, 75, 45, 3.2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.08, 0.1, 0.14, 0.7);
    cairo_fill(cr);
    roundRect(cr, 71.5, 48, 7, 6, 2);
    cairo_fill(cr);
    shine(cr, 68, 39, 84, 2.0, 0.75);
    mast(cr, 55, 27, 40);
    mainRotor(cr, 55, 27, 46, 2, phase);
}

void tandem(cairo_t* cr, const HeliLook& k, double phase) {
    // rear pylon
    cairo_move_to(cr, 12, 42);
    cairo_line_to(cr, 16, 24);
    cairo_line_to(cr, 30, 24);
    cairo_line_to(cr, 34, 42);
    cairo_close_path(cr);
    paintBody(cr, k.body.shade(-0.1), 24, 42);
    wheel(cr, 28, 63, 2.6);
    wheel(cr, 76, 63, 2.6);
    cairo_move_to(cr, 14, 40);
    cairo_curve_to(cr, 14, 32, 22, 33, 40, 33);
    cairo_line_to(cr, 80, 34);
    cairo_curve_to(cr, 92, 35, 97, 44, 96, 50);
    cairo_curve_to(cr, 95, 57, 88, 59, 80, 59);
    cairo_line_to(cr, 24, 59);
    cairo_curve_to(cr, 16, 59, 12, 52, 14, 40);
    cairo_close_path(cr);
    paintBody(cr, k.body, 33, 59);
    cairo_rectangle(cr, 15, 49, 80, 3);
    setColor(cr, k.accent);
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) window(cr, 26 + i * 8.5, 39, 5.5, 5.5);
    cairo_move_to(cr, 84, 36);
    cairo_curve_to(cr, 91, 37, 95, 42, 95.5, 47);
    cairo_line_to(cr, 84, 47);
    cairo_close_path(cr);
    paintGlass(cr, 36, 47);
    // front pylon
    roundRect(cr, 74, 28, 12, 7, 3);
    paintBody(cr, k.body.shade(-0.1), 28, 35);
    mast(cr, 23, 19, 25);
    mast(cr, 80, 22, 29);
    mainRotor(cr, 23, 19, 26, 3, phase);
    mainRotor(cr, 80, 22, 26, 3, -phase + 0.6);
}

void civil(cairo_t* cr, const HeliLook& k, double phase) {
    cairo_move_to(cr, 44, 44);
    cairo_line_to(cr, 14, 41);
    cairo_line_to(cr, 13, 48);
    cairo_line_to(cr, 44, 56);
    cairo_close_path(cr);
    paintBody(cr, k.body, 41, 56);
    // fenestron: a ducted tail rotor inside the fin
    cairo_move_to(cr, 18, 50);
    cairo_curve_to(cr, 8, 50, 4, 44, 4, 38);
    cairo_line_to(cr, 7, 27);
    cairo_line_to(cr, 14, 27);
    cairo_curve_to(cr, 20, 36, 22, 44, 18, 50);
    cairo_close_path(cr);
    paintBody(cr, k.body, 27, 50);
    cairo_arc(cr, 12, 40, 5.2, 0, 2 * M_PI);
    setColor(cr, rgb(0x202328));
    cairo_fill(cr);
    tailRotor(cr, 12, 40, 4.6, phase);
    skids(cr, 40, 90, 62, 70, 54, 76);
    cairo_move_to(cr, 38, 50);
    cairo_curve_to(cr, 38, 39, 56, 35, 72, 36);
    cairo_curve_to(cr, 88, 37, 97, 47, 96, 54);
    cairo_curve_to(cr, 95, 61, 84, 64, 70, 64);
    cairo_line_to(cr, 48, 64);
    cairo_curve_to(cr, 41, 64, 38, 58, 38, 50);
    cairo_close_path(cr);
    paintBody(cr, k.body, 35, 64);
    cairo_move_to(cr, 39, 56);
    cairo_line_to(cr, 95, 56);
    cairo_line_to(cr, 94, 59);
    cairo_line_to(cr, 40, 59);
    cairo_close_path(cr);
    setColor(cr, k.accent);
    cairo_fill(cr);
    window(cr, 50, 41, 9, 8);
    window(cr, 61, 41, 8, 8);
    cairo_move_to(cr, 72, 37.5);
    cairo_curve_to(cr, 86, 38.5, 94, 46, 95, 52);
    cairo_line_to(cr, 74, 52);
    cairo_close_path(cr);
    paintGlass(cr, 37, 52);
    shine(cr, 75, 41, 88, 1.5, 0.7);
    roundRect(cr, 48, 30, 24, 7, 3.5);
    paintBody(cr, k.body.shade(0.1), 30, 37);
    mast(cr, 56, 24, 31);
    mainRotor(cr, 56, 24, 46, 3, phase);
}

void boss(cairo_t* cr, const HeliLook& k, double phase) {
    const Color armour = k.body.shade(-0.1);
    cairo_move_to(cr, 30, 40);
    cairo_line_to(cr, 6, 35);
    cairo_line_to(cr, 4, 43);
    cairo_line_to(cr, 30, 55);
    cairo_close_path(cr);
    paintBody(cr, armour, 35, 55);
    tailFin(cr, armour, 2, 40, 20, 12);
    roundRect(cr, 6, 44, 18, 3, 1.5);
    paintBody(cr, armour.shade(-0.2), 44, 47);
    tailRotor(cr, 7, 31, 8, phase);
    // heavy skids on short struts
    setColor(cr, kDarkMetal);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 40, 66);
    cairo_line_to(cr, 38, 73);
    cairo_move_to(cr, 80, 66);
    cairo_line_to(cr, 82, 73);
    cairo_stroke(cr);
    roundRect(cr, 30, 72, 62, 3.2, 1.6);
    paintBody(cr, kMetal, 72, 75.2);
    // armoured hull
    cairo_move_to(cr, 22, 42);
    cairo_curve_to(cr, 28, 30, 58, 27, 80, 31);
    cairo_curve_to(cr, 93, 34, 99, 43, 99, 51);
    cairo_curve_to(cr, 99, 61, 90, 67, 76, 68);
    cairo_line_to(cr, 36, 68);
    cairo_curve_to(cr, 26, 67, 20, 57, 22, 42);
    cairo_close_path(cr);
    paintBody(cr, armour, 28, 68);
    // plates, seams and rivets
    cairo_save(cr);
    cairo_move_to(cr, 22, 42);
    cairo_curve_to(cr, 28, 30, 58, 27, 80, 31);
    cairo_curve_to(cr, 93, 34, 99, 43, 99, 51);
    cairo_curve_to(cr, 99, 61, 90, 67, 76, 68);
    cairo_line_to(cr, 36, 68);
    cairo_curve_to(cr, 26, 67, 20, 57, 22, 42);
    cairo_close_path(cr);
    cairo_clip(cr);
    const Color seam = armour.shade(-0.55);
    setColor(cr, seam);
    cairo_set_line_width(cr, 0.9);
    for (double y : {45.0, 57.0}) {
        cairo_move_to(cr, 20, y);
        cairo_line_to(cr, 100, y);
    }
    for (double x : {38.0, 54.0, 70.0}) {
        cairo_move_to(cr, x, 28);
        cairo_line_to(cr, x + 2, 70);
    }
    cairo_stroke(cr);
    rivets(cr, 24, 96, 46.6, 16, armour.shade(0.5));
    rivets(cr, 24, 96, 58.6, 16, armour.shade(0.5));
    // warning stripes on the lower plate
    for (int i = 0; i < 9; ++i) {
        cairo_move_to(cr, 30 + i * 6, 68);
        cairo_line_to(cr, 33 + i * 6, 62);
        cairo_line_to(cr, 36 + i * 6, 62);
        cairo_line_to(cr, 33 + i * 6, 68);
        cairo_close_path(cr);
    }
    setColor(cr, k.accent.withAlpha(0.9));
    cairo_fill(cr);
    cairo_restore(cr);
    // squadron roundel on the flank
    cairo_arc(cr, 62, 51, 5.2, 0, 2 * M_PI);
    setColor(cr, k.accent);
    cairo_fill(cr);
    cairo_arc(cr, 62, 51, 3.9, 0, 2 * M_PI);
    setColor(cr, armour.shade(-0.5));
    cairo_fill(cr);
    starPath(cr, 62, 51.3, 3.3, 1.3, 5, -M_PI / 2);
    setColor(cr, k.accent.shade(0.3));
    cairo_fill(cr);
    // armoured cockpit slit
    cairo_move_to(cr, 78, 36);
    cairo_curve_to(cr, 88, 37, 95, 42, 97, 48);
    cairo_line_to(cr, 80, 48);
    cairo_close_path(cr);
    paintGlass(cr, 36, 48);
    setColor(cr, armour.shade(-0.4));
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, 86, 37.5);
    cairo_line_to(cr, 87, 48);
    cairo_stroke(cr);
    shine(cr, 80, 40, 92, 1.3, 0.6);
    // glowing sensor eye
    glow(cr, 92, 54, 6, rgb(0xff3020, 0.9));
    cairo_arc(cr, 92, 54, 2.2, 0, 2 * M_PI);
    setColor(cr, rgb(0xfff0c0));
    cairo_fill(cr);
    // twin engines with exhausts
    for (int i = 0; i < 2; ++i) {
        const double x = 36 + i * 22, y = 22 + i * 1.5;
        roundRect(cr, x, y, 20, 8, 4);
        paintBody(cr, kMetal, y, y + 8);
        for (int j = 0; j < 3; ++j) {
            cairo_rectangle(cr, x + 4 + j * 4, y + 2.2, 2.2, 3.6);
        }
        setColor(cr, kDarkMetal);
        cairo_fill(cr);
    }
    // stub wings with missile racks
    roundRect(cr, 42, 58, 30, 3.6, 1.8);
    paintBody(cr, armour.shade(-0.3), 58, 61.6);
    const int racks = 2 + k.variant % 2;
    for (int i = 0; i < racks; ++i) missile(cr, 46 + i * 8.5, 63.5 + (i % 2) * 0.6, 9);
    // twin nose cannon
    setColor(cr, kDarkMetal);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, 1.8);
    for (int i = 0; i < 2; ++i) {
        cairo_move_to(cr, 88, 61 + i * 2.6);
        cairo_line_to(cr, 100, 61 + i * 2.6);
    }
    cairo_stroke(cr);
    cairo_arc(cr, 88, 62.3, 3.4, 0, 2 * M_PI);
    setColor(cr, kMetal);
    cairo_fill(cr);
    if (k.heavy) {
        mast(cr, 30, 14, 26);
        mast(cr, 70, 14, 27);
        mainRotor(cr, 30, 14, 32, 4, phase);
        mainRotor(cr, 70, 14, 32, 4, -phase + 0.4);
    } else {
        mast(cr, 50, 14, 24);
        mainRotor(cr, 50, 14, 50, 5, phase);
    }
}

} // namespace

double boxHeight(Family f) {
    switch (f) {
    case Family::Boss: return 78;
    case Family::Mine: return 100;
    case Family::Car: return 58;
    case Family::Scout:
    case Family::Utility:
    case Family::Civil: return 74;
    case Family::Hema: return 66;
    default: return 68;
    }
}

void drawHeli(cairo_t* cr, const HeliLook& look, int phase, int count) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Successive frames turn the rotor by an even share of the angle after
    // which the blades look the same again, so the loop has no jump.
    const int blades = look.family == Family::Boss ? (look.heavy ? 4 : 5)
                       : look.family == Family::Gunship ? 4
                       : (look.family == Family::Tandem || look.family == Family::Civil) ? 3 : 2;
    const double period = 2 * M_PI / blades;
    const double t = count > 0 ? static_cast<double>(phase) / count : 0;
    const double rotor = 0.35 + t * period;
    switch (look.family) {
    case Family::Utility: utility(cr, look, rotor); break;
    case Family::Gunship: gunship(cr, look, rotor); break;
    case Family::Scout: scout(cr, look, rotor); break;
    case Family::Tandem: tandem(cr, look, rotor); break;
    case Family::Civil: civil(cr, look, rotor); break;
    case Family::Boss: boss(cr, look, rotor); break;
    case Family::Mine: drawMine(cr, look, phase, count); break;
    case Family::Car: drawCar(cr, look, 0.35 + t * M_PI, t); break;
    case Family::Snake: drawSnake(cr, look, rotor, t); break;
    case Family::Hema: drawHema(cr, look, rotor, t); break;
    case Family::Raza: drawRaza(cr, look, rotor, t); break;
    }
    cairo_restore(cr);
}

} // namespace assetgen

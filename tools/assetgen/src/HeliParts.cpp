// The parts every machine is assembled from: outlines, lit bodies, glass,
// rotors, landing gear and small fittings.
#include "HeliParts.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace parts {

// Builds and paints the small parts that the machines are made of, all through the state of one
// cairo context. outline and ellipse only add to the current path; paintBody and paintGlass then
// fill it, stroke its edge and clear it, so a shape must be built first and the next part starts
// empty. The heights passed to these painters are gradient ends in user units, with y pointing
// down. Several parts leave their colour, line width or cap set, and some callers draw on with it.
const Color kGlassTop = rgb(0xd8f6ff);
const Color kGlassBottom = rgb(0x1f5f99);

// The first step is a move, even if it is marked as a curve; later ones add a curve or a line from
// where the last ended. Closing the path lets a shape omit its final edge.
void outline(cairo_t* cr, std::initializer_list<Step> steps) {
    bool first = true;
    for (const Step& s : steps) {
        if (first) cairo_move_to(cr, s.v[0], s.v[1]);
        else if (s.curve) cairo_curve_to(cr, s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5]);
        else cairo_line_to(cr, s.v[0], s.v[1]);
        first = false;
    }
    cairo_close_path(cr);
}

// Restores the matrix before anything is stroked, so the pen keeps an even width; cairo has by
// then stored the points in place. The arc joins an open path with a line, so start from an empty
// one.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double a0, double a1) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, a0, a1);
    cairo_restore(cr);
}

void dot(cairo_t* cr, double x, double y, double r, const Color& c) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColor(cr, c);
    cairo_fill(cr);
}

// Outline width: about 1.2 device pixels whatever the sprite size.
double lineWidth(cairo_t* cr) {
    // Converts a pixel length into user units: at a scale of 2 it returns 0.6. hypot keeps the
    // length right when the context is rotated.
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
    // The limit assumes a picture 100 units wide with a margin of 1: hx = 60 and radius 44 give
    // 39. hx has to lie between 1 and 99, or the radius is no longer positive.
    radius = std::min(radius, std::min(hx - 1, 99 - hx)); // blade tips stay inside the picture
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_save(cr);
    cairo_scale(cr, radius, radius * tilt);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Returns to unscaled units before the fill, since the gradient below is laid out from -radius
    // to radius.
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
        // The tip moves on a flattened ellipse: with radius 40, a blade at 90 degrees ends 4.4
        // units below the hub, while one at 0 degrees reaches the full 40 sideways.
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
    dot(cr, 0, 0, 2.6, kDarkMetal);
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
    // Runs from side to side through the hub, so one line serves as both blades.
    cairo_move_to(cr, x - r * 0.95 * std::cos(a), y - r * 0.95 * std::sin(a));
    cairo_line_to(cr, x + r * 0.95 * std::cos(a), y + r * 0.95 * std::sin(a));
    cairo_stroke(cr);
    dot(cr, x, y, 1.3, kDarkMetal);
}

void mast(cairo_t* cr, double x, double top, double bottom) {
    cairo_rectangle(cr, x - 1.4, top, 2.8, bottom - top);
    paintBody(cr, kMetal, top, bottom);
}

void struts(cairo_t* cr, double a, double b, double bodyY, double groundY, double width) {
    setColor(cr, kDarkMetal);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, a, bodyY);
    cairo_line_to(cr, a - 2, groundY);
    cairo_move_to(cr, b, bodyY);
    cairo_line_to(cr, b + 2, groundY);
    cairo_stroke(cr);
}

void skids(cairo_t* cr, double x0, double x1, double bodyY, double groundY, double strutA, double strutB) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    struts(cr, strutA, strutB, bodyY, groundY, 2.0);
    // Relies on the dark metal colour that struts left set; only the width changes.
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
    dot(cr, x, y, r, rgb(0x1b1d22));
    dot(cr, x, y, r * 0.45, rgb(0x9aa3ad));
}

void tailFin(cairo_t* cr, const Color& c, double x, double baseY, double topY, double w) {
    outline(cr, {{x + w * 0.2, baseY}, {x - w * 0.15, topY}, {x + w * 0.45, topY}, {x + w, baseY}});
    paintBody(cr, c, topY, baseY);
}

// A side window of the cabin.
void window(cairo_t* cr, double x, double y, double w, double h) {
    // Taking 35 percent of the shorter side keeps the rounded corners from meeting in narrow
    // windows.
    roundRect(cr, x, y, w, h, std::min(w, h) * 0.35);
    paintGlass(cr, y, y + h);
}

void rivets(cairo_t* cr, double x0, double x1, double y, int n, const Color& c) {
    setColor(cr, c);
    for (int i = 0; i < n; ++i) {
        // The half step centres each rivet in its own n-th of the span, so the row keeps clear of
        // both ends.
        cairo_arc(cr, x0 + (x1 - x0) * (i + 0.5) / n, y, 0.7, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// len covers the body only; the red nose adds 2.5 units in front.
void missile(cairo_t* cr, double x, double y, double len) {
    roundRect(cr, x, y - 1.3, len, 2.6, 1.3);
    paintBody(cr, rgb(0xd9dde3), y - 1.3, y + 1.3);
    outline(cr, {{x + len, y - 1.3}, {x + len + 2.5, y}, {x + len, y + 1.3}});
    setColor(cr, rgb(0xd8342a));
    cairo_fill(cr);
}

} // namespace parts

} // namespace assetgen

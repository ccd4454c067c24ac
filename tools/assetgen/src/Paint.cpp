/*
 * Does the colour arithmetic, the repeatable random numbers and the cairo calls that the picture
 * code builds on. Path builders such as roundRect and starPath only append to the context's
 * current path; fillVGrad and strokeWith paint that path and keep it, so one shape can be filled
 * and then outlined. The caller must clear the path before the next shape. glow instead adds its
 * own circle and uses the path up, so it should start with an empty one.
 */
#include "Paint.h"

#include <cmath>

namespace assetgen {

// Alpha is left as it is. A channel of 0.5 becomes 0.675 at t = 0.35 and 0.35 at t = -0.3.
Color Color::shade(double t) const {
    if (t >= 0) return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
    const double k = 1 + t;
    return {r * k, g * k, b * k, a};
}

Color Color::mix(const Color& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Color rgb(int hex, double alpha) {
    return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, alpha};
}

// Zero would map to itself for good, so the state must not be zero.
uint64_t Rng::next() {
    mState ^= mState << 13;
    mState ^= mState >> 7;
    mState ^= mState << 17;
    return mState;
}

// Keeps the top 53 bits, as many as a double holds exactly, so the largest result is just below 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

uint64_t hashName(const std::string& s) {
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

Picture::Picture(int w, int h)
    : mW(w), mH(h), mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      mCr(cairo_create(mSurface)) {}

Picture::~Picture() {
    cairo_destroy(mCr);
    cairo_surface_destroy(mSurface);
}

void setColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

cairo_pattern_t* vgrad(double y0, double y1, const Color& top, const Color& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    return p;
}

void fillVGrad(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom) {
    cairo_pattern_t* p = vgrad(y0, y1, top, bottom);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void glow(cairo_t* cr, double x, double y, double radius, const Color& inner) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    // A straight fade would still have 60% of the alpha here; 45% gathers the light near the
    // centre.
    cairo_pattern_add_color_stop_rgba(p, 0.4, inner.r, inner.g, inner.b, inner.a * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, inner.r, inner.g, inner.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void starPath(cairo_t* cr, double x, double y, double r1, double r2, int points, double rot) {
    cairo_new_sub_path(cr);
    // Even steps are tips and odd ones notches; five points give ten corners, 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        const double a = rot + i * M_PI / points;
        const double r = (i % 2 == 0) ? r1 : r2;
        cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void strokeWith(cairo_t* cr, const Color& c, double width) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

} // namespace assetgen

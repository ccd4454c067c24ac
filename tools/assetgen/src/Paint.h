// Drawing helpers shared by every picture of the generator: colours, a seeded
// random source, cairo surfaces and the few shapes the art is made of.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace assetgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // t > 0 mixes towards white, t < 0 towards black.
    Color shade(double t) const;
    Color mix(const Color& o, double t) const;
};
Color rgb(int hex, double alpha = 1.0);

// Fixed-seed generator (xorshift): the art must come out the same every run.
class Rng {
public:
    explicit Rng(uint64_t seed) : mState(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t next();
    double uniform(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
private:
    uint64_t mState;
};
uint64_t hashName(const std::string& s);

// An ARGB image surface with its drawing context, released together.
class Picture {
public:
    Picture(int w, int h);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    cairo_t* cr() const { return mCr; }
    cairo_surface_t* surface() const { return mSurface; }
    int width() const { return mW; }
    int height() const { return mH; }
private:
    int mW, mH;
    cairo_surface_t* mSurface;
    cairo_t* mCr;
};

void setColor(cairo_t* cr, const Color& c);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Vertical gradient from `top` to `bottom` over [y0, y1].
cairo_pattern_t* vgrad(double y0, double y1, const Color& top, const Color& bottom);
// Fills the current path with a vertical gradient (path kept).
void fillVGrad(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom);
// Radial glow centred at (x, y): `inner` at the centre fading to transparent.
void glow(cairo_t* cr, double x, double y, double radius, const Color& inner);
// A star or spiky polygon: `points` tips between radii r1 (outer) and r2.
void starPath(cairo_t* cr, double x, double y, double r1, double r2, int points, double rot);
void strokeWith(cairo_t* cr, const Color& c, double width); // path kept

} // namespace assetgen

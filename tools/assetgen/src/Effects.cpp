// Explosions, the shield ring, missiles and the special-attack shots.
#include <cmath>

#include "Output.h"

namespace assetgen {
namespace {

// Draws the effect sprites with cairo and registers each under a file name. addEffects walks
// through the sets and gives the list one drawing function per picture, holding the values for
// that frame. The painters layer gradients and paths from back to front and keep nothing between
// frames: motion comes from the frame number, and scatter from a generator created afresh inside
// the painter. Shots are drawn pointing right, and facing mirrors those that must fly left. ease
// starts fast and slows towards 1, so 0.5 gives 0.75.
double ease(double t) { return 1 - (1 - t) * (1 - t); }

// A soft elliptical glow: radial gradient squeezed to rx by ry.
void ellipseGlow(cairo_t* cr, double x, double y, double rx, double ry, const Color& inner, const Color& outer) {
    // Works on a unit circle that translate and scale stretch into the ellipse, so the fill has to
    // come before the restore. Both radii must be non-zero, since a scale of 0 puts the cairo
    // context into an error state.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 0.45, outer.r, outer.g, outer.b, outer.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// A puff with a soft but visible edge (fire and smoke billows).
void billow(cairo_t* cr, double x, double y, double r, const Color& inner, const Color& edge) {
    // The small starting circle sits up and to the left, which makes the puff look lit from there.
    // Its offset of about 0.39 r plus its own 0.05 r stays inside the big circle, so the gradient
    // covers the whole disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.25, y - r * 0.3, r * 0.05, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 0.7, edge.r, edge.g, edge.b, edge.a);
    cairo_pattern_add_color_stop_rgba(p, 1, edge.r, edge.g, edge.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Crash explosion, frame i of 11: a white flash, a fireball that swells
// with flying debris, smoke billows that take over, then fade.
void crashFrame(Picture& pic, int i) {
    cairo_t* cr = pic.cr();
    const double c = pic.width() / 2.0, t = i / 10.0;
    // Seeded alike for every frame, so the ten puffs keep their angles and sizes and the cloud
    // swells instead of jumping about. The braces below fill a, d, r and k from left to right,
    // which fixes the order of the draws.
    Rng rng(77);
    struct Puff { double a, d, r, k; };
    std::vector<Puff> puffs;
    for (int n = 0; n < 10; ++n)
        puffs.push_back({n * 2 * M_PI / 10 + rng.range(-0.3, 0.3), rng.range(0.35, 0.7), rng.range(0.32, 0.48), rng.uniform()});
    const double grow = ease(std::min(1.0, t * 1.5));
    const double R = c * (0.26 + 0.5 * grow);
    // smoke: dark billows rising behind the fire, fading out at the end
    if (i >= 2) {
        // Rises, holds and falls: 0.3, 0.6 and 0.9 in frames 2 to 4, full in frames 5 and 6, about
        // 0.86 in frame 7 and 0.05 in frame 10. Dividing by 0.37 instead of 0.35 leaves a last
        // wisp in the final picture.
        const double fade = t < 0.65 ? std::min(1.0, (t - 0.1) * 3) : std::max(0.0, 1 - (t - 0.65) / 0.37);
        for (const auto& p : puffs) {
            const double x = c + std::cos(p.a) * p.d * R * 1.05, y = c + std::sin(p.a) * p.d * R - t * 6;
            const double r = p.r * R * (0.9 + 0.6 * t);
            const double g = 0.16 + 0.2 * p.k + 0.25 * t;
            billow(cr, x, y, r, Color{g + 0.08, g + 0.08, g + 0.1, 0.92 * fade}, Color{g, g, g, 0.75 * fade});
        }
    }
    // fire: hot lobes around a white-yellow core, cooling to red
    if (i < 9) {
        const double heat = std::max(0.0, 1 - t / 0.85);
        const Color core = Color{1, 1, 0.85, 1}.mix(rgb(0xffa21a), 1 - heat);
        const Color rim = rgb(0xff7a10).mix(rgb(0xb0200a), 1 - heat);
        // Half of R keeps the fire small under the first flash: its radius is 0.13 c in frame 0
        // and about 0.33 c in frame 1. Later the factor shrinks with t, which hands the picture
        // over to the smoke.
        const double fr = R * (i == 0 ? 0.5 : 0.85 - 0.35 * t);
        for (const auto& p : puffs) {
            const double x = c + std::cos(p.a + 0.3) * p.d * fr * 0.75, y = c + std::sin(p.a + 0.3) * p.d * fr * 0.75;
            billow(cr, x, y, fr * (0.45 + 0.15 * p.k), core.withAlpha(0.95), rim.withAlpha(0.9 * (0.4 + heat * 0.6)));
        }
        billow(cr, c, c, fr * 0.7, Color{1, 1, 0.95, heat}, core.withAlpha(0.9 * heat));
    }
    // flying debris
    if (i >= 1 && i <= 7) {
        // Has its own seed, so changing the puffs leaves the debris alone. Each piece draws the
        // same direction and speed factor in every frame, and only i moves it along.
        Rng d(9);
        for (int n = 0; n < 8; ++n) {
            const double a = d.range(0, 2 * M_PI), dist = c * (0.2 + 0.11 * i) * d.range(0.8, 1.15);
            const double x = c + std::cos(a) * dist, y = c + std::sin(a) * dist + i * i * 0.25;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a + i * 0.7);
            cairo_rectangle(cr, -2.5, -1.5, 5, 3);
            cairo_set_source_rgba(cr, 0.12, 0.1, 0.1, 1 - i / 9.0);
            cairo_fill(cr);
            cairo_restore(cr);
            glow(cr, x - std::cos(a) * 3, y - std::sin(a) * 3, 3, rgb(0xffb030, 0.8 * (1 - i / 8.0)));
        }
    }
    // the flash and its sparks
    if (i <= 2) {
        const double k = 1 - i / 3.0;
        ellipseGlow(cr, c, c, c * (0.45 + 0.2 * i), c * (0.45 + 0.2 * i), Color{1, 1, 1, k}, Color{1, 0.92, 0.6, 0.6 * k});
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Rng sparks(5);
        for (int n = 0; n < 12; ++n) {
            const double a = sparks.range(0, 2 * M_PI), d0 = c * (0.3 + 0.2 * i), d1 = d0 + c * 0.25;
            cairo_set_source_rgba(cr, 1, 0.9, 0.45, k);
            cairo_set_line_width(cr, 2.4);
            cairo_move_to(cr, c + std::cos(a) * d0, c + std::sin(a) * d0);
            cairo_line_to(cr, c + std::cos(a) * d1, c + std::sin(a) * d1);
            cairo_stroke(cr);
        }
    }
    if (i >= 1 && i <= 4) { // shock ring
        const double rr = c * (0.4 + 0.14 * i);
        cairo_arc(cr, c, c, rr, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.97, 0.85, 0.5 * (1 - i / 5.0));
        cairo_set_line_width(cr, 3.5 - i * 0.5);
        cairo_stroke(cr);
    }
}

// Plays a small hit in six frames, i from 0 to 5: a turning star in the first three, a swelling
// glow, and smoke from frame 2. Glow and smoke are scaled by 1 - t and 1 - k, which both reach 0
// at i = 5, so the last picture is fully clear.
void boomFrame(Picture& pic, int i) {
    cairo_t* cr = pic.cr();
    const double c = pic.width() / 2.0, t = i / 5.0;
    if (i < 3) {
        starPath(cr, c, c, c * (0.55 + 0.2 * i), c * 0.2, 8, i * 0.3);
        cairo_set_source_rgba(cr, 1, 0.9, 0.5, 1 - i * 0.25);
        cairo_fill(cr);
    }
    const double r = c * (0.3 + 0.6 * ease(t));
    ellipseGlow(cr, c, c, r, r, Color{1, 0.95, 0.7, 1 - t}, Color{1, 0.45, 0.1, 0.8 * (1 - t)});
    if (i >= 2) {
        const double k = (i - 2) / 3.0;
        for (int n = 0; n < 4; ++n) {
            const double a = n * M_PI / 2 + 0.6;
            ellipseGlow(cr, c + std::cos(a) * r * 0.5, c + std::sin(a) * r * 0.5 - k * 3, r * 0.45, r * 0.45,
                        Color{0.35, 0.35, 0.38, 0.7 * (1 - k)}, Color{0.3, 0.3, 0.3, 0.4 * (1 - k)});
        }
    }
}

// Draws one of eight frames of the bubble. The sine behind pulse has a period of eight frames, so
// its brightness loops without a jump; it peaks at i = 2 and is lowest at i = 6.
void shieldFrame(Picture& pic, int i) {
    cairo_t* cr = pic.cr();
    const double c = pic.width() / 2.0;
    const double ring = c * 5.0 / 6.0; // the visible inner five sixths hold the bubble
    const double pulse = 0.5 + 0.5 * std::sin(i * 2 * M_PI / 8);
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c);
    const double e = ring / c;
    // The stops lie at 0, 0.625, 0.8, 0.833, 0.875 and 1, and their close spacing near the end
    // makes the narrow bright rim. Past radius c a cairo gradient holds its last colour, here with
    // alpha 0, so painting the whole surface leaves the corners clear.
    cairo_pattern_add_color_stop_rgba(p, 0, 0.4, 0.85, 1, 0.06);
    cairo_pattern_add_color_stop_rgba(p, e * 0.75, 0.4, 0.85, 1, 0.14 + 0.06 * pulse);
    cairo_pattern_add_color_stop_rgba(p, e * 0.96, 0.75, 0.97, 1, 0.75 + 0.2 * pulse);
    cairo_pattern_add_color_stop_rgba(p, e, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(p, e * 1.05, 0.45, 0.85, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.7, 1, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // faint hexagon weave inside the bubble
    cairo_save(cr);
    cairo_arc(cr, c, c, ring * 0.97, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.7, 0.95, 1, 0.12 + 0.08 * pulse);
    const double hs = c / 5;
    for (int row = -6; row <= 6; ++row)
        for (int col = -6; col <= 6; ++col) {
            // Columns lie 1.5 sides apart and rows 1.732, the root of 3, with odd columns lowered
            // by half a row. For negative odd columns col % 2 is -1, which still counts as true,
            // so the left half shifts like the right.
            const double hx = c + col * hs * 1.5, hy = c + row * hs * 1.732 + (col % 2 ? hs * 0.866 : 0);
            for (int k = 0; k <= 6; ++k) {
                const double a = k * M_PI / 3;
                if (k == 0) cairo_move_to(cr, hx + hs * std::cos(a), hy + hs * std::sin(a));
                else cairo_line_to(cr, hx + hs * std::cos(a), hy + hs * std::sin(a));
            }
        }
    // One stroke for the whole grid covers an edge shared by two cells once; a stroke per cell
    // would paint these translucent lines twice.
    cairo_stroke(cr);
    cairo_restore(cr);
    // a bright glint sweeping around the rim
    const double a0 = -M_PI * 0.75 + i * M_PI / 10;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_arc(cr, c, c, ring * 0.9, a0, a0 + 0.7);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_arc(cr, c, c, ring * 0.9, a0 + M_PI, a0 + M_PI + 0.35);
    cairo_stroke(cr);
}

// A missile pointing right; `flame` 0..1 sizes the exhaust.
void missileSprite(Picture& pic, const Color& body, const Color& nose, double flame) {
    cairo_t* cr = pic.cr();
    const double w = pic.width(), h = pic.height(), cy = h / 2;
    const double tail = w * 0.22, len = w * 0.62;
    ellipseGlow(cr, tail - flame * tail * 0.4, cy, tail * (0.6 + flame * 0.5), h * 0.28, Color{1, 1, 0.8, 1},
                Color{1, 0.5, 0.1, 0.8});
    // fins
    cairo_move_to(cr, tail + 2, cy);
    cairo_line_to(cr, tail - 1, cy - h * 0.45);
    cairo_line_to(cr, tail + 7, cy - h * 0.1);
    cairo_line_to(cr, tail + 7, cy + h * 0.1);
    cairo_line_to(cr, tail - 1, cy + h * 0.45);
    cairo_close_path(cr);
    setColor(cr, body.shade(-0.4));
    cairo_fill(cr);
    roundRect(cr, tail, cy - h * 0.2, len, h * 0.4, h * 0.2);
    fillVGrad(cr, cy - h * 0.2, cy + h * 0.2, body.shade(0.5), body.shade(-0.35));
    strokeWith(cr, body.shade(-0.7), 0.8);
    cairo_new_path(cr);
    cairo_move_to(cr, tail + len - 1, cy - h * 0.2);
    cairo_curve_to(cr, tail + len + 5, cy - h * 0.2, w - 1, cy - 1, w - 1, cy);
    cairo_curve_to(cr, w - 1, cy + 1, tail + len + 5, cy + h * 0.2, tail + len - 1, cy + h * 0.2);
    cairo_close_path(cr);
    fillVGrad(cr, cy - h * 0.2, cy + h * 0.2, nose.shade(0.5), nose.shade(-0.3));
    // fillVGrad keeps the path, as the outline stroked after the body fill relies on. Without this
    // reset the band's fill would repaint the nose too.
    cairo_new_path(cr);
    cairo_rectangle(cr, tail + len * 0.55, cy - h * 0.2, 2, h * 0.4);
    setColor(cr, nose);
    cairo_fill(cr);
}

// A glowing shot pointing right: bright head, tapering trail.
void bolt(Picture& pic, const Color& core, const Color& outer, double flicker) {
    cairo_t* cr = pic.cr();
    const double w = pic.width(), h = pic.height(), cy = h / 2;
    // Puts the head half a height from the right edge, so its round glow just reaches the border:
    // 82 in a 100 by 36 picture. The glows follow the trail and hide its blunt front end.
    const double head = w - h * 0.5;
    cairo_move_to(cr, head, cy - h * 0.42);
    cairo_curve_to(cr, head - w * 0.3, cy - h * 0.3, w * 0.15, cy - h * (0.06 + 0.05 * flicker), 0, cy);
    cairo_curve_to(cr, w * 0.15, cy + h * (0.06 + 0.05 * flicker), head - w * 0.3, cy + h * 0.3, head, cy + h * 0.42);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, head, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, outer.r, outer.g, outer.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, 0.85);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ellipseGlow(cr, head, cy, h * 0.5, h * 0.5, core, outer.withAlpha(0.8));
    ellipseGlow(cr, head + h * 0.05, cy, h * (0.22 + 0.05 * flicker), h * 0.2, Color{1, 1, 1, 1}, core);
}

// Turns the star by one n-th of the gap between its points per frame. With 4 points and n = 4 that
// is 22.5 degrees; at i = 4 it has turned 90 degrees and looks as it would at 0, so the frames
// loop.
void spinner(Picture& pic, const Color& c, int i, int n, int points) {
    cairo_t* cr = pic.cr();
    const double m = pic.width() / 2.0;
    ellipseGlow(cr, m, m, m, m, c.withAlpha(0.6), c.withAlpha(0.25));
    starPath(cr, m, m, m * 0.85, m * 0.3, points, i * (2 * M_PI / points) / n);
    fillVGrad(cr, 0, 2 * m, c.shade(0.6), c.shade(-0.4));
    strokeWith(cr, c.shade(-0.7), 1);
    cairo_new_path(cr);
    cairo_arc(cr, m, m, m * 0.16, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void ringShot(Picture& pic, const Color& c, int i) {
    cairo_t* cr = pic.cr();
    const double m = pic.width() / 2.0, r = m * (0.6 + 0.08 * i);
    ellipseGlow(cr, m, m, m, m, c.withAlpha(0.2), c.withAlpha(0.35));
    cairo_arc(cr, m, m, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, 6);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.6);
    cairo_stroke(cr);
    ellipseGlow(cr, m, m, m * 0.3, m * 0.3, Color{1, 1, 1, 1}, c);
}

void lightning(Picture& pic, const Color& c, int i) {
    cairo_t* cr = pic.cr();
    const double w = pic.width(), h = pic.height();
    Rng rng(40 + i);
    ellipseGlow(cr, w * 0.55, h / 2, w * 0.5, h * 0.5, c.withAlpha(0.5), c.withAlpha(0.2));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        // Recreated in each pass so that the thin pale core follows the same zigzag as the wide
        // coloured stroke. The seed includes i, which gives each frame its own bolt.
        Rng r2(40 + i);
        cairo_move_to(cr, 2, h / 2);
        // The factor (k < 8) is 0 for the last point, so the bolt ends at mid-height, just as it
        // began.
        for (int k = 1; k <= 8; ++k) cairo_line_to(cr, k * (w - 4) / 8, h / 2 + r2.range(-h * 0.35, h * 0.35) * (k < 8));
        if (pass == 0) {
            setColor(cr, c);
            cairo_set_line_width(cr, 5);
        } else {
            cairo_set_source_rgb(cr, 1, 1, 0.95);
            cairo_set_line_width(cr, 2);
        }
        cairo_stroke(cr);
    }
    (void)rng;
}

void shard(Picture& pic, const Color& c, int i) {
    cairo_t* cr = pic.cr();
    const double w = pic.width(), h = pic.height(), cy = h / 2;
    ellipseGlow(cr, w * 0.45, cy, w * 0.5, h * 0.5, c.withAlpha(0.35 + 0.1 * i), c.withAlpha(0.15));
    cairo_move_to(cr, w - 1, cy);
    cairo_line_to(cr, w * 0.55, cy - h * 0.38);
    cairo_line_to(cr, w * 0.1, cy - h * 0.12);
    cairo_line_to(cr, w * 0.2, cy);
    cairo_line_to(cr, w * 0.1, cy + h * 0.12);
    cairo_line_to(cr, w * 0.55, cy + h * 0.38);
    cairo_close_path(cr);
    fillVGrad(cr, cy - h * 0.38, cy + h * 0.38, Color{1, 1, 1, 0.95}, c);
    strokeWith(cr, c.shade(-0.4), 1);
    cairo_new_path(cr);
    cairo_move_to(cr, w - 1, cy);
    cairo_line_to(cr, w * 0.2, cy);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// Draws a picture that points right, mirrored when the shot flies left.
std::function<void(Picture&)> facing(bool left, std::function<void(Picture&)> f) {
    // Copies both values, because the returned function outlives this call. Translating and then
    // scaling by -1 maps x to width - x, so a tip at 43 of 44 lands at 1. The flip stays on the
    // context, so anything drawn after f would be mirrored too.
    return [left, f](Picture& pic) {
        if (left) {
            cairo_translate(pic.cr(), pic.width(), 0);
            cairo_scale(pic.cr(), -1, 1);
        }
        f(pic);
    };
}

// Adds no padding: bullet_boom_0 with 3 gives bullet_boom_03.png, and man_die with 11 gives
// man_die11.png.
std::string num(const std::string& prefix, int n) { return prefix + std::to_string(n) + ".png"; }

} // namespace

// File names count from 1. The crash, boom and shield painters count from 0 and get i - 1, while
// the spinner, ring, lightning and shard painters take i itself. The lambdas capture their numbers
// by value, so they do not depend on the loop variable.
void addEffects(AssetList& list) {
    const Group E = Group::Effects;
    for (int i = 1; i <= 11; ++i)
        list.picture(num("man_die", i), E, 128, 128, [i](Picture& p) { crashFrame(p, i - 1); });
    for (int i = 1; i <= 6; ++i)
        list.picture(num("bullet_boom_0", i), E, 48, 48, [i](Picture& p) { boomFrame(p, i - 1); });
    for (int i = 1; i <= 8; ++i)
        list.picture(num("shield", i), E, 128, 128, [i](Picture& p) { shieldFrame(p, i - 1); });
    // player missiles fly right, the boss's fly left
    for (int i = 1; i <= 4; ++i) {
        // Gives an uneven flicker between 0.3 and 1: about 0.97, 0.66, 0.78 and 0.92 for the four
        // frames.
        const double f = 0.3 + 0.7 * std::fabs(std::sin(i * 1.3));
        list.picture(num("red_missle11", i), E, 44, 14, [f](Picture& p) {
            missileSprite(p, rgb(0xe0362c), rgb(0xf4f4f4), f);
        });
        list.picture(num("blue_missle", i), E, 44, 14, facing(true, [f](Picture& p) {
            missileSprite(p, rgb(0x2f7ae6), rgb(0xffd23a), f);
        }));
    }
    for (int i = 1; i <= 2; ++i) {
        list.picture(num("bullet_gray_", i), E, 14, 14, [i](Picture& p) {
            glow(p.cr(), 7, 7, 7, Color{0.8, 0.82, 0.86, 0.5});
            cairo_arc(p.cr(), 7, 7, 4.2 - 0.6 * (i - 1), 0, 2 * M_PI);
            fillVGrad(p.cr(), 3, 11, rgb(0xf0f2f5), rgb(0x5c6470));
        });
        list.picture(num("bullet_pink_", i), E, 14, 14, [i](Picture& p) {
            glow(p.cr(), 7, 7, 7, rgb(0xff5ab4, 0.8));
            glow(p.cr(), 7, 7, 3.5 + 0.7 * (i - 1), Color{1, 1, 1, 1});
        });
    }
    // player special attacks
    for (int i = 1; i <= 4; ++i) {
        const double f = (i % 2) ? 0.2 : 1.0;
        list.picture(num("bf2", i), E, 100, 36, [f](Picture& p) { bolt(p, rgb(0xffb0ff), rgb(0xb030ff), f); });
        list.picture(num("bbf9", i), E, 66, 28, [f](Picture& p) { bolt(p, rgb(0xb0f0ff), rgb(0x2a8cff), f); });
    }
    for (int i = 1; i <= 3; ++i) {
        const double f = i / 3.0;
        list.picture(num("bf3", i), E, 62, 24, [f](Picture& p) { bolt(p, rgb(0xfff0a0), rgb(0xff7a10), f); });
    }
    // the boss's seven looks, all flying left
    for (int i = 1; i <= 4; ++i) {
        const double f = (i % 2) ? 0.3 : 1.0;
        list.picture(num("bbf10", i), E, 58, 28, facing(true, [f](Picture& p) {
            bolt(p, rgb(0xe0ffa0), rgb(0x50d020), f);
        }));
        // Not mirrored, like the ring shots below, as these shapes have no front.
        list.picture(num("bbbf1", i), E, 40, 40, [i](Picture& p) { spinner(p, rgb(0xff4030), i, 4, 4); });
        list.picture(num("bbf5", i), E, 62, 32, facing(true, [f](Picture& p) {
            bolt(p, rgb(0xffe080), rgb(0xff4a10), f);
        }));
        list.picture(num("bbf11", i), E, 70, 22, facing(true, [f](Picture& p) {
            missileSprite(p, rgb(0x7a1a1a), rgb(0xffb020), f);
        }));
    }
    for (int i = 1; i <= 2; ++i)
        list.picture(num("bbbf3", i), E, 72, 26, facing(true, [i](Picture& p) { lightning(p, rgb(0xffe040), i); }));
    for (int i = 1; i <= 3; ++i) {
        list.picture(num("bbbf2", i), E, 44, 44, [i](Picture& p) { ringShot(p, rgb(0xb050ff), i); });
        list.picture(num("bbbf7", i), E, 64, 24, facing(true, [i](Picture& p) { shard(p, rgb(0x80e0ff), i); }));
    }
}

} // namespace assetgen

// The pickups: a crystal turning over eight frames in three colours, a
// missile crate and a heart, each in a glowing bubble.
#include <cmath>

#include "Output.h"
#include "Pickups.h"

namespace assetgen {

void drawCrystal(cairo_t* cr, double cx, double cy, double size, const Color& c, double turn) {
    // All parts scale with size. For the 34 point stone centred at 20, the tip is at 5.72, the
    // widest line at 16.6 and the lower tip at 35.3, within the 40 point picture.
    const double R = size * 0.36, top = cy - size * 0.42, girdle = cy - size * 0.1, bottom = cy + size * 0.45;
    glow(cr, cx, cy, size * 0.55, c.withAlpha(0.45));
    const int sides = 6;
    // Faces are drawn back to front; only the ones turned towards us show.
    for (int k = 0; k < sides; ++k) {
        // The stone is seen straight from the side: a corner at angle a lands at R·sin(a), and the
        // cosine of a face's middle angle tells whether it looks towards us. At a turn of 30
        // degrees three faces show, with middles at 60, 300 and 360 degrees.
        const double a0 = turn + k * 2 * M_PI / sides, a1 = a0 + 2 * M_PI / sides;
        const double mid = (a0 + a1) / 2;
        const double facing = std::cos(mid);
        if (facing <= 0) continue;
        const double x0 = cx + R * std::sin(a0), x1 = cx + R * std::sin(a1);
        // A face looking straight at us gets 0.5, which shades its upper facet by 0.10 and its
        // lower one by -0.25. Faces turned left have a negative sine and gain light; those turned
        // right gain none.
        const double light = 0.5 * facing + 0.5 * std::max(0.0, -std::sin(mid)); // lit from the left
        const Color up = c.shade(-0.35 + 0.9 * light), low = c.shade(-0.55 + 0.6 * light);
        // One facet of the crown (tip at the top) or the pavilion (tip below).
        const auto facet = [&](double tipY, const Color& fill, const Color& edge) {
            cairo_move_to(cr, cx, tipY);
            cairo_line_to(cr, x0, girdle);
            cairo_line_to(cr, x1, girdle);
            cairo_close_path(cr);
            setColor(cr, fill);
            cairo_fill_preserve(cr);
            strokeWith(cr, edge, 0.6);
            cairo_new_path(cr);
        };
        facet(top, up, c.shade(0.7).withAlpha(0.6));
        facet(bottom, low, c.shade(0.5).withAlpha(0.5));
    }
    // outline of the whole stone
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx - R, girdle);
    cairo_line_to(cr, cx, bottom);
    cairo_line_to(cr, cx + R, girdle);
    cairo_close_path(cr);
    // The outline uses the full R, not the current corners, so the silhouette holds still while
    // the facets turn inside it.
    strokeWith(cr, c.shade(-0.7), 1.0);
    cairo_new_path(cr);
}

void drawSparkle(cairo_t* cr, double x, double y, double r, double alpha) {
    starPath(cr, x, y, r, r * 0.18, 4, -M_PI / 2);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

void drawBubble(cairo_t* cr, double cx, double cy, double r, const Color& rim, double pulse) {
    // With r = 16 the glow grows from 16.8 to 18.72 points, still inside the 20 from centre to
    // edge of a pickup picture.
    glow(cr, cx, cy, r * (1.05 + 0.12 * pulse), rim.withAlpha(0.5));
    // The inner circle sits up and to the left, which moves the bright spot off centre and makes
    // the disc look round.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0.7, rim.r, rim.g, rim.b, 0.18);
    cairo_pattern_add_color_stop_rgba(p, 1, rim.r, rim.g, rim.b, 0.7);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    strokeWith(cr, rim.shade(0.5), 1.2);
    cairo_new_path(cr);
}

// Draw this after the bubble's contents, so that the gleam lies over them like glass. The arc runs
// from 198 to 261 degrees, which is the upper left because y grows downwards. The round line cap
// stays set on the context.
void bubbleShine(cairo_t* cr, double cx, double cy, double r) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_set_line_width(cr, r * 0.12);
    cairo_arc(cr, cx, cy, r * 0.72, M_PI * 1.1, M_PI * 1.45);
    cairo_stroke(cr);
}

void drawHeart(cairo_t* cr, double cx, double cy, double s) {
    // Starts at the lower tip, climbs the left lobe to the notch and comes back down its mirror
    // image.
    cairo_move_to(cr, cx, cy + s * 0.55);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.05, cx - s * 0.55, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.55, cy - s * 0.75, cx + s * 0.9, cy - s * 0.05, cx, cy + s * 0.55);
    cairo_close_path(cr);
    fillVGrad(cr, cy - s * 0.7, cy + s * 0.55, rgb(0xff8a8a), rgb(0xc01020));
    strokeWith(cr, rgb(0x5a0810), 1.0);
    cairo_new_path(cr);
    cairo_arc(cr, cx - s * 0.3, cy - s * 0.25, s * 0.12, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
}

void drawMissileIcon(cairo_t* cr, double cx, double cy, double len, double angle) {
    // The missile is drawn along the x axis, nose to the right, and spans len from fins to tip.
    // Saving and restoring keeps the move and the turn away from the caller. Fins, body and nose
    // go in this order because each covers part of the one before.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    const double h = len * 0.28;
    cairo_move_to(cr, -len * 0.42, 0);
    cairo_line_to(cr, -len * 0.5, -h * 1.1);
    cairo_line_to(cr, -len * 0.25, -h * 0.4);
    cairo_line_to(cr, -len * 0.25, h * 0.4);
    cairo_line_to(cr, -len * 0.5, h * 1.1);
    cairo_close_path(cr);
    setColor(cr, rgb(0x9a1a12));
    cairo_fill(cr);
    roundRect(cr, -len * 0.42, -h * 0.5, len * 0.7, h, h * 0.5);
    fillVGrad(cr, -h * 0.5, h * 0.5, rgb(0xff9a80), rgb(0xb0201a));
    strokeWith(cr, rgb(0x4a0a06), 0.8);
    cairo_new_path(cr);
    cairo_move_to(cr, len * 0.27, -h * 0.5);
    cairo_curve_to(cr, len * 0.42, -h * 0.5, len * 0.5, -h * 0.1, len * 0.5, 0);
    cairo_curve_to(cr, len * 0.5, h * 0.1, len * 0.42, h * 0.5, len * 0.27, h * 0.5);
    cairo_close_path(cr);
    fillVGrad(cr, -h * 0.5, h * 0.5, rgb(0xffffff), rgb(0x9aa3ad));
    cairo_new_path(cr);
    cairo_restore(cr);
}

void addPickups(AssetList& list) {
    const Group P = Group::Pickups;
    const int S = 40;
    const Color kinds[3] = {rgb(0xffc61a), rgb(0x2ed2ff), rgb(0xe24cff)};
    for (int k = 0; k < 3; ++k)
        for (int i = 1; i <= 8; ++i) {
            const Color c = kinds[k];
            // eight frames cover one sixth of a turn: the six-sided stone then
            // looks the same again, so the loop has no jump
            list.picture("gold_token" + std::to_string(k + 1) + std::to_string(i) + ".png", P, S, S,
                         [c, i](Picture& p) {
                             // Each frame turns the stone by 7.5 degrees; frame 8 stands at 52.5,
                             // and the next step, 60, looks like frame 1.
                             drawCrystal(p.cr(), 20, 20, 34, c, (i - 1) * (M_PI / 3) / 8);
                             if (i == 3) drawSparkle(p.cr(), 27, 12, 6, 0.95);
                             if (i == 4) drawSparkle(p.cr(), 27, 12, 4, 0.6);
                         });
        }
    for (int i = 1; i <= 8; ++i) {
        // Runs from 0 in frame 1 to 1 in frame 5 and back to 0.146 in frame 8, so the loop closes
        // smoothly.
        const double pulse = 0.5 - 0.5 * std::cos((i - 1) * 2 * M_PI / 8);
        list.picture("bullet_missle" + std::to_string(i) + ".png", P, S, S, [i, pulse](Picture& p) {
            drawBubble(p.cr(), 20, 20, 16, rgb(0xffa020), pulse);
            // Rocks around -0.5 radians, nose up to the right: -0.32 in frame 3 and -0.68 in frame
            // 7.
            drawMissileIcon(p.cr(), 20, 20, 24, -0.5 + 0.18 * std::sin((i - 1) * 2 * M_PI / 8));
            bubbleShine(p.cr(), 20, 20, 16);
        });
        list.picture("life_token" + std::to_string(i) + ".png", P, S, S, [pulse](Picture& p) {
            drawBubble(p.cr(), 20, 20, 16, rgb(0x50e070), pulse);
            drawHeart(p.cr(), 20, 21, 17 + 3 * pulse);
            bubbleShine(p.cr(), 20, 20, 16);
        });
    }
}

} // namespace assetgen

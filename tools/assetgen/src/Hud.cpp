// Battle buttons with their pressed looks, the cool-down overlay, the HUD
// icons, the new-best badge and the store's arrows.
#include <cmath>

#include "Output.h"
#include "Pickups.h"
#include "Text.h"

namespace assetgen {
namespace {

using Icon = std::function<void(cairo_t*, double cx, double cy, double r)>;

// A round glossy button; pressed looks are darker, flatter and sit lower.
void roundButton(Picture& pic, const Color& c, const Icon& icon, bool pressed) {
    cairo_t* cr = pic.cr();
    // Only the width is read, so the picture must be square. For a 124 button m is 62 and r is 59,
    // and the shadow, drawn 2 lower, ends at 62 + 2 + 59 = 123, just inside the edge.
    const double m = pic.width() / 2.0, r = m - 3;
    const double dy = pressed ? 2 : 0;
    cairo_arc(cr, m, m + 2, r, 0, 2 * M_PI); // drop shadow
    cairo_set_source_rgba(cr, 0, 0, 0, pressed ? 0.2 : 0.35);
    cairo_fill(cr);
    cairo_arc(cr, m, m + dy, r - 1, 0, 2 * M_PI);
    fillVGrad(cr, m - r, m + r, rgb(0xf2f5f8), rgb(0x5e6878));
    // The fill leaves its path in place (other callers stroke it afterwards), so it must be
    // dropped here or the next arc would be joined to the rim.
    cairo_new_path(cr);
    const Color base = pressed ? c.shade(-0.3) : c;
    // The inner circle sits up and to the left, which puts the highlight there. The outer circle
    // equals the face drawn below, so the darkest stop lands exactly on the face's edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(m - r * 0.3, m - r * 0.4 + dy, r * 0.1, m, m + dy, r * 0.86);
    const Color hi = base.shade(0.45), lo = base.shade(-0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_arc(cr, m, m + dy, r * 0.86, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The icon gets the face's radius and the shifted centre, so it sinks together with a pressed
    // button. It comes before the gloss, which then lies over it.
    icon(cr, m, m + dy, r * 0.86);
    if (!pressed) { // gloss
        // A unit circle under this scale becomes an ellipse. The restore has to come before the
        // fill so that the gradient's ends are in picture units: m - 0.38r plus or minus 0.36r
        // gives m - 0.74r and m - 0.02r, the two values passed below.
        cairo_save(cr);
        cairo_translate(cr, m, m - r * 0.38);
        cairo_scale(cr, r * 0.62, r * 0.36);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        fillVGrad(cr, m - r * 0.74, m - r * 0.02, Color{1, 1, 1, 0.5}, Color{1, 1, 1, 0.02});
        cairo_new_path(cr);
    } else { // inner shadow
        // The stroke is centred on the face's edge and reaches 0.06r to both sides, so the ring
        // darkens the inner part of the metal rim as well as the face.
        cairo_arc(cr, m, m + dy, r * 0.86, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_set_line_width(cr, r * 0.12);
        cairo_stroke(cr);
    }
}

// Paints whatever path the caller has built: white inside, then a soft dark outline. The fill must
// preserve the path for the stroke, which consumes it.
void whiteShape(cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void fireIcon(cairo_t* cr, double cx, double cy, double r) {
    // The glow goes down first, below and to the left of the centre, so that the missile is
    // painted over it.
    glow(cr, cx - r * 0.25, cy + r * 0.25, r * 0.5, rgb(0xffe070, 0.9));
    drawMissileIcon(cr, cx + r * 0.05, cy - r * 0.05, r * 1.3, -M_PI / 4);
}

void shieldIcon(cairo_t* cr, double cx, double cy, double r) {
    // s is half the shield's height. The outline runs clockwise from the top point to the bottom
    // tip and back up the left side; the left curves are the right ones mirrored about cx, so a
    // change to one needs the same change to its twin.
    const double s = r * 0.62;
    cairo_move_to(cr, cx, cy - s);
    cairo_curve_to(cr, cx + s * 0.5, cy - s * 0.7, cx + s * 0.8, cy - s * 0.75, cx + s * 0.85, cy - s * 0.7);
    cairo_curve_to(cr, cx + s * 0.9, cy + s * 0.2, cx + s * 0.4, cy + s * 0.7, cx, cy + s);
    cairo_curve_to(cr, cx - s * 0.4, cy + s * 0.7, cx - s * 0.9, cy + s * 0.2, cx - s * 0.85, cy - s * 0.7);
    cairo_curve_to(cr, cx - s * 0.8, cy - s * 0.75, cx - s * 0.5, cy - s * 0.7, cx, cy - s);
    cairo_close_path(cr);
    whiteShape(cr);
    cairo_new_path(cr);
    // Both bars of the cross go into one path and one stroke. Two strokes at 0.9 alpha would show
    // a darker square where they meet.
    cairo_move_to(cr, cx, cy - s * 0.7);
    cairo_line_to(cr, cx, cy + s * 0.7);
    cairo_move_to(cr, cx - s * 0.6, cy - s * 0.2);
    cairo_line_to(cr, cx + s * 0.6, cy - s * 0.2);
    cairo_set_source_rgba(cr, 0.2, 0.6, 0.9, 0.9);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

// Adds a dart centred on x, y that points right: the tip is at x + len / 2, the full height h is
// at the middle, and the blunt tail is 0.3h high. It starts from the current path, so callers must
// leave none behind.
void boltShape(cairo_t* cr, double x, double y, double len, double h) {
    cairo_move_to(cr, x + len / 2, y);
    cairo_line_to(cr, x, y - h / 2);
    cairo_line_to(cr, x - len / 2, y - h * 0.15);
    cairo_line_to(cr, x - len / 2, y + h * 0.15);
    cairo_line_to(cr, x, y + h / 2);
    cairo_close_path(cr);
    whiteShape(cr);
    cairo_new_path(cr);
}

void wallIcon(cairo_t* cr, double cx, double cy, double r) {
    // The rows are 0.42r apart and 0.3r high, which leaves a gap of 0.12r between them; a taller
    // bolt needs a wider step.
    for (int i = -1; i <= 1; ++i) boltShape(cr, cx, cy + i * r * 0.42, r * 0.95, r * 0.3);
}

void lanceIcon(cairo_t* cr, double cx, double cy, double r) {
    // The glow is shifted towards the tip and drawn before the bolt, so it shows around the front
    // half.
    glow(cr, cx + r * 0.2, cy, r * 0.55, rgb(0xffc0ff, 0.9));
    boltShape(cr, cx, cy, r * 1.4, r * 0.55);
}

void arrowIcon(cairo_t* cr, double cx, double cy, double r) {
    // The leading bolt's tip is at 0.22r + 0.4r = 0.62r and the tips of the two others are at
    // 0.22r, which gives the wedge.
    boltShape(cr, cx + r * 0.22, cy, r * 0.8, r * 0.32);
    boltShape(cr, cx - r * 0.18, cy - r * 0.42, r * 0.8, r * 0.32);
    boltShape(cr, cx - r * 0.18, cy + r * 0.42, r * 0.8, r * 0.32);
}

void lockIcon(cairo_t* cr, double cx, double cy, double r) {
    const double s = r * 0.5;
    // With y growing downwards, the angles from pi to 2 pi pass over the top, so this is the upper
    // half circle. Its ends rest on cy - 0.35s, the top edge of the body, which is drawn
    // afterwards and hides them.
    cairo_arc(cr, cx, cy - s * 0.35, s * 0.55, M_PI, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_set_line_width(cr, s * 0.22);
    cairo_stroke(cr);
    roundRect(cr, cx - s * 0.8, cy - s * 0.35, s * 1.6, s * 1.25, s * 0.2);
    fillVGrad(cr, cy - s * 0.35, cy + s * 0.9, rgb(0xffe27a), rgb(0xc08a10));
    strokeWith(cr, rgb(0x5a3a00), 1.4);
    cairo_new_path(cr);
    // The round hole and the slot overlap, and a single fill merges them into one keyhole.
    cairo_arc(cr, cx, cy + s * 0.15, s * 0.16, 0, 2 * M_PI);
    cairo_rectangle(cr, cx - s * 0.06, cy + s * 0.15, s * 0.12, s * 0.4);
    setColor(cr, rgb(0x3a2600));
    cairo_fill(cr);
}

void arrow(Picture& pic, bool right, bool selected) {
    cairo_t* cr = pic.cr();
    const double w = pic.width(), h = pic.height();
    cairo_save(cr);
    // The shape below points right. For the left one x becomes w - x, so on a 64 wide picture the
    // tip moves from 56.3 to 7.7; the shading runs vertically and is not affected.
    if (!right) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    if (selected) glow(cr, w * 0.5, h * 0.5, w * 0.6, rgb(0xffe070, 0.7));
    cairo_move_to(cr, w * 0.18, h * 0.1);
    cairo_line_to(cr, w * 0.88, h * 0.5);
    cairo_line_to(cr, w * 0.18, h * 0.9);
    cairo_line_to(cr, w * 0.34, h * 0.5);
    cairo_close_path(cr);
    if (selected) fillVGrad(cr, 0, h, rgb(0xfff6b0), rgb(0xffa010));
    else fillVGrad(cr, 0, h, rgb(0xffffff), rgb(0x8aa4c8));
    // The two back corners are sharp, about 32 degrees. Round joins hold the outline to 1.5 around
    // them, where a mitre would stick out by more than 5.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeWith(cr, rgb(0x1a2440), 3);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// A slim ribbon: it sits in the gap between the best and total values.
void newBest(Picture& pic) {
    cairo_t* cr = pic.cr();
    const double w = pic.width(), h = pic.height();
    // The ribbon begins at 0.6h, behind the star's centre at 0.55h, so the star painted next
    // covers its rounded left end.
    roundRect(cr, h * 0.6, 2, w - h * 0.6 - 1, h - 4, (h - 4) / 2);
    fillVGrad(cr, 2, h - 2, rgb(0xff5a4a), rgb(0xb01020));
    strokeWith(cr, rgb(0x4a0508), 1.2);
    cairo_new_path(cr);
    starPath(cr, h * 0.55, h / 2, h * 0.52, h * 0.3, 10, 0);
    fillVGrad(cr, 0, h, rgb(0xfff27a), rgb(0xff9a10));
    strokeWith(cr, rgb(0x6a3000), 1.0);
    cairo_new_path(cr);
    TextStyle ts;
    ts.size = 15;
    ts.outline = rgb(0x4a0508);
    ts.outlineWidth = 1.2;
    // The x is halfway between 1.1h, just past the star, and the right edge: for 118 x 22 that is
    // 24.2 + 93.8 / 2 = 71.1.
    drawText(cr, "NEW BEST!", ts, h * 1.1 + (w - h * 1.1) / 2, h / 2);
    drawSparkle(cr, h * 0.55, h / 2, h * 0.3, 0.9);
}

} // namespace

// Registers the pictures without drawing them; the functions given here run later, when the list's
// entries are made.
void addHud(AssetList& list) {
    const Group B = Group::Buttons;
    // The size serves as both width and height, as roundButton needs a square. One icon function
    // draws both the normal and the pressed picture.
    struct ButtonLook { const char* name; const char* pressed; int size; int hex; Icon icon; };
    const ButtonLook looks[] = {
        {"btn_fire.png", "btn_fire_press.png", 124, 0xe0362c, fireIcon},
        {"btn_shield.png", "btn_shield_press.png", 88, 0x1e9ae0, shieldIcon},
        {"btn_bigfire1.png", "btn_bigfire1_press.png", 88, 0xf08a1a, wallIcon},
        {"btn_bigfire2.png", "btn_bigfire2_press.png", 88, 0xa040e0, lanceIcon},
        {"btn_big_fire3.png", "btn_big_fire3_press.png", 88, 0x2a70e8, arrowIcon},
    };
    for (const auto& s : looks) {
        const Color c = rgb(s.hex);
        // The colour and the icon are copied into the lambdas because those outlive this function,
        // while the table and the loop variable do not.
        const Icon icon = s.icon;
        list.picture(s.name, B, s.size, s.size, [c, icon](Picture& p) { roundButton(p, c, icon, false); });
        list.picture(s.pressed, B, s.size, s.size, [c, icon](Picture& p) { roundButton(p, c, icon, true); });
    }
    list.picture("btn_lock.png", B, 88, 88, [](Picture& p) { roundButton(p, rgb(0x6a7280), lockIcon, false); });
    // Drawn as a radial sweep over a button: a dark disc of the button's size.
    list.picture("btn_shield_cd.png", B, 88, 88, [](Picture& p) {
        // 40 is the radius of the metal rim that roundButton draws at this size, 44 - 3 - 1, so
        // the disc covers rim and face. A new button size needs new numbers here.
        cairo_arc(p.cr(), 44, 44, 40, 0, 2 * M_PI);
        cairo_set_source_rgba(p.cr(), 0.02, 0.04, 0.1, 0.68);
        cairo_fill(p.cr());
    });
    list.picture("ic_gold.png", B, 40, 40, [](Picture& p) { drawCrystal(p.cr(), 20, 20, 36, rgb(0xffc61a), 0.25); });
    list.picture("ic_bullet.png", B, 40, 40, [](Picture& p) {
        drawMissileIcon(p.cr(), 20, 20, 34, -M_PI / 4);
    });
    list.picture("new_best_en.png", B, 118, 22, newBest);
    // The first flag chooses the direction, true for right, and the second the selected look.
    list.picture("last.png", B, 64, 110, [](Picture& p) { arrow(p, false, false); });
    list.picture("last_sel.png", B, 64, 110, [](Picture& p) { arrow(p, false, true); });
    list.picture("next.png", B, 64, 110, [](Picture& p) { arrow(p, true, false); });
    list.picture("next_sel.png", B, 64, 110, [](Picture& p) { arrow(p, true, true); });
}

} // namespace assetgen

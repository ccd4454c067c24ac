// The six helicopter families, and the frame loop that turns their rotors.
#include "HeliShapes.h"

#include <cmath>

#include "HeliParts.h"

namespace assetgen {
namespace {
using namespace parts;

// ---- families -------------------------------------------------------------

// The outlines a family paints and then clips its markings to.
void gunshipFuselage(cairo_t* cr) {
    // Only lays down the path and paints nothing, so gunship can trace it twice: once for
    // paintBody, which clears the path, and again as the clip for the blotches. Changing a point
    // here moves both together.
    outline(cr, {{34, 45}, {40, 37, 62, 35, 78, 38}, {89, 41, 98, 46, 98, 50}, {98, 54, 89, 57, 76, 58},
                 {44, 58}, {36, 57, 32, 51, 34, 45}});
}

// Kept apart from boss for the same reason: the hull is filled first and later retraced as a clip,
// and the seams, rivets and warning stripes stay inside whatever shape is given here.
void bossHull(cairo_t* cr) {
    outline(cr, {{22, 42}, {28, 30, 58, 27, 80, 31}, {93, 34, 99, 43, 99, 51}, {99, 61, 90, 67, 76, 68},
                 {36, 68}, {26, 67, 20, 57, 22, 42}});
}

// Parts are painted back to front, so a later part covers the joints of an earlier one: boom and
// gear, then cabin, cowling and glass, and the rotor last. Variants 1 to 3 each add or swap
// equipment; any other value gives the plain machine on skids.
void utility(cairo_t* cr, const HeliLook& k, double phase) {
    // tail boom and fin behind the cabin
    outline(cr, {{42, 45}, {9, 40}, {7, 46}, {42, 56}});
    // The two heights passed to paintBody are the top and bottom of the path just traced, here 40
    // and 56, so the shading spans the whole part. Move them along with the outline. The call also
    // empties the path, so the next rectangle starts afresh.
    paintBody(cr, k.body, 40, 56);
    cairo_rectangle(cr, 10, 41.5, 30, 2.2);
    setColor(cr, k.accent);
    cairo_fill(cr);
    tailFin(cr, k.body, 5, 44, 27, 10);
    tailRotor(cr, 8, 37, 7, phase);
    if (k.variant == 3) { // pontoon floats
        // The legs stop at 68, the top edge of the floats, while the skids of the other variants
        // reach down to 71.
        struts(cr, 52, 76, 62, 68, 1.8);
        outline(cr, {{38, 68}, {84, 68}, {92, 68, 93, 72, 86, 73.5}, {42, 73.5},
                     {38, 73.5, 36, 70, 38, 68}});
        paintBody(cr, k.accent, 68, 73.5);
    } else {
        skids(cr, 38, 90, 62, 71, 52, 76);
    }
    // cabin
    outline(cr, {{36, 50}, {36, 38, 60, 34, 76, 37}, {90, 40, 97, 50, 95, 56}, {93, 63, 80, 66, 66, 66},
                 {48, 66, 36, 62, 36, 50}});
    // The cabin starts at x = 36 and the boom ends at x = 42, so painting the cabin second hides
    // the open end of the boom under six units of body.
    paintBody(cr, k.body, 35, 66);
    // engine cowling
    roundRect(cr, 47, 31, 26, 8, 3);
    paintBody(cr, k.body.shade(-0.15), 31, 39);
    cairo_rectangle(cr, 50, 33.5, 9, 1.2);
    cairo_rectangle(cr, 50, 35.5, 9, 1.2);
    setColor(cr, kDarkMetal);
    cairo_fill(cr);
    // stripe, door and cockpit
    outline(cr, {{37, 54}, {55, 56, 75, 56, 94, 54}, {93.5, 57.5}, {75, 60, 55, 60, 38, 58}});
    setColor(cr, k.accent);
    cairo_fill(cr);
    window(cr, 52, 42, 11, 8);
    outline(cr, {{74, 38.5}, {86, 40, 94, 47, 94.5, 53}, {76, 53}, {72, 49, 71.5, 43, 74, 38.5}});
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
        dot(cr, 86, 64, 2.4, kDarkMetal);
        glow(cr, 88, 65, 5, rgb(0xfff6c0, 0.9));
        roundRect(cr, 50, 37.5, 8, 3, 1);
        paintBody(cr, kMetal, 37.5, 40.5);
        // Builds two rows of a chequered band in one path: i = 0 is at (50, 50.5), i = 1 at (52,
        // 52.1), i = 2 at (54, 50.5) and so on. The squares meet only at their corners.
        for (int i = 0; i < 6; ++i) {
            cairo_rectangle(cr, 50 + i * 2, 50.5 + (i % 2) * 1.6, 2, 1.6);
        }
        setColor(cr, k.accent);
        cairo_fill(cr);
    }
    mast(cr, 56, 25, 32);
    // The hub shares its point with the top of the mast. The blade count must agree with the one
    // drawHeli uses for this family, or the last frame will not lead smoothly back into the first.
    mainRotor(cr, 56, 25, 47, 2, phase);
}

void gunship(cairo_t* cr, const HeliLook& k, double phase) {
    outline(cr, {{44, 41}, {8, 39}, {6, 44}, {44, 51}});
    paintBody(cr, k.body, 39, 51);
    tailFin(cr, k.body, 4, 41, 25, 9);
    roundRect(cr, 9, 43, 13, 2.4, 1.2);
    paintBody(cr, k.body.shade(-0.2), 43, 45.4);
    tailRotor(cr, 7, 33, 6.5, phase);
    wheel(cr, 46, 62, 2.4);
    wheel(cr, 80, 62, 2.6);
    // slim fuselage
    gunshipFuselage(cr);
    paintBody(cr, k.body, 36, 58);
    // accent shark teeth along the nose
    cairo_move_to(cr, 84, 52);
    // Zigzags from (84, 52): the first tooth goes down to (86, 55.5) and back up to (87.4, 52),
    // the fourth ends at (95.8, 52). Closing the path then runs straight back along y = 52, which
    // forms the gum line.
    for (int i = 0; i < 4; ++i) {
        cairo_line_to(cr, 86 + i * 2.8, 55.5);
        cairo_line_to(cr, 87.4 + i * 2.8, 52);
    }
    cairo_close_path(cr);
    setColor(cr, k.accent);
    cairo_fill(cr);
    roundRect(cr, 46, 31, 22, 7, 3);
    paintBody(cr, k.body.shade(-0.2), 31, 38);
    dot(cr, 48, 34.5, 2.2, rgb(0x141414));
    // tandem canopies
    for (int i = 0; i < 2; ++i) {
        // The second canopy sits 13 units further forward and 2.5 lower, at (75, 38.5) after (62,
        // 36), to follow the falling line of the nose. Outline, glass and highlight are all
        // relative to x and y, so they move as one.
        const double x = 62 + i * 13, y = 36 + i * 2.5;
        outline(cr, {{x, y + 8}, {x, y + 1, x + 4, y - 1, x + 8, y},
                     {x + 12, y + 1, x + 13, y + 5, x + 13, y + 8}});
        paintGlass(cr, y, y + 8);
        shine(cr, x + 2.5, y + 2.5, x + 9, 1.2, 0.7);
    }
    // stub wing with a rocket pod
    roundRect(cr, 49, 51, 20, 3, 1.5);
    paintBody(cr, k.body.shade(-0.25), 51, 54);
    roundRect(cr, 51, 54, 16, 5, 2.5);
    paintBody(cr, kMetal, 54, 59);
    setColor(cr, k.accent);
    // Each circle is filled before the next is begun. Filling empties the path; otherwise
    // cairo_arc would draw a line from the end of one circle to the start of the next.
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 67, 55.2 + i * 1.5, 0.7, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    if (k.variant == 1) { // sensor ball under the nose and camouflage blotches
        // A cairo clip can only be narrowed, so save and restore are the way to lift it again. It
        // has to be gone before the sensor ball is drawn, because the ball hangs partly below the
        // fuselage and would be cut off at its edge.
        cairo_save(cr);
        gunshipFuselage(cr);
        cairo_clip(cr);
        setColor(cr, k.body.shade(-0.35).withAlpha(0.7));
        const double blots[][3] = {{42, 48, 4}, {52, 54, 3.5}, {58, 44, 3}, {70, 52, 4}, {80, 45, 3}};
        for (const auto& b : blots) {
            // Starts each blotch as a separate piece, so that cairo_arc adds no joining line
            // between them and one fill can paint all five.
            cairo_new_sub_path(cr);
            cairo_arc(cr, b[0], b[1], b[2], 0, 2 * M_PI);
        }
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_arc(cr, 95, 53.5, 2.6, 0, 2 * M_PI);
        paintBody(cr, kMetal, 51, 56);
        dot(cr, 96, 53.5, 1.1, rgb(0xff4030));
    } else if (k.variant == 2) { // wingtip missiles
        missile(cr, 58, 50, 9);
    }
    // chin gun
    dot(cr, 88, 57.5, 2.5, kDarkMetal);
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
    // The upper rail runs from (58, 44) to (10, 42) and the lower from (58, 50) to (10, 44), so
    // the boom tapers from 6 units at the cabin to 2 at the tail.
    for (int i = 0; i < 2; ++i) {
        cairo_move_to(cr, 58, 44 + i * 6);
        cairo_line_to(cr, 10, 42 + i * 2);
    }
    // Each brace starts just at the upper rail and slants down to the lower one. The term in x
    // lets the braces deepen as the rails spread: the first ends at y = 45.96, the last at about
    // 49.3. Rails and braces share the single stroke below.
    for (int i = 0; i < 6; ++i) {
        const double x = 14 + i * 7.5;
        cairo_move_to(cr, x, 42.2);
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
    // The range is the circle's own extent, 48 minus and plus 15. The bubble begins at x = 61 and
    // the engine block ends at x = 64, so the glass has to come after the block to overlap it.
    paintGlass(cr, 33, 63);
    outline(cr, {{61, 54}, {70, 60, 84, 61, 91, 53}, {90, 58}, {84, 64, 68, 64, 62, 58}});
    paintBody(cr, k.body, 53, 63);
    // pilot silhouette
    cairo_arc(cr, 75, 45, 3.2, 0, 2 * M_PI);
    // Painted after the glass, since anything drawn before it would lie beneath. The colour stays
    // set after a fill, so head and torso both use it.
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
    outline(cr, {{12, 42}, {16, 24}, {30, 24}, {34, 42}});
    paintBody(cr, k.body.shade(-0.1), 24, 42);
    wheel(cr, 28, 63, 2.6);
    wheel(cr, 76, 63, 2.6);
    outline(cr, {{14, 40}, {14, 32, 22, 33, 40, 33}, {80, 34}, {92, 35, 97, 44, 96, 50},
                 {95, 57, 88, 59, 80, 59}, {24, 59}, {16, 59, 12, 52, 14, 40}});
    paintBody(cr, k.body, 33, 59);
    cairo_rectangle(cr, 15, 49, 80, 3);
    setColor(cr, k.accent);
    cairo_fill(cr);
    // The row runs from x = 26 to x = 74, ten units short of the cockpit glass at x = 84. Another
    // window at this spacing would end at 82.5.
    for (int i = 0; i < 6; ++i) window(cr, 26 + i * 8.5, 39, 5.5, 5.5);
    outline(cr, {{84, 36}, {91, 37, 95, 42, 95.5, 47}, {84, 47}});
    paintGlass(cr, 36, 47);
    // front pylon
    roundRect(cr, 74, 28, 12, 7, 3);
    paintBody(cr, k.body.shade(-0.1), 28, 35);
    mast(cr, 23, 19, 25);
    mast(cr, 80, 22, 29);
    mainRotor(cr, 23, 19, 26, 3, phase);
    // The negated phase turns the front rotor against the rear one. The constant 0.6 only staggers
    // the blades: both rotors still cover one blade spacing per loop, so the animation closes.
    mainRotor(cr, 80, 22, 26, 3, -phase + 0.6);
}

void civil(cairo_t* cr, const HeliLook& k, double phase) {
    outline(cr, {{44, 44}, {14, 41}, {13, 48}, {44, 56}});
    paintBody(cr, k.body, 41, 56);
    // fenestron: a ducted tail rotor inside the fin
    outline(cr, {{18, 50}, {8, 50, 4, 44, 4, 38}, {7, 27}, {14, 27}, {20, 36, 22, 44, 18, 50}});
    paintBody(cr, k.body, 27, 50);
    // The dark disc is 0.6 units wider than the rotor drawn on it, which leaves a rim that reads
    // as the duct.
    dot(cr, 12, 40, 5.2, rgb(0x202328));
    tailRotor(cr, 12, 40, 4.6, phase);
    skids(cr, 40, 90, 62, 70, 54, 76);
    outline(cr, {{38, 50}, {38, 39, 56, 35, 72, 36}, {88, 37, 97, 47, 96, 54}, {95, 61, 84, 64, 70, 64},
                 {48, 64}, {41, 64, 38, 58, 38, 50}});
    paintBody(cr, k.body, 35, 64);
    outline(cr, {{39, 56}, {95, 56}, {94, 59}, {40, 59}});
    setColor(cr, k.accent);
    cairo_fill(cr);
    window(cr, 50, 41, 9, 8);
    window(cr, 61, 41, 8, 8);
    outline(cr, {{72, 37.5}, {86, 38.5, 94, 46, 95, 52}, {74, 52}});
    paintGlass(cr, 37, 52);
    shine(cr, 75, 41, 88, 1.5, 0.7);
    roundRect(cr, 48, 30, 24, 7, 3.5);
    paintBody(cr, k.body.shade(0.1), 30, 37);
    mast(cr, 56, 24, 31);
    mainRotor(cr, 56, 24, 46, 3, phase);
}

// The heavy flag decides between one large rotor and two smaller ones, and the parity of the
// variant decides the number of missiles. The rest of the machine is the same for every boss.
void boss(cairo_t* cr, const HeliLook& k, double phase) {
    const Color armour = k.body.shade(-0.1);
    outline(cr, {{30, 40}, {6, 35}, {4, 43}, {30, 55}});
    paintBody(cr, armour, 35, 55);
    tailFin(cr, armour, 2, 40, 20, 12);
    roundRect(cr, 6, 44, 18, 3, 1.5);
    paintBody(cr, armour.shade(-0.2), 44, 47);
    tailRotor(cr, 7, 31, 8, phase);
    // heavy skids on short struts
    struts(cr, 40, 80, 66, 73, 3);
    roundRect(cr, 30, 72, 62, 3.2, 1.6);
    paintBody(cr, kMetal, 72, 75.2);
    // armoured hull
    bossHull(cr);
    paintBody(cr, armour, 28, 68);
    // plates, seams and rivets
    cairo_save(cr);
    // paintBody emptied the path, so the hull is traced again to serve as the clip. The seams
    // below deliberately run past the hull, to x = 100 for instance, and rely on the clip to trim
    // them.
    bossHull(cr);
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
        // Each stripe is a slanted bar 3 units wide on a pitch of 6, so bar and gap are equal: the
        // first covers x = 30 to 33 at the bottom and 33 to 36 at the top.
        const double x = 30 + i * 6;
        outline(cr, {{x, 68}, {x + 3, 62}, {x + 6, 62}, {x + 3, 68}});
    }
    setColor(cr, k.accent.withAlpha(0.9));
    cairo_fill(cr);
    cairo_restore(cr);
    // squadron roundel on the flank
    dot(cr, 62, 51, 5.2, k.accent);
    dot(cr, 62, 51, 3.9, armour.shade(-0.5));
    starPath(cr, 62, 51.3, 3.3, 1.3, 5, -M_PI / 2);
    setColor(cr, k.accent.shade(0.3));
    cairo_fill(cr);
    // armoured cockpit slit
    outline(cr, {{78, 36}, {88, 37, 95, 42, 97, 48}, {80, 48}});
    paintGlass(cr, 36, 48);
    setColor(cr, armour.shade(-0.4));
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, 86, 37.5);
    cairo_line_to(cr, 87, 48);
    cairo_stroke(cr);
    shine(cr, 80, 40, 92, 1.3, 0.6);
    // glowing sensor eye
    glow(cr, 92, 54, 6, rgb(0xff3020, 0.9));
    dot(cr, 92, 54, 2.2, rgb(0xfff0c0));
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
    // Even variants carry two missiles and odd ones three, at x = 46, 54.5 and 63, with the middle
    // one of three hung 0.6 lower.
    const int racks = 2 + k.variant % 2;
    for (int i = 0; i < racks; ++i) missile(cr, 46 + i * 8.5, 63.5 + (i % 2) * 0.6, 9);
    // twin nose cannon
    setColor(cr, kDarkMetal);
    // Butt caps end the barrels exactly at x = 100, the edge of the box; round or square caps
    // would stick out beyond it. The setting stays in force until drawHeli restores the context.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, 1.8);
    for (int i = 0; i < 2; ++i) {
        cairo_move_to(cr, 88, 61 + i * 2.6);
        cairo_line_to(cr, 100, 61 + i * 2.6);
    }
    cairo_stroke(cr);
    dot(cr, 88, 62.3, 3.4, kMetal);
    // drawHeli makes the same choice between 4 and 5 blades from this flag, so a changed blade
    // count has to be changed there too.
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

// The height of the picture file is derived from this, so a part drawn below the returned value is
// cut off. The boss skids, for example, reach 75.2 of 78. Check the value when lowering landing
// gear or adding a family.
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
    // With 4 blades the look repeats after 90 degrees, so three frames stand at 0, 30 and 60
    // degrees past the start, and a fourth would equal the first. This holds only while the blade
    // count matches the one in the family's mainRotor call.
    const double period = 2 * M_PI / blades;
    // Runs from 0 up to, but not including, 1 for phases 0 to count - 1. A count of zero gives 0
    // instead of a division by zero.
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
    // The car counts as two-bladed above, so its half turn equals the period and this angle is the
    // same as rotor.
    case Family::Car: drawCar(cr, look, 0.35 + t * M_PI, t); break;
    case Family::Snake: drawSnake(cr, look, rotor, t); break;
    case Family::Hema: drawHema(cr, look, rotor, t); break;
    case Family::Raza: drawRaza(cr, look, rotor, t); break;
    }
    // Drops the line join, caps, widths and colours set while drawing, so the caller gets its
    // context back as it was.
    cairo_restore(cr);
}

} // namespace assetgen

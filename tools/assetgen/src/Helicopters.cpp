// Every helicopter frame the game names: the battle sets, the player's kinds
// and the store previews. Each set is one machine; its frames differ only in
// the rotor (and the pulse, flame or wave of the exotic ones).
#include <algorithm>
#include <cmath>

#include "HeliShapes.h"
#include "Output.h"

namespace assetgen {
namespace {

// Finds a body colour by looking for a colour word anywhere in the name, not just between
// underscores, so "red" would also match inside a longer word. "boss_medium_red_1.png" gives the
// red entry.
Color paint(const std::string& name) {
    struct Named { const char* word; int hex; };
    // Longer words first: "litegreen" must win over "green".
    static const Named kColours[] = {
        {"dark_yellow", 0xb8901a}, {"litegreen", 0x8fe36a}, {"litepurple", 0xc4a2f2},
        {"silver", 0xb9c2cc},      {"yellow", 0xf5c81e},    {"orange", 0xf58a1f},
        {"purple", 0x8a44c2},      {"green", 0x3e9c3a},     {"black", 0x3a3d46},
        {"brown", 0x8f5a30},       {"white", 0xeef1f5},     {"pink", 0xf27bb5},
        {"blue", 0x3b78e0},        {"red", 0xd8302a},       {"teal", 0x1fa89a},
        {"hema", 0x8a7f9e},
    };
    // The first hit wins, which is why table order matters: "dark_yellow" must be tried before
    // "yellow". A new word that contains an existing one belongs above it.
    for (const auto& c : kColours)
        if (name.find(c.word) != std::string::npos) return rgb(c.hex);
    // Names without a known word get this grey. The mine sets that pass "mine" as their colour
    // name end up here.
    return rgb(0x9aa3ad);
}

// An accent that stands out against the body colour.
Color accentFor(const Color& body, uint64_t h) {
    static const int kAccents[] = {0xffd23a, 0xffffff, 0x1e2a3a, 0xff5a3c, 0x3cd2ff};
    const double lum = 0.3 * body.r + 0.59 * body.g + 0.11 * body.b;
    // The modulus is the number of entries in kAccents and must change with it. The choice depends
    // on the hash alone, so reordering or extending the table recolours machines that have no
    // fixed accent.
    Color c = rgb(kAccents[h % 5]);
    const double clum = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    // Brightness closer than 0.25 counts as too similar. A red body of about 0.38 with the orange
    // accent of about 0.53 falls short, so it gets yellow at about 0.81. The replacement itself
    // passes the test: dark, about 0.16, is used only above 0.5 and yellow only at or below it.
    if (std::fabs(clum - lum) < 0.25) c = lum > 0.5 ? rgb(0x1e2a3a) : rgb(0xffd23a);
    return c;
}

// One machine and the files that show it. At least one frame name is required, because lookOf and
// addPreview take the first one when no colour name is given.
struct SetDef {
    std::vector<std::string> frames; // in animation order
    Family family;
    double width;   // points
    bool faceRight; // player kinds
    int variant;
    bool heavy;
    // This text is also what gets hashed for the accent, so setting it can change the accent as
    // well as the body colour.
    std::string colourName; // overrides the colour read from the first frame name
    // Negative means that accentFor chooses. Zero is a valid value and means black.
    int accentHex;
    // The arguments are positional, so a table row that fixes only the accent must still spell out
    // the variant, the heavy flag and an empty colour name before it.
    SetDef(std::vector<std::string> f, Family fam, double w, bool right, int v = 0, bool h = false,
           std::string colour = "", int accent = -1)
        : frames(std::move(f)), family(fam), width(w), faceRight(right), variant(v), heavy(h),
          colourName(std::move(colour)), accentHex(accent) {}
};

// Keeps the given order, which becomes the animation order, and does not pad the numbers:
// "enemy_silver" with 11, 22, 33 gives "enemy_silver11.png" and so on. The suffix goes between the
// number and the extension.
std::vector<std::string> numbered(const std::string& prefix, std::initializer_list<int> numbers,
                                  const std::string& suffix = "") {
    std::vector<std::string> out;
    for (int n : numbers) out.push_back(prefix + std::to_string(n) + suffix + ".png");
    return out;
}

HeliLook lookOf(const SetDef& d) {
    HeliLook k;
    k.family = d.family;
    // The same key feeds both the colour lookup and the accent hash. Only the first frame name is
    // used, so all frames of a set share one paint.
    const std::string key = d.colourName.empty() ? d.frames.front() : d.colourName;
    k.body = paint(key);
    k.accent = d.accentHex >= 0 ? rgb(d.accentHex) : accentFor(k.body, hashName(key));
    k.variant = d.variant;
    k.heavy = d.heavy;
    return k;
}

void renderFrame(Picture& pic, const HeliLook& look, bool faceRight, int phase, int count) {
    cairo_t* cr = pic.cr();
    const double s = pic.width() / 100.0;
    cairo_save(cr);
    if (!faceRight) {
        // Together with the negative scale this maps x to width - x. The shift must come first: on
        // a picture 72 wide the nose at unit 100 lands at 0 and the tail at 72. Without the shift
        // the machine would lie wholly left of the picture.
        cairo_translate(cr, pic.width(), 0);
        cairo_scale(cr, -1, 1);
    }
    // The width alone sets the scale for both axes, so shapes keep their proportions. The height
    // fits because heightFor uses the same ratio.
    cairo_scale(cr, s, s);
    drawHeli(cr, look, phase, count);
    cairo_restore(cr);
}

// A utility machine 72 wide gives 72 * 74 / 100 = 53.28, rounded to 53.
int heightFor(const SetDef& d) {
    return static_cast<int>(std::lround(d.width * boxHeight(d.family) / 100.0));
}

void addSet(AssetList& list, const SetDef& d) {
    const HeliLook look = lookOf(d);
    const int w = static_cast<int>(std::lround(d.width)), h = heightFor(d);
    // A name listed twice in a set is one file; its phase is its first place.
    std::vector<std::string> distinct;
    // Keeps first appearances in order. The count is taken afterwards, so the black smart
    // helicopter, which lists its second frame twice, has two phases half a blade spacing apart
    // instead of three.
    for (const auto& f : d.frames)
        if (std::find(distinct.begin(), distinct.end(), f) == distinct.end()) distinct.push_back(f);
    const int count = static_cast<int>(distinct.size());
    for (int i = 0; i < count; ++i) {
        const bool right = d.faceRight;
        // The lambda holds its own copies of the look, direction, index and count, so it does not
        // depend on the locals of this function or on the SetDef still existing when it runs.
        list.picture(distinct[i], Group::Helicopters, w, h,
                     [look, right, i, count](Picture& pic) { renderFrame(pic, look, right, i, count); });
    }
}

// A store preview: the kind's machine, large, facing right, rotor mid-turn.
void addPreview(AssetList& list, const std::string& name, SetDef d) {
    // Must happen before the frames are replaced. The green kind has no fixed accent, for example,
    // so its preview would otherwise hash "man_green_sample.png" and could get a different accent
    // from the frames.
    if (d.colourName.empty()) d.colourName = d.frames.front(); // same paint as the set
    // A single frame makes this phase 0 of 1, so the rotor stands at the same angle as in the
    // first frame of the set.
    d.frames = {name};
    // Only the width is tripled, since addSet derives the height from it: a civil machine of 96
    // becomes 288 by 213.
    d.width = d.width * 3.0;
    d.faceRight = true;
    addSet(list, d);
}

} // namespace

void addHelicopters(AssetList& list) {
    const auto B = Family::Boss;
    // Bosses: large, armoured, facing left.
    std::vector<SetDef> sets = {
        {{"boss_medium_red_1.png", "boss_medium_red_3.png", "boss_medium_red_5.png"}, B, 168, false, 0},
        {{"boss_orange_2.png", "boss_orange_3.png", "boss_orange_5.png"}, B, 180, false, 1},
        {{"boss_yellow2.png", "boss_yellow3.png", "boss_yellow5.png"}, B, 184, false, 0},
        {numbered("boss_black_", {1, 2, 3, 4, 5}), B, 196, false, 1, false, "", 0xff3a2a},
        {numbered("boss_big_red", {3, 4, 5}), B, 236, false, 1, true},
        {numbered("boss_big_blue", {2, 3, 4}), B, 240, false, 0, true},
        {numbered("boss_big_black", {2, 3, 4}), B, 252, false, 1, true, "", 0xffc21a},
        {numbered("boss_big_yellow", {1, 2, 3}), B, 244, false, 0, true},
        {numbered("heli_yellow_big_", {1, 2, 3}), B, 156, false, 0},
        {numbered("boss_green", {1, 2, 3}), B, 204, false, 1},
        {numbered("heli_boss_silver4_", {1, 2, 3, 4, 5}), B, 224, false, 0, true, "", 0xe0402a},
    };
    // Regular enemies: 60 to 90 points, facing left.
    const auto U = Family::Utility, G = Family::Gunship, S = Family::Scout, T = Family::Tandem,
               C = Family::Civil, M = Family::Mine;
    // Two rows may share a prefix as long as their numbers differ, as the two silver ones do with
    // 1, 2, 3 and 11, 22, 33. They are separate machines, each with its own family and its own
    // loop.
    const std::vector<SetDef> enemies = {
        {numbered("enemy_silver", {1, 2, 3}), U, 72, false},
        {numbered("enemy_red_", {1, 2, 3, 4, 5}), U, 74, false, 1},
        {numbered("enemy_silver", {11, 22, 33}), C, 78, false, 0, false, "silver", 0x2a7de0},
        {numbered("enemy_orange_", {1, 2, 3, 4, 5}), U, 74, false, 2},
        {numbered("enemy_blue", {1, 2, 3, 4, 5}), U, 76, false, 3},
        {numbered("enemy_yellow", {1, 2, 3, 4, 5}), U, 74, false},
        {numbered("enemy_green", {1, 2, 3, 4, 5}), U, 76, false, 1},
        {numbered("enemy_purple", {1, 2, 3, 4, 5}), U, 76, false, 2},
        {numbered("enemy_dark_yellow", {1, 2, 3, 4, 5}), U, 78, false, 1},
        {numbered("heli_smart_green", {11, 22, 33}), G, 84, false},
        {numbered("heli_smart_litegreen", {1, 2, 3}), G, 82, false, 1},
        {numbered("heli_smart_litepurple", {1, 2, 3}), G, 82, false},
        {numbered("heli_smart_pink", {1, 2, 3}), G, 82, false, 2},
        {numbered("heli_smart_yellow", {1, 2, 3}), G, 84, false},
        {{"heli_smart_black1.png", "heli_smart_black2.png", "heli_smart_black2.png"}, G, 86, false, 0, false,
         "", 0xff3a2a},
        {numbered("heli_smart_orange", {1, 2, 3}), G, 84, false, 1},
        {numbered("heli_smart_purple", {1, 2, 3}), G, 84, false, 2},
        {numbered("heli_smart_blue", {1, 2, 3}), G, 84, false, 1},
        {numbered("tiny_red_s", {1, 2, 3}), U, 44, false, 3},
        {numbered("heli_yellow3_", {1, 2, 3}), S, 70, false},
        {numbered("heli_white3_", {1, 2, 3}), S, 70, false, 0, false, "", 0xd8302a},
        {numbered("heli_white4_", {1, 2, 3}), T, 88, false, 0, false, "", 0xd8302a},
        {numbered("heli_green3_", {1, 2, 3}), S, 70, false},
        {numbered("heli_green4_", {1, 2, 3}), T, 88, false},
        {numbered("heli_blue2_", {1, 2, 3}), C, 78, false},
        {numbered("heli_brown1_", {1, 2, 3}), C, 78, false},
        {numbered("heli_orange3_", {1, 2, 3}), S, 72, false},
        {numbered("heli_pink1_", {1, 2, 3}), C, 78, false},
        {numbered("heli_orange4_", {1, 2, 3}), T, 88, false},
        {{"mine1.png", "mine2.png", "mine3.png"}, M, 58, false, 0, false, "mine", 0xff2a20},
        {numbered("mine2_", {1, 2, 3, 4, 5, 6}), M, 60, false, 1, false, "mine", 0x40ff50},
        {numbered("mine3_", {1, 2, 3, 4, 5, 6}), M, 62, false, 2, false, "mine", 0x40b0ff},
        {numbered("mine4_", {1, 2, 3}), M, 60, false, 3, false, "purple", 0xff50f0},
        {numbered("mine5_", {1, 2, 3}), M, 64, false, 4, false, "mine", 0xffa020},
        {numbered("hema", {1, 2, 3}), Family::Hema, 84, false, 0, false, "hema", 0xd8302a},
        {numbered("raza", {1, 2, 3}), Family::Raza, 86, false, 0, false, "black", 0xff2050},
        {numbered("snake", {1, 2, 3}), Family::Snake, 88, false, 0, false, "green", 0xd8c020},
        {numbered("heli_car1_", {1, 2, 3, 4}), Family::Car, 84, false, 1, false, "purple", 0xffd23a},
    };
    // Appended behind the bosses, so one loop registers both groups, bosses first.
    sets.insert(sets.end(), enemies.begin(), enemies.end());
    for (const auto& s : sets) addSet(list, s);

    // The player's kinds: 90 to 110 points, facing right; each with its preview.
    struct Kind { SetDef set; const char* preview; };
    // The order of the numbers sets the rotor phase, not their size: the yellow kind lists 5, 1,
    // 3, so file 5 is its first frame.
    const std::vector<Kind> kinds = {
        {{numbered("man_white", {2, 3, 4, 5}), U, 94, true, 0, false, "", 0x2a7de0}, "man_white_sample.png"},
        {{numbered("man_green", {1, 2, 3}), C, 96, true}, "man_green_sample.png"},
        {{numbered("man_red", {1, 2, 3, 4, 5}), U, 96, true, 2, false, "", 0xffffff}, "man_red_sample.png"},
        {{numbered("man_yellow", {5, 1, 3}), S, 96, true, 0, false, "", 0x1e2a3a}, "man_yellow_sample.png"},
        {{numbered("man_big_blue", {2, 3, 4}), G, 108, true, 0, false, "blue", 0xdfe6ee},
         "man_silver_big_sample.png"},
        {{numbered("man_big_red", {1, 2, 3}), G, 108, true, 2, false, "", 0xffd23a}, "man_red_big_sample.png"},
        {{numbered("man_big_yellow", {1, 2, 3}), G, 108, true, 1, false, "", 0x1e2a3a},
         "man_big_yellow_sample.png"},
        {{numbered("man_heli_black", {1, 2, 3}), Family::Boss, 110, true, 0, false, "", 0xffc21a},
         "man_heli_black_sample.png"},
        {{numbered("man_heli_smart_green", {11, 22, 33}), G, 104, true, 0, false, "", 0xffd23a},
         "man_heli_smart_green_icon.png"},
        {{numbered("man_heli_smart_orange", {1, 2, 3}), G, 104, true, 0, false, "", 0x1e2a3a},
         "man_heli_smart_orange_icon.png"},
        {{numbered("man_heli_smart_blue", {1, 2, 3}), G, 104, true, 0, false, "", 0xffffff},
         "man_heli_smart_blue_icon.png"},
        {{numbered("man_orange_", {2, 3, 5}), T, 104, true, 0, false, "", 0xffffff}, "man_orange_sample.png"},
        {{numbered("man_snake", {1, 2, 3}), Family::Snake, 106, true, 0, false, "teal", 0xf5c81e},
         "man_snake_sample.png"},
        {{numbered("man_hema", {1, 2, 3}), Family::Hema, 100, true, 0, false, "pink", 0x3b78e0},
         "man_hema_sample.png"},
        {{numbered("car1_", {1, 2, 3, 4, 5}), Family::Car, 100, true, 0, false, "red", 0xffffff},
         "car1_5_sample.png"},
        {{numbered("car2_", {1, 2, 3, 4, 5}), Family::Car, 104, true, 1, false, "silver", 0x20c0d0},
         "car2_1_sample.png"},
    };
    for (const auto& k : kinds) {
        addSet(list, k.set);
        // addPreview receives its own copy of the set, so its changes to the name, width and
        // direction do not reach the table.
        addPreview(list, k.preview, k.set);
    }
}

} // namespace assetgen

// The sprite sets and the hangar's helicopter kinds.
#include "HeliRes.h"

namespace {
// Frame lists, named after the set id; each ends with "".
const char* const kFrames0[] = {
    "boss_medium_red_1.png", "boss_medium_red_3.png", "boss_medium_red_5.png", "",
};
// The braces size each array from its initialiser, here four elements, but that length is lost
// once the table stores a plain pointer. The closing "" is then the only mark of where a list
// ends, so a new frame goes before it. The arrays have static storage, so the pointers in
// heliResTable stay valid for the whole run.
const char* const kFrames1[] = {"boss_orange_2.png", "boss_orange_3.png", "boss_orange_5.png", ""};
// The digit in a name is not the frame's position: frames[2] here is "boss_yellow5.png". Some
// lists put an underscore before the digit and others do not, so a name must be read from its list
// and cannot be built from an id and a number.
const char* const kFrames2[] = {"boss_yellow2.png", "boss_yellow3.png", "boss_yellow5.png", ""};
// Five frames where the lists above have three, so heliResFrameCount returns 5 for this set. Code
// that steps through an animation has to use the count of its own set.
const char* const kFrames3[] = {
    "boss_black_1.png", "boss_black_2.png", "boss_black_3.png", "boss_black_4.png",
    "boss_black_5.png", "",
};
const char* const kFrames4[] = {"boss_big_red3.png", "boss_big_red4.png", "boss_big_red5.png", ""};
const char* const kFrames5[] = {
    "boss_big_blue2.png", "boss_big_blue3.png", "boss_big_blue4.png", "",
};
const char* const kFrames6[] = {
    "boss_big_black2.png", "boss_big_black3.png", "boss_big_black4.png", "",
};
const char* const kFrames7[] = {
    "boss_big_yellow1.png", "boss_big_yellow2.png", "boss_big_yellow3.png", "",
};
const char* const kFrames8[] = {
    "heli_yellow_big_1.png", "heli_yellow_big_2.png", "heli_yellow_big_3.png", "",
};
const char* const kFrames100[] = {
    "enemy_silver1.png", "enemy_silver2.png", "enemy_silver3.png", "",
};
const char* const kFrames101[] = {
    "enemy_red_1.png", "enemy_red_2.png", "enemy_red_3.png", "enemy_red_4.png", "enemy_red_5.png",
    "",
};
// "enemy_silver11.png" is a different name from the "enemy_silver1.png" in kFrames100, so the two
// silver sets have no frame in common.
const char* const kFrames102[] = {
    "enemy_silver11.png", "enemy_silver22.png", "enemy_silver33.png", "",
};
const char* const kFrames103[] = {
    "enemy_orange_1.png", "enemy_orange_2.png", "enemy_orange_3.png", "enemy_orange_4.png",
    "enemy_orange_5.png", "",
};
const char* const kFrames104[] = {
    "enemy_blue1.png", "enemy_blue2.png", "enemy_blue3.png", "enemy_blue4.png", "enemy_blue5.png",
    "",
};
const char* const kFrames105[] = {
    "enemy_yellow1.png", "enemy_yellow2.png", "enemy_yellow3.png", "enemy_yellow4.png",
    "enemy_yellow5.png", "",
};
const char* const kFrames106[] = {
    "enemy_green1.png", "enemy_green2.png", "enemy_green3.png", "enemy_green4.png",
    "enemy_green5.png", "",
};
const char* const kFrames107[] = {
    "enemy_purple1.png", "enemy_purple2.png", "enemy_purple3.png", "enemy_purple4.png",
    "enemy_purple5.png", "",
};
const char* const kFrames108[] = {
    "enemy_dark_yellow1.png", "enemy_dark_yellow2.png", "enemy_dark_yellow3.png",
    "enemy_dark_yellow4.png", "enemy_dark_yellow5.png", "",
};
const char* const kFrames109[] = {
    "heli_smart_green11.png", "heli_smart_green22.png", "heli_smart_green33.png", "",
};
const char* const kFrames110[] = {
    "heli_smart_litegreen1.png", "heli_smart_litegreen2.png", "heli_smart_litegreen3.png", "",
};
const char* const kFrames111[] = {
    "heli_smart_litepurple1.png", "heli_smart_litepurple2.png", "heli_smart_litepurple3.png", "",
};
const char* const kFrames112[] = {
    "heli_smart_pink1.png", "heli_smart_pink2.png", "heli_smart_pink3.png", "",
};
const char* const kFrames113[] = {
    "heli_smart_yellow1.png", "heli_smart_yellow2.png", "heli_smart_yellow3.png", "",
};
const char* const kFrames114[] = {
    "heli_smart_black1.png", "heli_smart_black2.png", "heli_smart_black2.png", "",
};
const char* const kFrames115[] = {
    "heli_smart_orange1.png", "heli_smart_orange2.png", "heli_smart_orange3.png", "",
};
// The ids jump from 115 to 117 here, which rules out finding a set by arithmetic on its id. Id 115
// sits at table position 24, that is 115 - 91, but 117 sits at 25 and not at 26. A lookup has to
// compare ids.
const char* const kFrames117[] = {
    "heli_smart_purple1.png", "heli_smart_purple2.png", "heli_smart_purple3.png", "",
};
const char* const kFrames118[] = {"tiny_red_s1.png", "tiny_red_s2.png", "tiny_red_s3.png", ""};
const char* const kFrames119[] = {
    "heli_yellow3_1.png", "heli_yellow3_2.png", "heli_yellow3_3.png", "",
};
const char* const kFrames120[] = {
    "heli_white3_1.png", "heli_white3_2.png", "heli_white3_3.png", "",
};
const char* const kFrames121[] = {
    "heli_white4_1.png", "heli_white4_2.png", "heli_white4_3.png", "",
};
const char* const kFrames122[] = {
    "heli_green3_1.png", "heli_green3_2.png", "heli_green3_3.png", "",
};
const char* const kFrames123[] = {
    "heli_green4_1.png", "heli_green4_2.png", "heli_green4_3.png", "",
};
const char* const kFrames124[] = {"heli_blue2_1.png", "heli_blue2_2.png", "heli_blue2_3.png", ""};
const char* const kFrames125[] = {
    "heli_brown1_1.png", "heli_brown1_2.png", "heli_brown1_3.png", "",
};
const char* const kFrames126[] = {
    "heli_orange3_1.png", "heli_orange3_2.png", "heli_orange3_3.png", "",
};
const char* const kFrames127[] = {"heli_pink1_1.png", "heli_pink1_2.png", "heli_pink1_3.png", ""};
const char* const kFrames128[] = {"mine1.png", "mine2.png", "mine3.png", ""};
// Set 130 comes before 129 here and in heliResTable, at positions 37 and 38. The table is
// therefore not sorted by id, and a binary search on it would miss sets. The order of these arrays
// has no effect; the order of the table's rows does.
const char* const kFrames130[] = {
    "heli_orange4_1.png", "heli_orange4_2.png", "heli_orange4_3.png", "",
};
// Six frames, the longest length used here, shared with kFrames132.
const char* const kFrames129[] = {
    "mine2_1.png", "mine2_2.png", "mine2_3.png", "mine2_4.png", "mine2_5.png", "mine2_6.png", "",
};
const char* const kFrames132[] = {
    "mine3_1.png", "mine3_2.png", "mine3_3.png", "mine3_4.png", "mine3_5.png", "mine3_6.png", "",
};
const char* const kFrames133[] = {"mine4_1.png", "mine4_2.png", "mine4_3.png", ""};
const char* const kFrames134[] = {"mine5_1.png", "mine5_2.png", "mine5_3.png", ""};
// Another id out of sequence: 131 follows 134 in the table, at position 42.
const char* const kFrames131[] = {"boss_green1.png", "boss_green2.png", "boss_green3.png", ""};
const char* const kFrames135[] = {
    "heli_boss_silver4_1.png", "heli_boss_silver4_2.png", "heli_boss_silver4_3.png",
    "heli_boss_silver4_4.png", "heli_boss_silver4_5.png", "",
};
const char* const kFrames136[] = {"hema1.png", "hema2.png", "hema3.png", ""};
// Set 138 takes table position 45 and 137 takes 46, so these two are swapped as well.
const char* const kFrames138[] = {"raza1.png", "raza2.png", "raza3.png", ""};
const char* const kFrames137[] = {"snake1.png", "snake2.png", "snake3.png", ""};
const char* const kFrames139[] = {
    "heli_smart_blue1.png", "heli_smart_blue2.png", "heli_smart_blue3.png", "",
};
// Position 48, the last before the player's sets. The next row jumps to id 10008.
const char* const kFrames140[] = {
    "heli_car1_1.png", "heli_car1_2.png", "heli_car1_3.png", "heli_car1_4.png", "",
};
// The player's sets start with 10008, not 10000. A helicopter kind reaches its set through
// heliResId and not by position: kind 0 names 10000, which sits at position 59, while this set
// belongs to kind 4.
const char* const kFrames10008[] = {
    "man_big_blue2.png", "man_big_blue3.png", "man_big_blue4.png", "",
};
// With a single image the count is 1 and frames[1] is already the terminator, so an animation step
// that skips the count would pick up an empty name. The same image name is the sampleImage of kind
// 4.
const char* const kFrames10009[] = {"man_silver_big_sample.png", ""};
const char* const kFrames10010[] = {"man_big_red1.png", "man_big_red2.png", "man_big_red3.png", ""};
const char* const kFrames10011[] = {"man_red_big_sample.png", ""};
const char* const kFrames10012[] = {
    "man_big_yellow1.png", "man_big_yellow2.png", "man_big_yellow3.png", "",
};
// The words stand in another order than in "man_red_big_sample.png", so a preview name cannot be
// composed from a pattern. It has to match the sampleImage text of kind 6 letter by letter to mean
// the same picture.
const char* const kFrames10013[] = {"man_big_yellow_sample.png", ""};
const char* const kFrames10002[] = {"man_green1.png", "man_green2.png", "man_green3.png", ""};
const char* const kFrames10003[] = {"man_green_sample.png", ""};
const char* const kFrames10004[] = {
    "man_red1.png", "man_red2.png", "man_red3.png", "man_red4.png", "man_red5.png", "",
};
const char* const kFrames10005[] = {"man_red_sample.png", ""};
// The look of kind 0, which costs nothing and starts at level 0. It has four frames and begins
// with the image numbered 2.
const char* const kFrames10000[] = {
    "man_white2.png", "man_white3.png", "man_white4.png", "man_white5.png", "",
};
const char* const kFrames10001[] = {"man_white_sample.png", ""};
// The frames run 5, 1, 3. The order in the list is the order of the animation, so sorting the
// names would change both the first picture and the sequence.
const char* const kFrames10006[] = {"man_yellow5.png", "man_yellow1.png", "man_yellow3.png", ""};
const char* const kFrames10007[] = {"man_yellow_sample.png", ""};
// These names repeat those of kFrames109 with "man_" in front, so the player's version and the
// enemy's are separate images and a change to one list leaves the other alone.
const char* const kFrames10014[] = {
    "man_heli_smart_green11.png", "man_heli_smart_green22.png", "man_heli_smart_green33.png", "",
};
// Up to here and the next pair, a preview set has the id of its animation plus one: 10014 + 1 =
// 10015.
const char* const kFrames10015[] = {"man_heli_smart_green_icon.png", ""};
const char* const kFrames10016[] = {
    "man_heli_smart_orange1.png", "man_heli_smart_orange2.png", "man_heli_smart_orange3.png", "",
};
const char* const kFrames10017[] = {"man_heli_smart_orange_icon.png", ""};
// From 10018 on that pairing ends. 10018 + 1 is 10019, the battle animation of kind 13 and not a
// preview of this set. Kinds 7 and 10 to 15 have their preview only as a sampleImage name in
// playerApperanceTable.
const char* const kFrames10018[] = {"man_snake1.png", "man_snake2.png", "man_snake3.png", ""};
const char* const kFrames10019[] = {"man_hema1.png", "man_hema2.png", "man_hema3.png", ""};
const char* const kFrames10020[] = {"man_orange_2.png", "man_orange_3.png", "man_orange_5.png", ""};
// Used by kind 7, which stands between the kinds using 10012 and 10014. The ids do not rise with
// the kind, so neither can be worked out from the other.
const char* const kFrames10021[] = {
    "man_heli_black1.png", "man_heli_black2.png", "man_heli_black3.png", "",
};
// The names lack the "man_" prefix of the player sets above, so the prefix does not tell whether
// an image belongs to the player.
const char* const kFrames10022[] = {
    "car1_1.png", "car1_2.png", "car1_3.png", "car1_4.png", "car1_5.png", "",
};
const char* const kFrames10023[] = {
    "car2_1.png", "car2_2.png", "car2_3.png", "car2_4.png", "car2_5.png", "",
};
// A new list also needs a row in heliResTable and a higher HELI_RES_COUNT. A 75th row with the
// count still at 74 does not compile. A count raised without a row does compile, but leaves a
// zeroed entry with id 0 and a null frames pointer, which heliResFrameCount would dereference.
const char* const kFrames10024[] = {
    "man_heli_smart_blue1.png", "man_heli_smart_blue2.png", "man_heli_smart_blue3.png", "",
};
} // namespace

// Ids 0..8 and 100..140 are enemy and boss looks (there is no 116), 10000..10024
// the player's; the odd ids 10001..10017 are one-image preview sets.
const _heliRes heliResTable[HELI_RES_COUNT] = {
    {    0, kFrames0}, // 0
    {    1, kFrames1}, // 1
    {    2, kFrames2}, // 2
    {    3, kFrames3}, // 3
    {    4, kFrames4}, // 4
    {    5, kFrames5}, // 5
    {    6, kFrames6}, // 6
    {    7, kFrames7}, // 7
    {    8, kFrames8}, // 8
    {  100, kFrames100}, // 9
    {  101, kFrames101}, // 10
    {  102, kFrames102}, // 11
    {  103, kFrames103}, // 12
    {  104, kFrames104}, // 13
    {  105, kFrames105}, // 14
    {  106, kFrames106}, // 15
    {  107, kFrames107}, // 16
    {  108, kFrames108}, // 17
    {  109, kFrames109}, // 18
    {  110, kFrames110}, // 19
    {  111, kFrames111}, // 20
    {  112, kFrames112}, // 21
    {  113, kFrames113}, // 22
    {  114, kFrames114}, // 23
    {  115, kFrames115}, // 24
    {  117, kFrames117}, // 25
    {  118, kFrames118}, // 26
    {  119, kFrames119}, // 27
    {  120, kFrames120}, // 28
    {  121, kFrames121}, // 29
    {  122, kFrames122}, // 30
    {  123, kFrames123}, // 31
    {  124, kFrames124}, // 32
    {  125, kFrames125}, // 33
    {  126, kFrames126}, // 34
    {  127, kFrames127}, // 35
    {  128, kFrames128}, // 36
    {  130, kFrames130}, // 37
    {  129, kFrames129}, // 38
    {  132, kFrames132}, // 39
    {  133, kFrames133}, // 40
    {  134, kFrames134}, // 41
    {  131, kFrames131}, // 42
    {  135, kFrames135}, // 43
    {  136, kFrames136}, // 44
    {  138, kFrames138}, // 45
    {  137, kFrames137}, // 46
    {  139, kFrames139}, // 47
    {  140, kFrames140}, // 48
    {10008, kFrames10008}, // 49
    {10009, kFrames10009}, // 50
    {10010, kFrames10010}, // 51
    {10011, kFrames10011}, // 52
    {10012, kFrames10012}, // 53
    {10013, kFrames10013}, // 54
    {10002, kFrames10002}, // 55
    {10003, kFrames10003}, // 56
    {10004, kFrames10004}, // 57
    {10005, kFrames10005}, // 58
    {10000, kFrames10000}, // 59
    {10001, kFrames10001}, // 60
    {10006, kFrames10006}, // 61
    {10007, kFrames10007}, // 62
    {10014, kFrames10014}, // 63
    {10015, kFrames10015}, // 64
    {10016, kFrames10016}, // 65
    {10017, kFrames10017}, // 66
    {10018, kFrames10018}, // 67
    {10019, kFrames10019}, // 68
    {10020, kFrames10020}, // 69
    {10021, kFrames10021}, // 70
    {10022, kFrames10022}, // 71
    {10023, kFrames10023}, // 72
    {10024, kFrames10024}, // 73
};

// price, default level, heliResId, sample image; indexed by helicopter kind.
const _playerApperance playerApperanceTable[PLAYER_APPERANCE_COUNT] = {
    {     0,  0, 10000, "man_white_sample.png"}, // 0
    {   500,  2, 10002, "man_green_sample.png"}, // 1
    {  1000,  2, 10004, "man_red_sample.png"}, // 2
    {  2000,  2, 10006, "man_yellow_sample.png"}, // 3
    {  5000,  3, 10008, "man_silver_big_sample.png"}, // 4
    { 10000,  4, 10010, "man_red_big_sample.png"}, // 5
    { 20000,  5, 10012, "man_big_yellow_sample.png"}, // 6
    { 40000,  6, 10021, "man_heli_black_sample.png"}, // 7
    { 80000,  7, 10014, "man_heli_smart_green_icon.png"}, // 8
    {100000,  7, 10016, "man_heli_smart_orange_icon.png"}, // 9
    {200000,  8, 10024, "man_heli_smart_blue_icon.png"}, // 10
    {200000,  8, 10020, "man_orange_sample.png"}, // 11
    {250000,  9, 10018, "man_snake_sample.png"}, // 12
    {300000, 10, 10019, "man_hema_sample.png"}, // 13
    {350000, 11, 10022, "car1_5_sample.png"}, // 14
    {400000, 12, 10023, "car2_1_sample.png"}, // 15
};

// Walks the list until it meets a name whose first character is the null character, so kFrames3
// gives 5 and kFrames10009 gives 1. The list must end with "" and hold no null pointer, or the
// loop reads where it must not. The walk is repeated on each call, since no count is stored.
int heliResFrameCount(const _heliRes& res) {
    // Serves as index and count at once; a list holding only the terminator would give 0.
    int n = 0;
    while (res.frames[n][0] != '\0') ++n;
    // This is the index of the terminator, so the valid frame indices are 0 to n - 1.
    return n;
}

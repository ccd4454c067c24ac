// Pictures with words on them, each in English ("_en.png") and Chinese
// ("_cn.png"): menu buttons and their pressed looks, the share and rate
// buttons, the result board and the stats panels. The scenes print only the
// values; the captions are part of these pictures, laid out where the scenes
// put the values.
#include <cmath>

#include "Output.h"
#include "Pickups.h"
#include "Text.h"

namespace assetgen {
namespace {

struct Words { const char* en; const char* cn; };

// Stacks shadow, metal rim, coloured face, gloss and text. Pressing moves all but the shadow down
// 3 points: in an 84 point high picture the shadow ends at 81 and the rim at 77, or at 80 when
// pressed, so the button seems to sink onto its shadow.
void pillButton(Picture& pic, const Color& c, const std::string& text, bool pressed) {
    cairo_t* cr = pic.cr();
    const double w = pic.width(), h = pic.height(), dy = pressed ? 3 : 0;
    roundRect(cr, 4, 7, w - 8, h - 10, (h - 10) / 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    roundRect(cr, 3, 3 + dy, w - 6, h - 10, (h - 10) / 2);
    fillVGrad(cr, 3, h - 7, rgb(0xffffff), rgb(0x56606e));
    // fillVGrad keeps the path; without this the rim would be filled again together with the face
    // and vanish under its colour.
    cairo_new_path(cr);
    const Color base = pressed ? c.shade(-0.3) : c;
    roundRect(cr, 8, 8 + dy, w - 16, h - 20, (h - 20) / 2);
    fillVGrad(cr, 8 + dy, h - 12 + dy, base.shade(0.35), base.shade(-0.35));
    cairo_new_path(cr);
    // The gloss covers the top 42% of the face, and its radius of 21% is half that height, which
    // gives round ends. A pressed button goes without it and so looks duller.
    if (!pressed) {
        roundRect(cr, 16, 11, w - 32, (h - 20) * 0.42, (h - 20) * 0.21);
        fillVGrad(cr, 11, 11 + (h - 20) * 0.42, Color{1, 1, 1, 0.55}, Color{1, 1, 1, 0.08});
        cairo_new_path(cr);
    }
    TextStyle ts;
    ts.face = faceFor(text);
    ts.size = ts.face == Face::Cjk ? 30 : 32;
    ts.fill = pressed ? rgb(0xe0e4ea) : rgb(0xffffff);
    ts.outline = base.shade(-0.7);
    ts.outlineWidth = 2.5;
    ts.shadow = rgb(0x000000, 0.35);
    ts.shadowDy = 2;
    drawText(cr, text, ts, w / 2, (h - 6) / 2 + dy);
}

using Glyph = std::function<void(cairo_t*, double cx, double cy, double r)>;

// The radius follows the picture's width, and the disc sits near the top to leave room for the
// caption. At 84 by 96 the radius is 30.24, the shadow ends near 72 and the caption is placed at
// 85. The shadow stays put when pressed, as in pillButton.
void iconButton(Picture& pic, const Color& c, const Glyph& glyph, const std::string& caption, bool pressed) {
    cairo_t* cr = pic.cr();
    const double w = pic.width(), dy = pressed ? 2 : 0, r = w * 0.36;
    const double cx = w / 2, cy = r + 6;
    cairo_arc(cr, cx, cy + 3, r + 3, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + dy, r + 2, 0, 2 * M_PI);
    fillVGrad(cr, cy - r, cy + r, rgb(0xffffff), rgb(0x56606e));
    cairo_new_path(cr);
    const Color base = pressed ? c.shade(-0.3) : c;
    cairo_arc(cr, cx, cy + dy, r - 2, 0, 2 * M_PI);
    fillVGrad(cr, cy - r, cy + r, base.shade(0.35), base.shade(-0.35));
    cairo_new_path(cr);
    // The glyph gets the moved centre, so it sinks with the face. It has to leave an empty path
    // behind, as both glyphs below do, and keep within r - 2 to stay on the face.
    glyph(cr, cx, cy + dy, r);
    TextStyle ts;
    ts.face = faceFor(caption);
    ts.size = 17;
    ts.outline = rgb(0x101828);
    ts.outlineWidth = 2;
    drawText(cr, caption, ts, cx, pic.height() - 11 + dy);
}

// The joining line is drawn first so that the dots cover its ends. The outer dots lie about 0.53 r
// from the centre and are 0.2 r in radius, so they reach 0.73 r and stay on the face.
void shareGlyph(cairo_t* cr, double cx, double cy, double r) {
    const double pts[3][2] = {{cx + r * 0.35, cy - r * 0.4}, {cx - r * 0.4, cy}, {cx + r * 0.35, cy + r * 0.4}};
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, r * 0.12);
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    cairo_line_to(cr, pts[1][0], pts[1][1]);
    cairo_line_to(cr, pts[2][0], pts[2][1]);
    cairo_stroke(cr);
    for (const auto& p : pts) {
        cairo_arc(cr, p[0], p[1], r * 0.2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void rateGlyph(cairo_t* cr, double cx, double cy, double r) {
    // A star with one tip up reaches 0.62 r above its centre but only about 0.50 r below it.
    // Lowering it by 0.05 r evens this out to 0.57 and 0.55.
    starPath(cr, cx, cy + r * 0.05, r * 0.62, r * 0.26, 5, -M_PI / 2);
    fillVGrad(cr, cy - r * 0.6, cy + r * 0.6, rgb(0xfff6a0), rgb(0xffb010));
    strokeWith(cr, rgb(0x6a3a00), 1.5);
    cairo_new_path(cr);
}

// The dark glass board the results and stats sit on.
void board(cairo_t* cr, double w, double h, const Color& rim) {
    roundRect(cr, 3, 3, w - 6, h - 6, 18);
    fillVGrad(cr, 3, h - 3, rgb(0x1e3050, 0.92), rgb(0x0c1424, 0.92));
    // The rim is centred on the path, so 1.5 of its 3 points lie outside it; the inset of 3 keeps
    // them within the picture.
    strokeWith(cr, rim, 3);
    cairo_new_path(cr);
}

// Result board: rows where the scene prints score, best and total (46 points
// above, 13 and 73 below the centre), values ending 30 points from the right.
void dataBoard(Picture& pic, const Words rows[3]) {
    cairo_t* cr = pic.cr();
    const double w = pic.width(), h = pic.height();
    board(cr, w, h, rgb(0xffd23a));
    // In the 210 point high picture the rows are centred at 59, 118 and 178. These offsets must
    // change together with the scene that prints the values.
    const double ys[3] = {h / 2 - 46, h / 2 + 13, h / 2 + 73};
    for (int i = 0; i < 3; ++i) {
        // The bands run from x = 150 to 16 points before the right edge, so a value that ends 30
        // points before that edge keeps 14 points of band behind it. At 46 points high they leave
        // gaps of 13 and 14 between rows.
        roundRect(cr, 150, ys[i] - 23, w - 166, 46, 12);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
        cairo_fill(cr);
    }
    for (int i = 0; i < 3; ++i) {
        TextStyle ts;
        // Only the first string of each row is read, whatever the language; the Chinese board
        // therefore passes its captions in that slot as well.
        ts.face = faceFor(rows[i].en);
        ts.size = 28;
        ts.fill = i == 1 ? rgb(0xffd23a) : rgb(0xdfe9f7);
        ts.outline = rgb(0x000000, 0.6);
        ts.outlineWidth = 1.5;
        drawText(cr, rows[i].en, ts, 26, ys[i], 0, 0.5);
    }
}

// Stats panel: row k's value is printed 14 + 32.5·k points below the top,
// right-aligned 45 points beyond the panel's right edge; the panel holds the
// captions and a band per row that the value continues.
void statsPanel(Picture& pic, const std::vector<std::string>& rows) {
    cairo_t* cr = pic.cr();
    const double w = pic.width();
    for (size_t k = 0; k < rows.size(); ++k) {
        // Eight rows fit the 262 point high picture: the last is centred at 241.5 and its band
        // ends at 255.5. A ninth would be centred at 274, below the edge.
        const double y = 14 + 32.5 * k;
        // The band goes right up to the picture's edge, since the value is printed beyond it.
        // Being 28 high on a 32.5 pitch, the bands leave 4.5 points between them.
        roundRect(cr, 2, y - 14, w - 2, 28, 10);
        // The first row is the panel's heading and gets its own gradient; the others alternate
        // between two faint whites so that the eye can follow a row across to its value.
        if (k == 0) {
            fillVGrad(cr, y - 14, y + 14, rgb(0x3a6ab8, 0.85), rgb(0x1a3a78, 0.85));
        } else {
            cairo_set_source_rgba(cr, 1, 1, 1, k % 2 ? 0.12 : 0.06);
            cairo_fill_preserve(cr);
        }
        cairo_new_path(cr);
        TextStyle ts;
        ts.face = faceFor(rows[k]);
        ts.size = k == 0 ? 22 : 19;
        ts.fill = k == 0 ? rgb(0xffe27a) : rgb(0xe8eef8);
        ts.outline = rgb(0x000000, 0.55);
        ts.outlineWidth = 1.2;
        drawText(cr, rows[k], ts, 12, y, 0, 0.5);
    }
}

} // namespace

// Adds one job per picture and draws nothing itself. The drawing functions capture their colours
// and texts by copy, so they don't depend on the loop variables after the loops have moved on.
// Each button gives four files, from two languages and two looks.
void addPanels(AssetList& list) {
    const Group B = Group::Buttons;
    struct Menu { const char* base; Words words; int hex; };
    const Menu menus[] = {
        {"btn_start", {"START", "开始游戏"}, 0x34b04a},   {"btn_resume", {"RESUME", "继续游戏"}, 0x2a86e0},
        {"btn_rank", {"RANK", "排行榜"}, 0x9a4ad8},       {"btn_store", {"STORE", "商店"}, 0xf08a1a},
        {"btn_back", {"BACK", "返回"}, 0x6a7a90},         {"btn_buy", {"BUY", "购买"}, 0xe8b010},
        {"btn_select", {"SELECT", "选择"}, 0x1aa8a0},     {"btn_upgrade", {"UPGRADE", "升级"}, 0xe0402a},
    };
    for (const auto& m : menus) {
        const Color c = rgb(m.hex);
        for (int lang = 0; lang < 2; ++lang) {
            const std::string text = lang ? m.words.cn : m.words.en;
            const std::string suffix = lang ? "_cn.png" : "_en.png";
            list.picture(std::string(m.base) + suffix, B, 220, 84, [c, text](Picture& p) { pillButton(p, c, text, false); });
            // The pressed mark goes before the language, as in "btn_start_sel_en.png"; the scenes'
            // names depend on this order.
            list.picture(std::string(m.base) + "_sel" + suffix, B, 220, 84,
                         [c, text](Picture& p) { pillButton(p, c, text, true); });
        }
    }
    struct IconSpec { const char* base; Words words; int hex; Glyph glyph; };
    const IconSpec icons[] = {
        {"ic_share", {"Share", "分享"}, 0x2a9ae0, shareGlyph},
        {"ic_rate", {"Rate", "评分"}, 0xe05a8a, rateGlyph},
    };
    for (const auto& ic : icons) {
        const Color c = rgb(ic.hex);
        // Copied out of the table so that the drawing function holds its own glyph.
        const Glyph g = ic.glyph;
        for (int lang = 0; lang < 2; ++lang) {
            const std::string text = lang ? ic.words.cn : ic.words.en;
            const std::string suffix = lang ? "_cn.png" : "_en.png";
            list.picture(std::string(ic.base) + suffix, B, 84, 96, [c, g, text](Picture& p) { iconButton(p, c, g, text, false); });
            list.picture(std::string(ic.base) + "_sel" + suffix, B, 84, 96,
                         [c, g, text](Picture& p) { iconButton(p, c, g, text, true); });
        }
    }
    const Words boardEn[3] = {{"Score", ""}, {"Best", ""}, {"Total", ""}};
    const Words boardCn[3] = {{"得分", ""}, {"最高分", ""}, {"总分", ""}};
    list.picture("data_board_en.png", B, 380, 210, [boardEn](Picture& p) { dataBoard(p, boardEn); });
    list.picture("data_board_cn.png", B, 380, 210, [boardCn](Picture& p) { dataBoard(p, boardCn); });

    const std::vector<std::string> en = {"Current level", "Missle power", "Missle payload", "Missle number on launch",
                                         "Armor thickness", "Shield time", "Shield CD time", "Laser level"};
    const std::vector<std::string> cn = {"当前等级", "导弹威力", "导弹载量", "单次发射导弹数",
                                         "装甲厚度", "护盾时间", "护盾冷却时间", "激光等级"};
    // Takes the rows by value, so the lists shared by the other panels keep their first caption.
    // The list must not be empty, because row 0 is written unchecked.
    auto withFirst = [](std::vector<std::string> rows, const char* first) {
        rows[0] = first;
        return rows;
    };
    const int pw = 330, ph = 262;
    // Both names get the same drawing; only the "next" panels below differ, in their heading.
    for (const char* base : {"level_data", "level_data_current"}) {
        list.picture(std::string(base) + "_en.png", B, pw, ph, [en](Picture& p) { statsPanel(p, en); });
        list.picture(std::string(base) + "_cn.png", B, pw, ph, [cn](Picture& p) { statsPanel(p, cn); });
    }
    const auto nextEn = withFirst(en, "Next level"), nextCn = withFirst(cn, "下一等级");
    list.picture("level_data_next_en.png", B, pw, ph, [nextEn](Picture& p) { statsPanel(p, nextEn); });
    list.picture("level_data_next_cn.png", B, pw, ph, [nextCn](Picture& p) { statsPanel(p, nextCn); });
}

} // namespace assetgen

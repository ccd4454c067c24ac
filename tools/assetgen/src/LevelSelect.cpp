// The level-select frame sheet, the two bitmap fonts of the level numbers and
// the label font with its licence.
#include <cmath>
#include <sstream>

#include "Output.h"
#include "Pickups.h"
#include "Text.h"

namespace assetgen {
namespace {

// Paints a tile from back to front: glow, shadow, metal rim, coloured face, gloss. x, y and s are
// the frame's box in the sheet, and all parts but the glow are inset from it.
void levelTile(cairo_t* cr, double x, double y, double s, const Color& c, bool lit) {
    if (lit) glow(cr, x + s / 2, y + s / 2, s * 0.62, c.shade(0.3).withAlpha(0.7));
    roundRect(cr, x + 4, y + 6, s - 8, s - 8, 18);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    // The rim ends at y + s - 5 and the shadow at y + s - 2, so 3 pixels of shadow show below it.
    roundRect(cr, x + 3, y + 3, s - 6, s - 8, 18);
    fillVGrad(cr, y, y + s, rgb(0xffffff), rgb(0x5a6474));
    cairo_new_path(cr);
    // The face is s - 18 high from y + 8, hence the gradient's end at y + s - 10. Change the two
    // together.
    roundRect(cr, x + 8, y + 8, s - 16, s - 18, 14);
    fillVGrad(cr, y + 8, y + s - 10, c.shade(0.4), c.shade(-0.35));
    cairo_new_path(cr);
    // The gloss covers the upper 38 percent of the face's height, 29.6 pixels for a tile of 96.
    roundRect(cr, x + 13, y + 11, s - 26, (s - 18) * 0.38, 10);
    fillVGrad(cr, y + 11, y + 11 + (s - 18) * 0.38, Color{1, 1, 1, 0.5}, Color{1, 1, 1, 0.05});
    cairo_new_path(cr);
}

void pageArrow(cairo_t* cr, double x, double y, double s, bool right, bool pressed) {
    // For s 80 the radius is 36. The white outline adds 1.5 and the shadow reaches 38 below the
    // centre, so both stay inside the frame.
    const double cx = x + s / 2, cy = y + s / 2, r = s / 2 - 4;
    cairo_arc(cr, cx, cy + 2, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    const Color c = pressed ? rgb(0xffb020) : rgb(0x2a86e0);
    fillVGrad(cr, cy - r, cy + r, c.shade(0.45), c.shade(-0.35));
    strokeWith(cr, rgb(0xffffff), 3);
    cairo_new_path(cr);
    // Multiplying the x offsets by d mirrors the chevron about the centre: its tip is at +0.45r
    // for right and -0.45r for left.
    const double d = right ? 1 : -1;
    cairo_move_to(cr, cx - d * r * 0.3, cy - r * 0.5);
    cairo_line_to(cr, cx + d * r * 0.45, cy);
    // The path stays open, so the stroke gives a chevron and not a triangle.
    cairo_line_to(cr, cx - d * r * 0.3, cy + r * 0.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, r * 0.22);
    cairo_stroke(cr);
}

// A named box in sheet pixels, measured from the top left corner.
struct SheetFrame { const char* name; int x, y, w, h; };

// This table feeds the plist alone; drawSheet repeats the same positions in its own calls, so a
// frame must be moved in both places. Neighbours are 2 pixels apart: 2 + 96 + 2 = 100 in the first
// row, 2 + 80 + 2 = 84 in the second.
const SheetFrame kFrames[] = {
    {"alreadyPass.png", 2, 2, 96, 96},   {"notPassYet.png", 100, 2, 96, 96}, {"lockLevel.png", 198, 2, 96, 96},
    {"prePage.png", 2, 100, 80, 80},     {"prePagePre.png", 84, 100, 80, 80}, {"nextPage.png", 166, 100, 80, 80},
    {"nextPagePre.png", 248, 100, 80, 80},
};

void drawSheet(Picture& pic) {
    cairo_t* cr = pic.cr();
    levelTile(cr, 2, 2, 96, rgb(0xc8e4ff), false);                  // passed: pale, blue number
    drawSparkle(cr, 82, 18, 8, 0.9);
    levelTile(cr, 100, 2, 96, rgb(0xff9a1a), true);                 // next to play: warm, white number
    levelTile(cr, 198, 2, 96, rgb(0x5a6270), false);                // locked
    cairo_save(cr);
    // Moves the origin to the middle of the third tile, 198 + 48 = 246, and 2 above its vertical
    // centre, so that the lock can be written around 0, 0.
    cairo_translate(cr, 246, 46);
    const double s = 22;
    cairo_arc(cr, 0, -s * 0.35, s * 0.55, M_PI, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.9, 0.92, 0.95);
    cairo_set_line_width(cr, s * 0.24);
    cairo_stroke(cr);
    roundRect(cr, -s * 0.8, -s * 0.35, s * 1.6, s * 1.25, s * 0.2);
    fillVGrad(cr, -s * 0.35, s * 0.9, rgb(0xffe27a), rgb(0xc08a10));
    strokeWith(cr, rgb(0x5a3a00), 1.5);
    cairo_new_path(cr);
    cairo_restore(cr);
    pageArrow(cr, 2, 100, 80, false, false);
    pageArrow(cr, 84, 100, 80, false, true);
    pageArrow(cr, 166, 100, 80, true, false);
    pageArrow(cr, 248, 100, 80, true, true);
}

// Lists the frames as nested pairs; the first one becomes {{2,2},{96,96}}. Names go in unescaped,
// so they must not hold characters special to XML. The texture name at the end has to match the
// picture that addLevelSelect saves.
std::string sheetPlist() {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const auto& f : kFrames)
        o << "    <key>" << f.name << "</key>\n    <dict>\n      <key>frame</key>\n      <string>{{" << f.x << ','
          << f.y << "},{" << f.w << ',' << f.h << "}}</string>\n    </dict>\n";
    o << "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>textureFileName</key>\n"
      << "    <string>startUI.png</string>\n  </dict>\n</dict>\n</plist>\n";
    return o.str();
}

// A BMFont of the digits: one page picture and its text description.
void bitmapFont(const std::string& root, const std::string& base, const Color& fill, const Color& outline) {
    // The outline is pad * 1.5 = 6 wide and so reaches 3 beyond the glyph. A pad of 4 leaves one
    // more pixel for smoothed edges.
    const double size = 46, pad = 4;
    const int pageW = 256, pageH = 128;
    Picture page(pageW, pageH);
    cairo_t* cr = page.cr();
    // The face must be set before anything is measured, since the extents below come from the
    // context's current font.
    selectFace(cr, Face::Casual, size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const int baseLine = static_cast<int>(std::lround(fe.ascent));
    const int lineHeight = static_cast<int>(std::lround(fe.ascent + fe.descent));
    std::ostringstream chars;
    int x = 0, y = 0, rowH = 0, count = 0;
    for (char c = '0'; c <= '9'; ++c) {
        const std::string s(1, c);
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        // The ink box is rounded outwards to whole pixels. With an x bearing of 1.4 and a width of
        // 20.3, ix is 1, the right side rounds up to 22, and w is 21 + 8 = 29. The y bearing is
        // negative for ink above the baseline.
        const int ix = static_cast<int>(std::floor(e.x_bearing)), iy = static_cast<int>(std::floor(e.y_bearing));
        const int w = static_cast<int>(std::ceil(e.x_bearing + e.width)) - ix + static_cast<int>(2 * pad);
        const int h = static_cast<int>(std::ceil(e.y_bearing + e.height)) - iy + static_cast<int>(2 * pad);
        // The test comes before placing, so a digit is not split at the right edge. The new row
        // starts 2 below the tallest digit of the last one.
        if (x + w > pageW) {
            x = 0;
            y += rowH + 2;
            rowH = 0;
        }
        // Shifts the pen so that the ink starts pad pixels inside the cell: with x 0 and ix 1 the
        // pen is at 3 and ink at bearing 1.4 begins at 4.4.
        const double ox = x + pad - ix, oy = y + pad - iy;
        cairo_new_path(cr);
        cairo_move_to(cr, ox, oy);
        cairo_text_path(cr, s.c_str());
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, outline);
        cairo_set_line_width(cr, pad * 1.5);
        // The outline comes first and keeps the path; the fill then covers its inner half, so the
        // digit keeps its full shape.
        cairo_stroke_preserve(cr);
        fillVGrad(cr, oy + e.y_bearing, oy + e.y_bearing + e.height, fill.shade(0.35), fill.shade(-0.2));
        cairo_new_path(cr);
        // The offsets take the padding back out, so text is spaced as if the cells were bare. The
        // yoffset counts from the top of the line: with a base of 40 and iy of -31 it is 40 - 31 -
        // 4 = 5. The id is the character code, 48 for '0'.
        chars << "char id=" << static_cast<int>(c) << " x=" << x << " y=" << y << " width=" << w << " height=" << h
              << " xoffset=" << ix - static_cast<int>(pad) << " yoffset=" << baseLine + iy - static_cast<int>(pad)
              << " xadvance=" << static_cast<int>(std::lround(e.x_advance)) << " page=0\n";
        x += w + 2;
        rowH = std::max(rowH, h);
        ++count;
    }
    // The header is put together after the loop because the count has to stand before the
    // character lines, which were buffered for that.
    std::ostringstream fnt;
    fnt << "info face=\"Rotorfall Digits\" size=" << static_cast<int>(size) << " bold=1 italic=0 unicode=1\n"
        << "common lineHeight=" << lineHeight << " base=" << baseLine << " scaleW=" << pageW << " scaleH=" << pageH
        << " pages=1\n"
        << "page id=0 file=\"" << base << ".png\"\n"
        << "chars count=" << count << "\n"
        << chars.str();
    savePng(page, root, "fonts/" + base + ".png");
    saveBytes(root, "fonts/" + base + ".fnt", fnt.str());
}

} // namespace

void addLevelSelect(AssetList& list) {
    list.add("res/startUI.png", Group::Buttons, [](const std::string& root) {
        // The last frame ends at 248 + 80 = 328 and the lower row at 180, so the sheet's size
        // leaves a margin. A further frame may need a larger sheet.
        Picture p(336, 184);
        drawSheet(p);
        savePng(p, root, "res/startUI.png");
    });
    list.add("res/startUI.plist", Group::Other, [](const std::string& root) {
        saveBytes(root, "res/startUI.plist", sheetPlist());
    });
    list.add("fonts/blueLevel.fnt", Group::Other, [](const std::string& root) {
        bitmapFont(root, "blueLevel", rgb(0x2a6ae0), rgb(0xffffff));
    });
    list.add("fonts/whiteLevel.fnt", Group::Other, [](const std::string& root) {
        bitmapFont(root, "whiteLevel", rgb(0xffffff), rgb(0x6a2a00));
    });
    list.add("fonts/Marker Felt.ttf", Group::Other, [](const std::string& root) {
        // The font is copied byte for byte when the entry runs; readFile throws if it is absent.
        // The path macro must be a string literal, since the header below joins it to its
        // neighbours.
        saveBytes(root, "fonts/Marker Felt.ttf", readFile(ROTORFALL_CASUAL_FONT));
        const std::string header =
            "\"fonts/Marker Felt.ttf\" is a copy of Comic Neue Bold (Debian package fonts-comic-neue,\n"
            "file " ROTORFALL_CASUAL_FONT "), distributed under the SIL Open Font License 1.1.\n"
            "Its copyright and licence follow.\n\n";
        // One entry writes both files, so the font copy and its licence are made together.
        saveBytes(root, "fonts/Marker Felt.LICENSE.txt", header + readFile(ROTORFALL_CASUAL_FONT_LICENSE));
    });
}

} // namespace assetgen

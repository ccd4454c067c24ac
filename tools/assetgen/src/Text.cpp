/*
 * Measures and draws text on a cairo context with one of two font files. textWidth and drawText
 * both go through selectFace, so they share the same unhinted glyph shapes. textWidth leaves the
 * font set on the context, while drawText restores the previous state.
 */
#include "Text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace assetgen {
namespace {

// FreeType faces are not shared between threads: each worker opens its own.
struct ThreadFonts {
    FT_Library library = nullptr;
    cairo_font_face_t* faces[2] = {nullptr, nullptr};
    ThreadFonts() {
        if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType init failed");
        // The order matters: selectFace takes index 0 for casual and 1 for CJK.
        faces[0] = open(ROTORFALL_CASUAL_FONT);
        faces[1] = open(ROTORFALL_CJK_FONT);
    }
    cairo_font_face_t* open(const char* path) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path, 0, &face) != 0)
            throw std::runtime_error(std::string("cannot open font ") + path);
        // The face lives as long as the process: the tool exits right after.
        return cairo_ft_font_face_create_for_ft_face(face, 0);
    }
};

// Fonts open on a thread's first call; if that throws, the next call on the thread tries again.
ThreadFonts& fonts() {
    thread_local ThreadFonts t;
    return t;
}

void setupOptions(cairo_t* cr) {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

} // namespace

Face faceFor(const std::string& utf8) {
    // One such byte anywhere sends the whole string to the CJK face, while two-byte letters such
    // as é stay casual. The unsigned type is needed, as a signed char never reaches 0xE0.
    for (unsigned char c : utf8)
        if (c >= 0xE0) return Face::Cjk; // three-byte sequences: CJK ideographs
    return Face::Casual;
}

void selectFace(cairo_t* cr, Face face, double size) {
    cairo_set_font_face(cr, fonts().faces[face == Face::Cjk ? 1 : 0]);
    cairo_set_font_size(cr, size);
    setupOptions(cr);
}

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    selectFace(cr, style.face, style.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.width + style.outlineWidth;
}

void drawText(cairo_t* cr, const std::string& text, const TextStyle& style, double x, double y,
              double ax, double ay) {
    cairo_save(cr);
    selectFace(cr, style.face, style.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Anchors the ink, not the pen position: x = 100, bearing 2, width 40 and ax 0.5 give ox = 78,
    // so the ink spans 80 to 120. Outline and shadow are not counted.
    const double ox = x - e.x_bearing - e.width * ax;
    const double oy = y - e.y_bearing - e.height * ay;
    auto path = [&](double dx, double dy) {
        cairo_new_path(cr);
        cairo_move_to(cr, ox + dx, oy + dy);
        cairo_text_path(cr, text.c_str());
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadow.a > 0) {
        path(style.shadowDx, style.shadowDy);
        setColor(cr, style.shadow);
        if (style.outlineWidth > 0) {
            // A stroke is centred on the glyph's edge, so double width leaves outlineWidth showing
            // outside.
            cairo_set_line_width(cr, style.outlineWidth * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    path(0, 0);
    if (style.outline.a > 0 && style.outlineWidth > 0) {
        setColor(cr, style.outline);
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    // The fill comes last to cover the inner half of the outline stroke; a translucent fill lets
    // it show through.
    setColor(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace assetgen

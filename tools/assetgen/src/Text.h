// Lettering with the two font files the build found (casual Latin and CJK),
// through FreeType, so the output never depends on the system's font setup.
#pragma once
#include <cairo.h>

#include <string>

#include "Paint.h"

namespace assetgen {

enum class Face { Casual, Cjk };

struct TextStyle {
    Face face = Face::Casual;
    double size = 24;
    Color fill{1, 1, 1, 1};
    Color outline{0, 0, 0, 0};
    double outlineWidth = 0;
    Color shadow{0, 0, 0, 0};
    double shadowDx = 0, shadowDy = 0;
};

// Which face to use for a piece of text: Chinese text needs the CJK one.
Face faceFor(const std::string& utf8);
void selectFace(cairo_t* cr, Face face, double size);
// Width of the ink of `text`.
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);
// Draws `text` with its ink box anchored at (x, y): ax/ay 0 = left/top,
// 0.5 = centre, 1 = right/bottom.
void drawText(cairo_t* cr, const std::string& text, const TextStyle& style, double x, double y,
              double ax = 0.5, double ay = 0.5);

} // namespace assetgen

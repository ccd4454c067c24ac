// The application icon for desktop menus: a red gunship in a rounded patch of
// sky. One drawing, written as PNG at the menu sizes and once as SVG.
#include "Icon.h"

#include <cairo-svg.h>

#include <stdexcept>

#include "HeliShapes.h"
#include "Output.h"

namespace assetgen {

namespace {

// Draws the icon into a size x size square at the origin.
void drawIcon(cairo_t* cr, double size) {
    const double corner = size * 0.18, inset = size * 0.04, side = size - 2 * inset;
    cairo_save(cr);
    roundRect(cr, inset, inset, side, side, corner);
    fillVGrad(cr, inset, inset + side, rgb(0x2f8fe8), rgb(0xbfe6ff));
    cairo_clip(cr);
    glow(cr, size * 0.78, size * 0.26, size * 0.34, rgb(0xfff3b0, 0.9));
    // A missile's trail across the lower sky.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, size * 0.10, size * 0.80);
    cairo_line_to(cr, size * 0.62, size * 0.70);
    strokeWith(cr, rgb(0xffffff, 0.75), size * 0.035);
    cairo_new_path(cr);
    cairo_reset_clip(cr);

    HeliLook look;
    look.family = Family::Gunship;
    look.body = rgb(0xd8302a);
    look.accent = rgb(0xffd23a);
    look.variant = 2;
    const double scale = size * 0.80 / 100.0;
    const double h = boxHeight(look.family) * scale;
    cairo_translate(cr, size * 0.10, (size - h) / 2);
    cairo_scale(cr, scale, scale);
    drawHeli(cr, look, 1, 3);
    cairo_restore(cr);

    roundRect(cr, inset, inset, side, side, corner);
    strokeWith(cr, rgb(0x12305a), size * 0.02);
    cairo_new_path(cr);
}

} // namespace

void writeIcons(const std::string& dir) {
    for (int size : {64, 128, 256}) {
        Picture pic(size, size);
        drawIcon(pic.cr(), size);
        savePng(pic, dir, "hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/rotorfall.png");
    }
    // The scalable one: saveBytes makes the folders, then cairo writes over it.
    const std::string svg = "hicolor/scalable/apps/rotorfall.svg";
    saveBytes(dir, svg, "");
    cairo_surface_t* surface = cairo_svg_surface_create(joinPath(dir, svg).c_str(), 256, 256);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr, 256);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + svg);
}

} // namespace assetgen

/*
 * Draws one labelled contact sheet of thumbnails for each of five asset groups, so the generated
 * art can be looked over at a glance. The pictures are read back from the files under the root
 * folder, so those files must be written before the sheets are made. For each group, the pictures
 * are loaded and scaled, then given places in rows, and only then painted, because the sheet's
 * height follows from the placing. Each sheet is saved under its group's name.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "Text.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace assetgen {
namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Throws when the file can't be read or decoded, which ends the whole sheet run. The returned
// pointer owns the surface.
SurfacePtr load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, so a JPEG comes back with alpha 255 and
    // the loop can step four bytes a pixel.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!px) throw std::runtime_error("cannot read back " + path);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* dst = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        // Rows are found by cairo's stride, which may be wider than w * 4; the stb pixels are
        // tightly packed.
        uint32_t* row = reinterpret_cast<uint32_t*>(dst + y * stride);
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
            const uint32_t a = p[3];
            // Cairo's ARGB32 wants colour already multiplied by alpha; adding 127 rounds to
            // nearest. Colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            auto pm = [a](unsigned c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
        }
    }
    // Cairo must be told that its pixels were changed behind its back before the surface is used
    // as a source.
    cairo_surface_mark_dirty(s);
    stbi_image_free(px);
    return SurfacePtr(s, cairo_surface_destroy);
}

// Largest thumbnail side per group: big enough to judge the art.
double maxThumb(Group g) {
    switch (g) {
    case Group::Helicopters: return 270;
    case Group::Effects: return 150;
    case Group::Pickups: return 96;
    case Group::Screens: return 480;
    case Group::Buttons: return 250;
    default: return 200;
    }
}

bool isPicture(const std::string& name) {
    auto ends = [&](const char* s) {
        const size_t n = std::strlen(s);
        // The length test comes first so that the subtraction can't wrap for a name shorter than
        // the ending.
        return name.size() >= n && name.compare(name.size() - n, n, s) == 0;
    };
    return ends(".png") || ends(".jpg");
}

} // namespace

void writeContactSheets(const AssetList& list, const std::string& root, const std::string& dir) {
    std::filesystem::create_directories(dir);
    for (Group g : {Group::Helicopters, Group::Effects, Group::Pickups, Group::Screens, Group::Buttons}) {
        struct Cell { std::string name; SurfacePtr pic; double scale; double w, h; };
        std::vector<Cell> cells;
        for (const auto& a : list.items()) {
            if (a.group != g || !isPicture(a.name)) continue;
            SurfacePtr s = load(joinPath(root, a.name));
            const double w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
            // The cap of 1 means small pictures are never enlarged. A 540 x 270 helicopter gets
            // 270 / 540 = 0.5 and takes 270 x 135 on the sheet.
            const double k = std::min(1.0, maxThumb(g) / std::max(w, h));
            cells.push_back({a.name, std::move(s), k, w * k, h * k});
        }
        if (cells.empty()) continue;
        const double pad = 10, label = 18, sheetW = 2000;
        // Flow layout: rows as wide as the sheet, each as tall as its tallest.
        struct Placed { size_t i; double x, y; };
        std::vector<Placed> placed;
        double x = pad, y = pad, rowH = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            // A narrow picture still takes 120 across, leaving room for the name under it.
            const double cw = std::max(cells[i].w, 120.0);
            // The x > pad test keeps a cell too wide for the sheet from leaving an empty row
            // before it. Cells 270 wide start at 10, 290 and so on to 1690; the eighth would start
            // at 1970 and wraps.
            if (x + cw + pad > sheetW && x > pad) {
                x = pad;
                y += rowH + label + pad;
                rowH = 0;
            }
            placed.push_back({i, x, y});
            x += cw + pad;
            rowH = std::max(rowH, cells[i].h);
        }
        const int H = static_cast<int>(y + rowH + label + pad);
        Picture sheet(static_cast<int>(sheetW), H);
        cairo_t* cr = sheet.cr();
        cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
        cairo_paint(cr);
        TextStyle ts;
        ts.size = 12;
        ts.fill = rgb(0xe8ecf2);
        for (const auto& p : placed) {
            const Cell& c = cells[p.i];
            // checkerboard under each picture so transparency shows
            for (int cy = 0; cy < static_cast<int>(std::ceil(c.h / 8)); ++cy)
                for (int cx = 0; cx < static_cast<int>(std::ceil(c.w / 8)); ++cx) {
                    const double v = ((cx + cy) % 2) ? 0.42 : 0.5;
                    cairo_set_source_rgb(cr, v, v, v + 0.03);
                    // Tiles at the right and bottom edges are trimmed to the picture: a width of
                    // 20 gets tiles of 8, 8 and 4.
                    cairo_rectangle(cr, p.x + cx * 8, p.y + cy * 8, std::min(8.0, c.w - cx * 8),
                                    std::min(8.0, c.h - cy * 8));
                    cairo_fill(cr);
                }
            cairo_save(cr);
            cairo_translate(cr, p.x, p.y);
            cairo_scale(cr, c.scale, c.scale);
            cairo_set_source_surface(cr, c.pic.get(), 0, 0);
            // The filter belongs to the current source, so it has to be set after the source
            // surface.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            drawText(cr, c.name, ts, p.x, p.y + c.h + 3, 0, 0);
        }
        savePng(sheet, dir, std::string(groupName(g)) + ".png");
    }
}

} // namespace assetgen

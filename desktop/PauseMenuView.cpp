/*
 * Lays out the pause menu or the settings panel and paints it over the dimmed game. Frames and
 * offsets are worked out in world points, and rect() turns them into output pixels at the end.
 * pauseMenuRows() is the one source of the row rectangles: painting and hit testing both use it,
 * so a click lands on the row that is seen. Nothing is kept between calls, so a resized window or
 * a changed menu is right at the next call.
 */
#include "PauseMenuView.h"

#include <algorithm>

#include "TextPainter.h"

namespace desktop {

namespace {

using engine::backends::Letterbox;
using frontend::Language;
using frontend::Text;

constexpr SDL_Color kInk{255, 255, 255, 255};
constexpr SDL_Color kGold{255, 214, 90, 255};
constexpr SDL_Color kDim{200, 210, 225, 255};
constexpr SDL_Color kPanel{18, 30, 52, 240};
constexpr SDL_Color kEdge{255, 196, 60, 255};
constexpr SDL_Color kButton{40, 62, 100, 255};
constexpr SDL_Color kChosen{236, 150, 30, 255};

// The menu: 420 x (110 + 62 per item); the panel: 1000 x 600, narrower to fit.
constexpr float kMenuW = 420, kItemH = 50, kItemStep = 62, kPanelW = 1000, kPanelH = 600;

// Largest factor, at most 1, that leaves 10 points free on each side. A box 358 high in a world
// 300 high gives 280 / 358, about 0.78.
float shrink(const Letterbox& box, float w, float h) {
    return std::min({1.0f, (box.world.height - 20) / h, (box.world.width - 20) / w});
}

// Adds the letterbox offset after scaling, since the offset is already in pixels. Fractions are
// cut off: x = 21 at scale 1.5 with offset 10 is 41.5 and becomes 41.
SDL_Rect rect(const Letterbox& box, float x, float y, float w, float h) {
    return {static_cast<int>(box.offsetX + x * box.scale), static_cast<int>(box.offsetY + y * box.scale),
            static_cast<int>(w * box.scale), static_cast<int>(h * box.scale)};
}

// A centred box in world points. The position and size already have k in them, so only offsets
// inside the box are still to be multiplied by it.
struct Frame {
    float k, x0, y0, w, h;
};

// The 110 points are 80 above the first row and the room below the last. With three items the box
// is 296 high and the last row ends at 80 + 2 * 62 + 50 = 254, which leaves 42 for the help line.
Frame menuFrame(const Letterbox& box, size_t items) {
    const float h = 110 + kItemStep * static_cast<float>(items);
    const float k = shrink(box, kMenuW, h);
    return {k, (box.world.width - kMenuW * k) / 2, (box.world.height - h * k) / 2, kMenuW * k, h * k};
}

Frame panelFrame(const Letterbox& box) {
    // As wide as the world allows (a 4:3 world gives it 823 points).
    const float k = std::min(1.0f, (box.world.height - 20) / kPanelH);
    // The width gives way without changing k, so a narrow world squeezes the columns while row
    // heights and text sizes stay as they are.
    const float w = std::min(kPanelW * k, box.world.width - 30);
    return {k, (box.world.width - w) / 2, (box.world.height - kPanelH * k) / 2, w, kPanelH * k};
}

// Rounds to the nearest pixel but never below 1, so a thin border survives a tiny window: 2 points
// at scale 0.2 would otherwise round to 0.
int px(const Letterbox& box, float points) { return std::max(1, static_cast<int>(points * box.scale + 0.5f)); }

} // namespace

// One rectangle for each item or line, in the model's own order. Callers use the index to reach
// the item or line again, so none may be skipped or reordered here.
std::vector<SDL_Rect> pauseMenuRows(const Letterbox& box, frontend::PauseMenu& menu) {
    std::vector<SDL_Rect> rows;
    if (!menu.inSettings()) {
        const Frame f = menuFrame(box, menu.items().size());
        for (size_t i = 0; i < menu.items().size(); ++i)
            rows.push_back(rect(box, f.x0 + 50 * f.k, f.y0 + (80 + kItemStep * static_cast<float>(i)) * f.k,
                                f.w - 100 * f.k, kItemH * f.k));
        return rows;
    }
    const Frame f = panelFrame(box);
    // The 60 points are the left margin, the gap and the right margin, 20 each. A panel 1000 wide
    // has columns of 470, at 20 to 490 and 510 to 980.
    const float col = (f.w - 60 * f.k) / 2;
    // Each column counts its own rows, so the two fill from the top however the lines are mixed.
    int settingRow = 0, keyRow = 0;
    for (const frontend::SettingsPanel::Line& line : menu.settings().lines()) {
        using Row = frontend::SettingsPanel::Row;
        if (line.row == Row::Key) {
            rows.push_back(rect(box, f.x0 + 40 * f.k + col, f.y0 + (76 + 31 * keyRow++) * f.k, col, 28 * f.k));
        } else {
            // Back stays in slot 10, its top at 76 + 400 = 476, and takes no number from the
            // counter. The other settings have slots 0 to 9; an eleventh would land on Back.
            const int at = line.row == Row::Back ? 10 : settingRow++;
            rows.push_back(rect(box, f.x0 + 20 * f.k, f.y0 + (76 + 40 * at) * f.k, col, 34 * f.k));
        }
    }
    return rows;
}

int pauseMenuRowAt(const Letterbox& box, frontend::PauseMenu& menu, float x, float y) {
    const std::vector<SDL_Rect> rows = pauseMenuRows(box, menu);
    for (size_t i = 0; i < rows.size(); ++i) {
        const SDL_Rect& r = rows[i];
        // The right and bottom edges are left out, so rows that touch never share a pixel. Gaps
        // between rows belong to none and give -1.
        if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return static_cast<int>(i);
    }
    return -1;
}

// Paints from back to front: the shade, the panel, its edge, then the rows and their text. The
// order matters, as each fill covers what was painted there before.
void drawPauseMenu(TextPainter& p, const Letterbox& box, frontend::PauseMenu& menu,
                   const frontend::Settings& settings, Language language) {
    p.fill(rect(box, 0, 0, box.world.width, box.world.height), SDL_Color{0, 0, 0, 150});
    const std::vector<SDL_Rect> rows = pauseMenuRows(box, menu);
    if (!menu.inSettings()) {
        const Frame f = menuFrame(box, menu.items().size());
        const SDL_Rect panel = rect(box, f.x0, f.y0, f.w, f.h);
        p.fill(panel, kPanel);
        p.frame(panel, kEdge, px(box, 3));
        const float titleSize = menu.title() == Text::Paused ? 40 : 24; // the longer heading, smaller
        p.drawCentred(frontend::text(menu.title(), language), px(box, titleSize * f.k), panel.x + panel.w / 2.0f,
                      panel.y + px(box, 42 * f.k), kGold);
        for (size_t i = 0; i < rows.size(); ++i) {
            const bool chosen = static_cast<int>(i) == menu.selected();
            p.fill(rows[i], chosen ? kChosen : kButton);
            p.frame(rows[i], chosen ? SDL_Color{255, 236, 170, 255} : kEdge, px(box, 2));
            p.drawCentred(frontend::text(frontend::PauseMenu::label(menu.items()[i]), language), px(box, 26 * f.k),
                          rows[i].x + rows[i].w / 2.0f, rows[i].y + rows[i].h / 2.0f, kInk);
        }
        p.drawCentred(frontend::text(Text::MenuHelp, language), px(box, 16 * f.k), panel.x + panel.w / 2.0f,
                      panel.y + panel.h - px(box, 16 * f.k), kDim);
        return;
    }
    const Frame f = panelFrame(box);
    const SDL_Rect panel = rect(box, f.x0, f.y0, f.w, f.h);
    p.fill(panel, kPanel);
    p.frame(panel, kEdge, px(box, 3));
    const float col = (f.w - 60 * f.k) / 2;
    p.drawCentred(frontend::text(Text::Settings, language), px(box, 32 * f.k),
                  box.offsetX + (f.x0 + 20 * f.k + col / 2) * box.scale, box.offsetY + (f.y0 + 40 * f.k) * box.scale,
                  kGold);
    // The right column starts at 40 + col, so its middle is 40 + 1.5 * col: 745 in a panel 1000
    // wide, against 255 for the left heading.
    p.drawCentred(frontend::text(Text::KeysTitle, language), px(box, 32 * f.k),
                  box.offsetX + (f.x0 + 40 * f.k + col * 1.5f) * box.scale, box.offsetY + (f.y0 + 40 * f.k) * box.scale,
                  kGold);
    frontend::SettingsPanel& panelModel = menu.settings();
    const auto& lines = panelModel.lines();
    // rows[i] belongs to lines[i] because pauseMenuRows() walked the same list.
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool chosen = static_cast<int>(i) == panelModel.selected();
        const bool key = lines[i].row == frontend::SettingsPanel::Row::Key;
        const int size = px(box, (key ? 18 : 21) * f.k);
        p.fill(rows[i], chosen ? kChosen : kButton);
        if (chosen) p.frame(rows[i], SDL_Color{255, 236, 170, 255}, px(box, 2));
        const float cy = rows[i].y + rows[i].h / 2.0f;
        const std::string label = frontend::text(panelModel.label(lines[i]), language);
        // Back has no value to show, so its label is centred and the two-sided drawing below is
        // passed over.
        if (lines[i].row == frontend::SettingsPanel::Row::Back) {
            p.drawCentred(label, size, rows[i].x + rows[i].w / 2.0f, cy, kInk);
            continue;
        }
        p.drawLeft(label, size, rows[i].x + px(box, 10 * f.k), cy, kInk);
        p.drawRight(panelModel.value(settings, lines[i], language), size, rows[i].x + rows[i].w - px(box, 10 * f.k),
                    cy, chosen ? kInk : kGold);
    }
    const float cx = panel.x + panel.w / 2.0f;
    p.drawCentred(frontend::text(Text::SettingsHelp, language), px(box, 16 * f.k), cx,
                  panel.y + panel.h - px(box, 44 * f.k), kDim);
    p.drawCentred(frontend::text(Text::GamepadHelp, language), px(box, 15 * f.k), cx,
                  panel.y + panel.h - px(box, 20 * f.k), kDim);
}

} // namespace desktop

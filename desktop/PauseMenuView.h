// The pause menu and the settings panel as the window draws them over the
// frozen game (frontend/PauseMenu.h holds what they do), laid out in world
// points for a world 640 high and shrunk with a lower or narrower one.
#pragma once
#include <vector>

#include <SDL.h>

#include "Letterbox.h"
#include "PauseMenu.h"

namespace desktop {

class TextPainter;

// The menu's items, or the settings panel's lines, in output pixels.
std::vector<SDL_Rect> pauseMenuRows(const engine::backends::Letterbox& box, frontend::PauseMenu& menu);
// The row under output pixel (px, py), or -1.
int pauseMenuRowAt(const engine::backends::Letterbox& box, frontend::PauseMenu& menu, float px, float py);
void drawPauseMenu(TextPainter& painter, const engine::backends::Letterbox& box, frontend::PauseMenu& menu,
                   const frontend::Settings& settings, frontend::Language language);

} // namespace desktop

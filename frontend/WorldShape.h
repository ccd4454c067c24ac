// The world's size for a screen of any shape, as the phone makes it for its
// own: 640 points high, as wide as the screen's shape, within the shapes
// every screen is laid out for (5:4 to 21:9). The window and the browser
// page take it at start, and ask for it again when their shape changes.
#pragma once
#include "engine/Types.h"

namespace frontend {

// For a screen `width` x `height` (pixels of any kind; only the shape counts).
engine::Size worldForScreen(double width, double height);

// What a screen that changed to `width` x `height` asks for while the world
// is `current`: `current` itself when it still fills the screen but for bars
// under a pixel (a window shrunk to fit the desktop keeps its shape), else
// worldForScreen.
engine::Size worldAfterResize(engine::Size current, double width, double height);

} // namespace frontend

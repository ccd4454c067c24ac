/*
 * Derives a world size from the screen's shape and keeps the current one while it still fits.
 */
#include "WorldShape.h"

#include <algorithm>

namespace frontend {

engine::Size worldForScreen(double width, double height) {
    double aspect = width > 0 && height > 0 ? width / height : 1136.0 / 640.0;
    aspect = std::clamp(aspect, 5.0 / 4.0, 21.0 / 9.0);
    // 1920 x 1080 gives 1137.8, rounded to 1138.
    return {static_cast<float>(static_cast<int>(640.0 * aspect + 0.5)), 640.0f};
}

engine::Size worldAfterResize(engine::Size current, double width, double height) {
    if (width <= 0 || height <= 0) return current; // minimised: nothing to fit
    if (current.width > 0 && current.height > 0) {
        // A 1138 x 640 world on 960 x 540 leaves 0.1 pixel spare in height, so it stays.
        const double scale = std::min(width / current.width, height / current.height);
        const double spareW = width - current.width * scale, spareH = height - current.height * scale;
        if (spareW < 1.0 && spareH < 1.0) return current;
    }
    return worldForScreen(width, height);
}

} // namespace frontend

// Any bytes as a frame sheet: the reader answers without crashing; what it
// accepts are frames with a name and a rectangle of finite, non-negative
// numbers, and a rejection says why and leaves nothing behind.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/FrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::SheetEntry> entries;
    std::string texture, error;
    if (!engine::parseFrameSheet(text, entries, texture, error)) {
        if (error.empty() || !entries.empty() || !texture.empty()) std::abort();
        return 0;
    }
    for (const auto& e : entries) {
        const engine::Rect& r = e.rect;
        for (float v : {r.origin.x, r.origin.y, r.size.width, r.size.height})
            if (!std::isfinite(v) || v < 0) std::abort();
    }
    return 0;
}

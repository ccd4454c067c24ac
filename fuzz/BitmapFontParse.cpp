// Any bytes as a BMFont text file: the reader answers without crashing; a
// font it accepts has its characters sorted by id, each found again by id,
// and pages named for every page a character uses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Label.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::BitmapFont font;
    std::string error;
    if (!engine::parseBitmapFont(text, font, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (size_t i = 0; i < font.chars.size(); ++i) {
        const engine::BitmapFontChar& c = font.chars[i];
        if (i > 0 && font.chars[i - 1].id >= c.id) std::abort();
        if (font.find(c.id) != &c) std::abort();
        if (c.page < 0 || static_cast<size_t>(c.page) >= font.pages.size()) std::abort();
    }
    return 0;
}

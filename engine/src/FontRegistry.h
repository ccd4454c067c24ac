// Label fonts, owned by the texture cache: TrueType faces opened once per
// (file, size) with their rendered glyphs, and parsed BMFont files with their
// page pictures. Internal to the engine.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Label.h"

namespace engine {

// One glyph's coverage, rendered once and reused by every label of the face.
struct GlyphImage {
    int left = 0, top = 0;      // bitmap origin relative to the pen (top is up)
    int width = 0, height = 0;
    std::vector<uint8_t> coverage; // width*height, top row first
};

struct GlyphInfo {
    unsigned index = 0;
    float advance = 0;          // points
    bool rendered = false;
    GlyphImage fill;
    int outlineWidth = -1;      // the width `outline` was stroked with
    GlyphImage outline;
};

struct FontFace {
    FT_Face face = nullptr;
    std::string data;           // the font file; FreeType reads from it
    float size = 0;
    float ascender = 0, descender = 0, lineHeight = 0; // points; descender <= 0
    bool hasKerning = false;
    std::unordered_map<uint32_t, GlyphInfo> glyphs;
    ~FontFace();
    // Metrics loaded (not rendered) on first use.
    GlyphInfo& glyph(uint32_t codepoint);
};

struct FontRegistry {
    FontRegistry();
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // A file that cannot be used is reported once as a missing asset and
    // answered with the engine's own face, as is the empty name; null only
    // without FreeType.
    FontFace* face(const std::string& file, float size);
    // Null (reported once as a missing asset) when the file or a page
    // cannot be used.
    const BitmapFont* bitmapFont(const std::string& fntFile);
    // Renders `g` (and its outline of `outlineWidth` points, when > 0).
    void render(FontFace& face, GlyphInfo& g, int outlineWidth);
    bool open(FontFace& face, float size);

    FT_Library library = nullptr;
    FT_Stroker stroker = nullptr;
    std::unordered_map<std::string, std::unique_ptr<FontFace>> faces;
    std::unordered_map<std::string, std::unique_ptr<BitmapFont>> bitmapFonts;
    // Coverage buffers shared by every label's rasterization (main thread).
    std::vector<uint8_t> scratchFill, scratchOutline;
};

// UTF-8 to code points; invalid bytes become U+FFFD. Advances `pos`.
uint32_t nextCodepoint(const std::string& s, size_t& pos);

} // namespace engine

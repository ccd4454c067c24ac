// Opening TrueType faces, rendering their glyphs once, and loading BMFont
// files with their pages.
#include "FontRegistry.h"

#include <cmath>
#include <cstdio>

#include FT_GLYPH_H

#include "AssetManifest.h"
#include "engine/Assets.h"
#include "engine/FrameCache.h"
#include "engine/Platform.h"

namespace engine {

// Opens TrueType faces and BMFont files and caches them, failures included, so a bad file is not
// read again on each request. A face is looked up by file and size, with the built-in font used
// when the file fails. Its glyphs get an index and advance on first use, and render adds their
// fill and outline images when they are needed. The faces share one FreeType library and one
// stroker, which are released after them.
extern const unsigned char kFallbackFont[];
extern const size_t kFallbackFontSize;

// Decodes one UTF-8 character and moves pos past it; pos must be below s.size(). Malformed input
// gives U+FFFD and moves pos by a single byte, so a caller's loop goes forward and picks up again
// at the next valid character.
uint32_t nextCodepoint(const std::string& s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t b0 = byte(pos);
    int extra = 0;
    uint32_t cp = 0;
    if (b0 < 0x80) { ++pos; return b0; }
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
    else { ++pos; return 0xFFFD; }
    // The last byte needed is at pos + extra. With size 3, pos 1 and a three-byte lead, 1 + 2
    // reaches 3, one past the end.
    if (pos + static_cast<size_t>(extra) >= s.size()) { // cut short at the end
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const uint8_t b = byte(pos + static_cast<size_t>(i));
        if ((b & 0xC0) != 0x80) { ++pos; return 0xFFFD; }
        // Each following byte adds six bits: C3 A9 starts with 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, surrogates and values past Unicode's end. C0 80, for example,
    // decodes to 0, below the 0x80 that two bytes must reach.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++pos; return 0xFFFD; }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

// --- TrueType -----------------------------------------------------------------

FontFace::~FontFace() {
    if (face) FT_Done_Face(face);
}

GlyphInfo& FontFace::glyph(uint32_t codepoint) {
    if (auto it = glyphs.find(codepoint); it != glyphs.end()) return it->second;
    GlyphInfo g;
    // A character the face lacks gets index 0, FreeType's missing-glyph shape. The advance is in
    // 1/64 pixel, hence the division, and keeps its default if the load fails.
    g.index = FT_Get_Char_Index(face, codepoint);
    // Unhinted: advances scale with the size, so a label measures the same
    // (to the rounding) whatever size the game picks.
    if (FT_Load_Glyph(face, g.index, FT_LOAD_NO_HINTING) == 0)
        g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    return glyphs.emplace(codepoint, std::move(g)).first->second;
}

FontRegistry::FontRegistry() {
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "fonts: FreeType cannot start; text labels will be empty\n");
        library = nullptr;
        return;
    }
    FT_Stroker_New(library, &stroker);
}

FontRegistry::~FontRegistry() {
    // Faces must go before the library: FT_Done_FreeType also frees any face still open, and
    // ~FontFace would then release it a second time.
    faces.clear();
    bitmapFonts.clear();
    if (stroker) FT_Stroker_Done(stroker);
    if (library) FT_Done_FreeType(library);
}

// Opens the face held in f.data at `size` points.
bool FontRegistry::open(FontFace& f, float size) {
    if (!library) return false;
    // FreeType does not copy the bytes but reads them from f.data while the face is open, so the
    // string must not be changed or freed before FT_Done_Face.
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(f.data.data()),
                           static_cast<FT_Long>(f.data.size()), 0, &f.face) != 0) {
        f.face = nullptr;
        return false;
    }
    // At 72 dpi a point is a pixel, and sizes are in 1/64 of one: 12 becomes 768. Sizes below 1
    // are raised to 1.
    const FT_F26Dot6 size26 = static_cast<FT_F26Dot6>(std::lround(std::max(1.0f, size) * 64.0f));
    return FT_Set_Char_Size(f.face, 0, size26, 72, 72) == 0;
}

FontFace* FontRegistry::face(const std::string& file, float size) {
    std::string key = file;
    // The NUL keeps name and size apart; without it "f" at 12 and "f1" at 2 would share the key
    // "f12.000000" in part or whole.
    key += '\0';
    key += std::to_string(size);
    if (auto it = faces.find(key); it != faces.end()) return it->second.get();

    auto f = std::make_unique<FontFace>();
    std::string why;
    // Held to the manifest first: FreeType opens a face cut short without a
    // word and then draws nothing for the letters past the cut.
    if (file.empty() || !readCheckedAsset(file, f->data, why) || !open(*f, size)) {
        // The label still shows its text, in the face built into the engine.
        if (why.empty() && !f->data.empty()) why = "not a font";
        // An empty name asks for the built-in face and is no miss. Without the library no font
        // could open, so the file is not blamed.
        if (library && !file.empty()) reportMissingAsset(file, why);
        f = std::make_unique<FontFace>();
        f->data.assign(reinterpret_cast<const char*>(kFallbackFont), kFallbackFontSize);
        if (!open(*f, size)) {
            faces.emplace(std::move(key), nullptr); // asked once
            return nullptr;
        }
    }
    f->size = size;
    const FT_Size_Metrics& m = f->face->size->metrics;
    f->ascender = static_cast<float>(m.ascender) / 64.0f;
    f->descender = static_cast<float>(m.descender) / 64.0f;
    f->lineHeight = static_cast<float>(m.height) / 64.0f;
    f->hasKerning = FT_HAS_KERNING(f->face);
    // Taken before the move; the map then owns the face, and the pointer stays good while the
    // entry exists.
    FontFace* raw = f.get();
    faces.emplace(std::move(key), std::move(f));
    return raw;
}

namespace {
// The glyph must already have been turned into a bitmap, since the cast is not checked. Rows are
// packed to width bytes each, because FreeType's pitch may be wider. A bitmap that is not 8-bit
// grey keeps its size with zero coverage.
void copyBitmap(FT_Glyph glyph, GlyphImage& out) {
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bm = bg->bitmap;
    out.left = bg->left;
    out.top = bg->top;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<size_t>(y * out.width + x)] = bm.buffer[y * bm.pitch + x];
}
} // namespace

void FontRegistry::render(FontFace& face, GlyphInfo& g, int outlineWidth) {
    const bool needFill = !g.rendered;
    // One outline is kept per glyph, so asking for another width renders it again. A width of 0
    // leaves the stored one in place.
    const bool needOutline = outlineWidth > 0 && g.outlineWidth != outlineWidth;
    if (!needFill && !needOutline) return;
    if (FT_Load_Glyph(face.face, g.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        // Marked as done although nothing was drawn, so a glyph that cannot be loaded is not tried
        // again on each call.
        g.rendered = true;
        g.outlineWidth = outlineWidth;
        return;
    }
    if (needFill) {
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(face.face->glyph, &glyph) == 0) {
            // The last argument makes FreeType free the source glyph and put the bitmap in its
            // place, so the one FT_Done_Glyph below is right whether or not this succeeds.
            if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) copyBitmap(glyph, g.fill);
            FT_Done_Glyph(glyph);
        }
        g.rendered = true;
    }
    if (needOutline) {
        FT_Glyph glyph = nullptr;
        // Cleared first, so a failure leaves no outline instead of one of the former width.
        g.outline = GlyphImage{};
        if (stroker && FT_Get_Glyph(face.face->glyph, &glyph) == 0) {
            // The radius is in 1/64 pixel: a width of 2 becomes 128 and grows the shape by 2
            // pixels on each side.
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outlineWidth) * 64, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            // The outer border, filled: the glyph grown by the outline width.
            if (FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1) == 0 &&
                FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0)
                copyBitmap(glyph, g.outline);
            FT_Done_Glyph(glyph);
        }
        g.outlineWidth = outlineWidth;
    }
}

// --- BMFont -------------------------------------------------------------------

const BitmapFont* FontRegistry::bitmapFont(const std::string& fntFile) {
    if (auto it = bitmapFonts.find(fntFile); it != bitmapFonts.end()) return it->second.get();
    auto fail = [&](const std::string& why) -> const BitmapFont* {
        reportMissingAsset(fntFile, why);
        bitmapFonts.emplace(fntFile, nullptr);
        return nullptr;
    };
    std::string text, why;
    if (!readCheckedAsset(fntFile, text, why)) return fail(why);
    auto font = std::make_unique<BitmapFont>();
    std::string error;
    if (!parseBitmapFont(text, *font, error)) return fail(error);
    const auto slash = fntFile.rfind('/');
    // The slash is kept, so "fonts/a.fnt" gives "fonts/" and a page name can be appended directly;
    // a name without a slash gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : fntFile.substr(0, slash + 1);
    for (const auto& page : font->pages) {
        Texture* t = textureCache().texture(folder + page);
        if (t->isPlaceholder()) return fail("page " + t->path() + " cannot be had");
        font->textures.emplace_back(t);
    }
    font->frames.reserve(font->chars.size());
    for (const auto& c : font->chars) {
        Texture* t = font->textures[static_cast<size_t>(c.page)].get();
        // A character may end exactly at the edge: x 96 with width 32 fits a page 128 wide. The
        // page index needs no check, as the parser has made it and textures holds one entry per
        // page.
        if (c.x + c.width > t->width() || c.y + c.height > t->height())
            return fail("char " + std::to_string(c.id) + " lies outside page " + t->path() + " (" +
                        std::to_string(t->width()) + "x" + std::to_string(t->height()) + ")");
        // One frame is added per character, empty ones included, since labels find a frame by the
        // character's index.
        font->frames.push_back(SpriteFrame::create(
            t, Rect(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.width),
                    static_cast<float>(c.height))));
    }
    const BitmapFont* raw = font.get();
    bitmapFonts.emplace(fntFile, std::move(font));
    return raw;
}

} // namespace engine

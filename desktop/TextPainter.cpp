/*
 * Draws text and flat panels through an SDL renderer. Each text call goes to render, which looks
 * in a cache and on a miss asks font for a face, draws the string in white and makes a texture of
 * it; the colour is applied when that texture is copied out. Faces are opened per size from font
 * bytes read into memory on first use. Where no face can be had, texts take a box of zero size and
 * draw nothing. The renderer must outlive the painter, whose destructor destroys textures made
 * with it.
 */
#include "TextPainter.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <sys/stat.h>

#include "engine/StoreFiles.h"

namespace desktop {

namespace {

// Texts with letters beyond ASCII (the Chinese ones) are drawn with a system
// font that has them: the game's label font has Latin letters only.
constexpr const char* kWideFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};

// UTF-8 writes every character beyond ASCII in bytes of 0x80 and up, so one such byte decides: "é"
// (C3 A9) picks the wide font too. Without the cast, a signed char would hold those bytes as
// negative numbers.
bool isWide(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

std::string findWideFont() {
    struct stat st{};
    for (const char* f : kWideFonts)
        if (::stat(f, &st) == 0) return f;
    return {};
}

// Larger than any face a panel needs (a whole CJK collection is ~20 MB).
constexpr size_t kMaxFontBytes = 64u << 20;

// The whole face at `path`, read once through the engine's checked reader: a
// path that is not a regular file is never opened (a FIFO would wait for
// ever). Empty, with `why` set, when it cannot be had.
std::string readFace(const std::string& path, std::string& why) {
    std::string bytes, detail;
    switch (engine::readRegularFile(engine::StoreFiles::system(), path, kMaxFontBytes, true, bytes, detail)) {
    case engine::FileRead::Ok:
        // An empty file counts as a failure, so callers need only test for an empty result.
        if (bytes.empty()) why = "it is empty";
        return bytes;
    case engine::FileRead::Missing: why = "there is no such file"; break;
    case engine::FileRead::NotAFile: why = "it is " + detail; break;
    case engine::FileRead::TooBig: why = "it is too large"; break;
    case engine::FileRead::CannotOpen:
    case engine::FileRead::Failed: why = detail; break;
    }
    return {};
}

// A face at `size` from bytes held by the caller for as long as it is open.
TTF_Font* openFace(const std::string& bytes, int size) {
    if (bytes.empty()) return nullptr;
    // The stream reads the bytes in place, without a copy. Their count fits an int because
    // readFace passes a limit of 64 MiB.
    SDL_RWops* from = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 gives the stream to SDL_ttf, which closes it with the font, or at once if opening
    // fails.
    return from ? TTF_OpenFontRW(from, 1, size) : nullptr;
}

} // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, std::string fontFile)
    : mRenderer(renderer), mFontFile(std::move(fontFile)) {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "no text for the desktop panels: %s\n", TTF_GetError());
        mFontOk = false;
        return;
    }
    mTtfStarted = true;
}

TextPainter::~TextPainter() {
    // Fonts are closed before TTF_Quit, and before the byte strings they read from go with the
    // other members.
    clear();
    for (auto& [size, f] : mFonts)
        if (f) TTF_CloseFont(f);
    for (auto& [size, f] : mWideFonts)
        if (f) TTF_CloseFont(f);
    if (mTtfStarted) TTF_Quit();
}

void TextPainter::clear() {
    for (auto& [key, r] : mTexts)
        if (r.texture) SDL_DestroyTexture(r.texture);
    mTexts.clear();
}

// The maps own the faces; callers must not close them. The result may be null.
TTF_Font* TextPainter::font(int size, bool wide) {
    if (wide) {
        if (!mTtfStarted) return nullptr;
        if (!mLookedForWide) {
            // Set before the search, so a missing or unreadable font is looked for and reported
            // once.
            mLookedForWide = true;
            const std::string file = findWideFont();
            std::string why;
            if (file.empty())
                std::fprintf(stderr, "rotorfall: no font with Chinese letters (install fonts-wqy-microhei)\n");
            else if ((mWideBytes = readFace(file, why)).empty())
                std::fprintf(stderr, "rotorfall: cannot read font %s: %s\n", file.c_str(), why.c_str());
        }
        // Without a wide face the game's own font is used, even if it lacks the letters.
        if (mWideBytes.empty()) return font(size, false);
        auto it = mWideFonts.find(size);
        if (it != mWideFonts.end()) return it->second;
        TTF_Font* f = openFace(mWideBytes, size);
        mWideFonts.emplace(size, f);
        return f ? f : font(size, false);
    }
    if (!mFontOk) return nullptr;
    auto it = mFonts.find(size);
    if (it != mFonts.end()) return it->second;
    if (mFontBytes.empty()) {
        std::string why;
        mFontBytes = readFace(mFontFile, why);
        if (mFontBytes.empty()) {
            std::fprintf(stderr, "cannot open font %s: %s\n", mFontFile.c_str(), why.c_str());
            mFontOk = false;
            return nullptr;
        }
    }
    TTF_Font* f = openFace(mFontBytes, size);
    if (!f) {
        std::fprintf(stderr, "cannot open font %s: %s\n", mFontFile.c_str(), TTF_GetError());
        // Later calls for this font now stop at the check above, so the failure is printed once.
        mFontOk = false;
    }
    mFonts.emplace(size, f);
    return f;
}

// Map entries do not move when others are added, so the returned pointer holds until clear().
const TextPainter::Rendered* TextPainter::render(const std::string& text, int size) {
    // Clamped before the key is made: sizes 2, 3 and 4 share one entry.
    if (size < 4) size = 4;
    const auto key = std::make_pair(text, size);
    auto it = mTexts.find(key);
    if (it != mTexts.end()) return &it->second;
    Rendered r;
    if (TTF_Font* f = font(size, isWide(text)); f && !text.empty()) {
        // White, so that the colour and alpha set at drawing time tint it exactly and one texture
        // serves every colour.
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            r.texture = SDL_CreateTextureFromSurface(mRenderer, s);
            r.w = s->w;
            r.h = s->h;
            SDL_FreeSurface(s);
            if (r.texture) SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
        }
    }
    // An empty result is kept as well, so a text that could not be rendered is not tried again
    // until clear().
    return &mTexts.emplace(key, r).first->second;
}

SDL_Rect TextPainter::drawCentred(const std::string& text, int size, float cx, float cy,
                                  SDL_Color color) {
    const Rendered* r = render(text, size);
    // The corner is cut to whole pixels: a 41 by 20 text centred at (100, 50) starts at 79.5,
    // drawn at 79, and at 40.
    SDL_Rect box{static_cast<int>(cx - r->w / 2.0f), static_cast<int>(cy - r->h / 2.0f), r->w, r->h};
    if (r->texture) {
        SDL_SetTextureColorMod(r->texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(r->texture, color.a);
        SDL_RenderCopy(mRenderer, r->texture, nullptr, &box);
    }
    return box;
}

// Turns the left edge into a centre: x 10 and width 41 give 30.5, and drawCentred comes back to
// 10. Its own render call finds the entry made here.
SDL_Rect TextPainter::drawLeft(const std::string& text, int size, float x, float cy, SDL_Color color) {
    const Rendered* r = render(text, size);
    return drawCentred(text, size, x + r->w / 2.0f, cy, color);
}

// With right 100 and width 41 the centre is 79.5, so the box runs from 59 to 100.
SDL_Rect TextPainter::drawRight(const std::string& text, int size, float right, float cy,
                               SDL_Color color) {
    const Rendered* r = render(text, size);
    return drawCentred(text, size, right - r->w / 2.0f, cy, color);
}

SDL_Rect TextPainter::measure(const std::string& text, int size) {
    const Rendered* r = render(text, size);
    return {0, 0, r->w, r->h};
}

void TextPainter::fill(const SDL_Rect& r, SDL_Color c) {
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(mRenderer, &r);
}

// The strips lie inside r: for {10, 10, 100, 50} and width 2, the lower one starts at y 58 and the
// right one at x 108.
void TextPainter::frame(const SDL_Rect& r, SDL_Color c, int width) {
    fill({r.x, r.y, r.w, width}, c);
    fill({r.x, r.y + r.h - width, r.w, width}, c);
    fill({r.x, r.y, width, r.h}, c);
    fill({r.x + r.w - width, r.y, width, r.h}, c);
}

} // namespace desktop

// Text and panels the desktop draws itself, over the game, in output pixels:
// the host's panels and notices and the pause mark. Text is rendered with
// SDL2_ttf from the game's own font (Chinese from a system font); each distinct (text, size) is rendered
// once and kept until clear().
#pragma once
#include <map>
#include <string>
#include <utility>

#include <SDL.h>

typedef struct _TTF_Font TTF_Font;

namespace desktop {

class TextPainter {
public:
    TextPainter(SDL_Renderer* renderer, std::string fontFile);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool hasFont() const { return mFontOk; }
    // Draws `text` with its centre at (cx, cy); pixel size `size`. Returns its box.
    SDL_Rect drawCentred(const std::string& text, int size, float cx, float cy, SDL_Color color);
    SDL_Rect drawLeft(const std::string& text, int size, float x, float cy, SDL_Color color);
    SDL_Rect drawRight(const std::string& text, int size, float right, float cy, SDL_Color color);
    // The box `text` takes at `size` (at the origin).
    SDL_Rect measure(const std::string& text, int size);
    void fill(const SDL_Rect& r, SDL_Color color);
    void frame(const SDL_Rect& r, SDL_Color color, int width);
    // Forgets rendered texts (changing figures would otherwise pile up).
    void clear();

private:
    struct Rendered { SDL_Texture* texture = nullptr; int w = 0, h = 0; };
    TTF_Font* font(int size, bool wide);
    const Rendered* render(const std::string& text, int size);

    SDL_Renderer* mRenderer;
    std::string mFontFile;
    bool mFontOk = true;
    bool mTtfStarted = false;
    // The faces' bytes, read once; each open size reads from them.
    std::string mFontBytes, mWideBytes;
    bool mLookedForWide = false;
    std::map<int, TTF_Font*> mFonts, mWideFonts;
    std::map<std::pair<std::string, int>, Rendered> mTexts;
};

} // namespace desktop

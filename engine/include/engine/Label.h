// Text labels. Both kinds are anchored at their centre; their content size is
// the measured text (with outline), so layout from it is the same headless and
// on screen. Changing the text re-measures; setting the same text is free.
#pragma once
#include <string>

#include "engine/Sprite.h"

namespace engine {

// A label drawn from a TrueType font file. The text is rasterized by the
// engine into a texture of its own; backends only draw that texture.
class TextLabel : public Node {
public:
    // A font file that cannot be had gives the engine's own face (reported
    // once as a missing asset); an empty `fontFile` asks for that face.
    static RefPtr<TextLabel> create(const std::string& text, const std::string& fontFile,
                                    float fontSize);
    void setText(const std::string& text);
    const std::string& getText() const { return mText; }
    void setTextColor(Color4B c);
    void enableOutline(Color4B color, int width);
    // Hard shadow at `offset` points (no blur).
    void enableShadow(Color4B color, Vec2 offset);

    // The rasterized picture (null for empty text or a missing font).
    Texture* picture();

    void draw(Canvas& canvas, const Affine& world, float opacity) override;
    const char* kindName() const override { return "label"; }
    const char* shownText() const override { return mText.c_str(); }

protected:
    TextLabel();
    void relayout();
    std::string mText, mFontFile;
    float mFontSize = 12;
    Color4B mTextColor{255, 255, 255, 255};
    Color4B mOutlineColor{0, 0, 0, 0};
    int mOutlineWidth = 0;
    Color4B mShadowColor{0, 0, 0, 0};
    Vec2 mShadowOffset;
    bool mShadow = false;
    bool mDirty = true;
    RefPtr<Texture> mPicture;
    Vec2 mPictureOrigin; // where the picture's bottom-left sits in the content box
    struct FontFace* mFace = nullptr; // shared, owned by the font registry
};

// A label drawn from a BMFont text file (.fnt) and its page pictures. When the
// font cannot be had the text shows in the engine's own TrueType face.
class BitmapFontLabel : public Node {
public:
    static RefPtr<BitmapFontLabel> create(const std::string& text, const std::string& fntFile);
    void setText(const std::string& text);
    const std::string& getText() const { return mText; }
    // The font drawn with, shared by every label made from the same file.
    const struct BitmapFont* font() const { return mFont; }

    void draw(Canvas& canvas, const Affine& world, float opacity) override;
    const char* kindName() const override { return "bitmap-label"; }
    const char* shownText() const override { return mText.c_str(); }

protected:
    BitmapFontLabel();
    void relayout();
    std::string mText;
    const struct BitmapFont* mFont = nullptr; // shared, owned by the font registry
    struct Glyph { RefPtr<SpriteFrame> frame; Vec2 offset; };
    std::vector<Glyph> mGlyphs; // placed quads, reused between texts
    RefPtr<TextLabel> mStandIn;  // the text in the engine's face, without a font
};

// A parsed BMFont file: exposed for tests and fuzzing.
struct BitmapFontChar { int id, x, y, width, height, xoffset, yoffset, xadvance, page; };
struct BitmapFont {
    int lineHeight = 0, base = 0;
    std::vector<std::string> pages;           // picture files, relative to the .fnt
    std::vector<BitmapFontChar> chars;        // sorted by id
    std::vector<RefPtr<Texture>> textures;    // loaded pages
    std::vector<RefPtr<SpriteFrame>> frames;  // one per entry of `chars`, once loaded
    const BitmapFontChar* find(int id) const;
};
// Returns false with `error` set (and the line number in it) on bad input.
[[nodiscard]] bool parseBitmapFont(const std::string& text, BitmapFont& out, std::string& error);

} // namespace engine

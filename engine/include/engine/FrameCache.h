// The texture cache (one texture per file) and the frame cache (frames by
// name). Asset names are relative to the asset root (Assets.h).
//
// Frame sheets are property lists of this shape (only these keys are read):
//
//   <plist version="1.0"><dict>
//     <key>frames</key><dict>
//       <key>NAME.png</key><dict>
//         <key>frame</key><string>{{x,y},{w,h}}</string>   (pixels, top-left origin)
//       </dict> ...
//     </dict>
//     <key>metadata</key><dict>
//       <key>textureFileName</key><string>sheet.png</string>
//     </dict>
//   </dict></plist>
//
// A sheet that cannot be read adds nothing and reports one line on stderr.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Sprite.h"

namespace engine {

struct FontRegistry; // label fonts: TrueType faces per (file, size), parsed .fnt files

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null (and one "missing asset" line on stderr) when the file is absent or
    // not a picture.
    Texture* texture(const std::string& file);
    // A texture with pixels made in memory (labels); not cached by name.
    static RefPtr<Texture> fromPixels(std::string name, int w, int h, std::vector<uint8_t> rgba);
    // Forgets the cached pictures (nodes keep the ones they hold); fonts stay.
    void clear();
    size_t size() const { return mTextures.size(); }
    // The fonts of labels live as long as this cache.
    FontRegistry& fonts() { return *mFonts; }
private:
    std::unordered_map<std::string, RefPtr<Texture>> mTextures;
    std::unique_ptr<FontRegistry> mFonts;
};

class FrameCache {
public:
    void addFrame(const std::string& name, SpriteFrame* frame);
    // Registers the whole picture `file` as the frame `file` (no-op if present).
    bool addImageAsFrame(const std::string& file);
    // Null for a name never added; never a crash.
    SpriteFrame* frame(const std::string& name) const;
    bool has(const std::string& name) const { return frame(name) != nullptr; }
    // Loads a sheet; the texture is the sheet's textureFileName, looked up
    // beside the sheet, or `textureFile` when given. Returns false on failure.
    bool loadSheet(const std::string& plistFile, const std::string& textureFile = {});
    void removeAll();
    size_t size() const { return mFrames.size(); }
    std::vector<std::string> names() const; // sorted
private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> mFrames;
};

// Parses the sheet text above into (name, rect) pairs and the texture name.
// Exposed for tests and fuzzing; returns false with `error` set on bad input.
struct SheetEntry { std::string name; Rect rect; };
bool parseFrameSheet(const std::string& text, std::vector<SheetEntry>& out,
                     std::string& textureName, std::string& error);

} // namespace engine

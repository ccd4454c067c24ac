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
// A sheet that cannot be read adds nothing and is reported once as a missing
// asset; a sheet whose picture cannot be had registers each of its frames as a
// placeholder of the frame's own size.
#pragma once
#include <cstdint>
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

    // The picture of `file`, never null. A file that is absent, unreadable,
    // not a picture, cut short or damaged is reported once as a missing asset
    // and stands in as a placeholder: a checkerboard of the size its header
    // gives, or kPlaceholderSide square without one, so that everything laid
    // out from it still gets a size.
    Texture* texture(const std::string& file);
    // The checkerboard named `name` (cached by name), `size` pixels, or
    // kPlaceholderSide square when `size` is empty or absurd.
    Texture* placeholder(const std::string& name, Size size = {});
    static constexpr int kPlaceholderSide = 64;
    // A texture with pixels made in memory (labels); not cached by name.
    static RefPtr<Texture> fromPixels(std::string name, int w, int h, std::vector<uint8_t> rgba);
    // Pictures read from now on keep their file's bytes until a backend
    // decodes them (Texture::takeFileBytes): for a host whose reads are dear
    // (a phone's packed assets, over JNI) and a backend that decodes.
    void keepFileBytes(bool keep) { mKeepFileBytes = keep; }
    // Forgets the cached pictures (nodes keep the ones they hold); fonts stay.
    void clear();
    size_t size() const { return mTextures.size(); }
    // The fonts of labels live as long as this cache.
    FontRegistry& fonts() { return *mFonts; }
private:
    std::unordered_map<std::string, RefPtr<Texture>> mTextures, mPlaceholders;
    std::unique_ptr<FontRegistry> mFonts;
    bool mKeepFileBytes = false;
};

class FrameCache {
public:
    void addFrame(const std::string& name, SpriteFrame* frame);
    void addFrame(const std::string& name, const RefPtr<SpriteFrame>& frame) { addFrame(name, frame.get()); }
    // Registers the whole picture `file` as the frame `file` (no-op if
    // present); false when the picture stands in as a placeholder.
    bool addImageAsFrame(const std::string& file);
    // The frame added under `name`, never null: a name never added is
    // reported once as a missing asset (unless a sheet has failed to load,
    // whose one line says it) and answered with a placeholder frame (which
    // is not added: `has` stays false).
    SpriteFrame* frame(const std::string& name) const;
    // Null for a name never added.
    SpriteFrame* find(const std::string& name) const;
    bool has(const std::string& name) const { return find(name) != nullptr; }
    // Loads a sheet; the texture is the sheet's textureFileName, looked up
    // beside the sheet, or `textureFile` when given. Returns false on failure
    // (reported as a missing asset, so the result may be dropped).
    bool loadSheet(const std::string& plistFile, const std::string& textureFile = {});
    void removeAll();
    size_t size() const { return mFrames.size(); }
    // Grows with every change to which frame a name stands for, so what was
    // looked up by name may be kept while it stays the same.
    uint64_t changes() const { return mChanges; }
    std::vector<std::string> names() const; // sorted
private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> mFrames;
    mutable std::unordered_map<std::string, RefPtr<SpriteFrame>> mPlaceholderFrames;
    // A sheet could not be read: its line names the sheet, and the frames it
    // would have added (their names unknown) stand in without a line each.
    bool mSheetFailed = false;
    uint64_t mChanges = 0;
};

// Parses the sheet text above into (name, rect) pairs and the texture name.
// Exposed for tests and fuzzing; returns false with `error` set on bad input.
struct SheetEntry { std::string name; Rect rect; };
[[nodiscard]] bool parseFrameSheet(const std::string& text, std::vector<SheetEntry>& out,
                     std::string& textureName, std::string& error);

} // namespace engine

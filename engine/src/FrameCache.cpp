// The texture cache, the frame cache and the frame-sheet reader.
#include "engine/FrameCache.h"

#include <algorithm>
#include <climits>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tinyxml2.h>

#include "AssetManifest.h"
#include "FontRegistry.h"
#include "PictureCheck.h"
#include "engine/Assets.h"
#include "engine/Platform.h"

namespace engine {

// --- TextureCache -------------------------------------------------------------

TextureCache::TextureCache() : mFonts(std::make_unique<FontRegistry>()) {}
TextureCache::~TextureCache() = default;

// The result belongs to the cache. Each outcome is stored under the name, good or not, so a file
// is read, checked and reported once and later calls return here until clear(). An empty name is
// neither read nor looked up in the manifest.
Texture* TextureCache::texture(const std::string& file) {
    if (auto it = mTextures.find(file); it != mTextures.end()) return it->second.get();
    // Sizes come from the header; the pixels are the drawing backend's
    // business. The file's structure is checked here, once, so that no
    // backend meets a picture it cannot decode; with a manifest, so are its
    // size and checksum, and a stand-in takes the size the picture should have.
    std::string bytes;
    const bool read = !file.empty() && readAsset(file, bytes);
    const PictureFacts picture = read ? inspectPicture(bytes) : PictureFacts{};
    ManifestEntry entry;
    // Listed as a picture (a size of 0 is a file of another kind).
    const ManifestEntry* listed =
        !file.empty() && manifestEntry(file, entry) && entry.width > 0 && entry.height > 0 ? &entry : nullptr;
    std::string why = read ? picture.why : std::string();
    bool usable = picture.whole;
    // The size is compared before the listing is matched, so a picture of the wrong dimensions is
    // reported with both sizes. matchesListing() puts its own reason into `why`.
    if (usable && listed) {
        if (picture.width != listed->width || picture.height != listed->height) {
            usable = false;
            why = "is " + std::to_string(picture.width) + " \u00d7 " + std::to_string(picture.height) + ", expected " +
                  std::to_string(listed->width) + " \u00d7 " + std::to_string(listed->height);
        } else {
            usable = matchesListing(*listed, bytes, why);
        }
    }
    if (!usable) {
        reportMissingAsset(file, why);
        Size size;
        // The listed size wins over the one in the header, because the layout was made for the
        // picture that should be there. With neither, the default Size goes to placeholder(),
        // which settles it.
        if (listed) size = Size(static_cast<float>(listed->width), static_cast<float>(listed->height));
        else if (picture.header) size = Size(static_cast<float>(picture.width), static_cast<float>(picture.height));
        Texture* stand = placeholder(file, size);
        mTextures.emplace(file, stand);
        return stand;
    }
    RefPtr<Texture> t(new Texture());
    t->mPath = file;
    t->mFilePath = assetPath(file);
    t->mWidth = picture.width;
    t->mHeight = picture.height;
    // The bytes are moved out only now, after inspection and matching have read them. The setting
    // counts at load time: a texture already cached returns at the top and stays as it was.
    if (mKeepFileBytes) t->mFileBytes = std::move(bytes);
    // Taken before the move below, which hands the reference to the map.
    Texture* raw = t.get();
    mTextures.emplace(file, std::move(t));
    return raw;
}

Texture* TextureCache::placeholder(const std::string& name, Size size) {
    if (auto it = mPlaceholders.find(name); it != mPlaceholders.end()) return it->second.get();
    int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    // A header may claim anything; past this the pixels would be a burden.
    constexpr int kLargest = 4096;
    // Both sides must lie within 1 to 4096, or both are replaced: 5000 by 10 becomes a square of
    // kPlaceholderSide and does not keep its 10. Fractions were cut off above, so 12.7 gives 12
    // pixels.
    if (!(size.width >= 1 && size.height >= 1 && size.width <= kLargest && size.height <= kLargest))
        w = h = kPlaceholderSide;
    // Magenta and dark grey squares of 8 pixels: plainly not art.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are packed without padding, four bytes to a pixel. With w = 32, the pixel x =
            // 3, y = 2 starts at (2 * 32 + 3) * 4 = 268.
            uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            // The parity of the two square numbers picks the colour: x = 8, y = 0 gives 1 + 0 and
            // is dark, x = 8, y = 8 gives 1 + 1 and is magenta.
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = light ? 255 : 40;
            p[1] = light ? 0 : 40;
            p[2] = light ? 255 : 40;
            p[3] = 255;
        }
    RefPtr<Texture> t = fromPixels(name, w, h, std::move(rgba));
    t->mPlaceholder = true;
    Texture* raw = t.get();
    mPlaceholders.emplace(name, std::move(t));
    return raw;
}

// The texture is entered in neither map, so the caller's reference is what keeps it alive. `rgba`
// must hold w * h * 4 bytes; its length is not looked at here.
RefPtr<Texture> TextureCache::fromPixels(std::string name, int w, int h, std::vector<uint8_t> rgba) {
    RefPtr<Texture> t(new Texture());
    t->mPath = std::move(name);
    t->mWidth = w;
    t->mHeight = h;
    t->mPixels = std::move(rgba);
    t->mGeneration = 1;
    return t;
}

// Drops only the cache's own references. A raw pointer from texture() or placeholder() stays good
// after this only if someone else holds the texture. The fonts stay loaded.
void TextureCache::clear() {
    mTextures.clear();
    mPlaceholders.clear();
}

// --- FrameCache ---------------------------------------------------------------

void FrameCache::addFrame(const std::string& name, SpriteFrame* frame) {
    // A frame already held under the name is replaced, and mChanges advances for that too, so
    // whoever compares the counter also notices a replacement.
    if (name.empty() || !frame) return;
    mFrames[name] = frame;
    ++mChanges;
}

bool FrameCache::addImageAsFrame(const std::string& file) {
    // A frame already known by this name is kept, even one that came from a sheet, and the file is
    // not loaded. The answer tells whether real art is behind the name, not whether something was
    // added.
    if (SpriteFrame* f = find(file)) return !f->texture()->isPlaceholder();
    Texture* t = textureCache().texture(file);
    addFrame(file, SpriteFrame::create(t, Rect(0, 0, static_cast<float>(t->width()),
                                               static_cast<float>(t->height())),
                                       file).get());
    return !t->isPlaceholder();
}

SpriteFrame* FrameCache::find(const std::string& name) const {
    auto it = mFrames.find(name);
    return it == mFrames.end() ? nullptr : it->second.get();
}

SpriteFrame* FrameCache::frame(const std::string& name) const {
    if (SpriteFrame* f = find(name)) return f;
    if (auto it = mPlaceholderFrames.find(name); it != mPlaceholderFrames.end()) return it->second.get();
    // After a sheet failed, its frames are expected to be missing and the sheet itself was
    // reported, so single names stay quiet until removeAll() resets the flag.
    if (!mSheetFailed) reportMissingAsset(name);
    Texture* t = textureCache().placeholder(name);
    RefPtr<SpriteFrame> f = SpriteFrame::create(
        t, Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())), name);
    SpriteFrame* raw = f.get();
    mPlaceholderFrames.emplace(name, std::move(f));
    return raw;
}

bool FrameCache::loadSheet(const std::string& plistFile, const std::string& textureFile) {
    std::string text;
    if (!readAsset(plistFile, text)) {
        mSheetFailed = true;
        reportMissingAsset(plistFile);
        return false;
    }
    const auto unusable = [this, &plistFile](const std::string& why) {
        mSheetFailed = true;
        reportMissingAsset(plistFile, why);
        return false;
    };
    std::vector<SheetEntry> entries;
    std::string textureName, error;
    if (!parseFrameSheet(text, entries, textureName, error)) return unusable(error);
    std::string texturePath = textureFile;
    if (texturePath.empty()) {
        if (textureName.empty()) return unusable("no textureFileName and no texture given");
        // The name inside the sheet is relative to the sheet's folder: "ui/menu.plist" naming
        // "menu.png" gives "ui/menu.png". A textureFile from the caller is used as it stands.
        const auto slash = plistFile.rfind('/');
        texturePath = slash == std::string::npos ? textureName
                                                 : plistFile.substr(0, slash + 1) + textureName;
    }
    Texture* texture = textureCache().texture(texturePath);
    if (texture->isPlaceholder()) {
        // Reported by the texture cache; each frame keeps its own size.
        for (const auto& e : entries) {
            Texture* stand = textureCache().placeholder(e.name, e.rect.size);
            addFrame(e.name, SpriteFrame::create(stand, Rect(0, 0, static_cast<float>(stand->width()),
                                                             static_cast<float>(stand->height())),
                                                 e.name).get());
        }
        return false;
    }
    const Rect bounds(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    // All entries are checked before the first is added, so a bad one leaves no half-loaded sheet.
    // On a texture 256 wide, x = 200 with w = 56 just fits and w = 60 is refused. Negative values
    // were already turned away by parseRect().
    for (const auto& e : entries) {
        const Rect& r = e.rect;
        if (r.origin.x + r.size.width > bounds.size.width ||
            r.origin.y + r.size.height > bounds.size.height) {
            return unusable("frame " + e.name + " lies outside " + texturePath + " (" +
                            std::to_string(texture->width()) + "x" + std::to_string(texture->height()) + ")");
        }
    }
    for (const auto& e : entries) addFrame(e.name, SpriteFrame::create(texture, e.rect, e.name).get());
    return true;
}

// Textures stay in the texture cache. Clearing mSheetFailed lets missing names be reported again.
void FrameCache::removeAll() {
    mFrames.clear();
    mPlaceholderFrames.clear();
    mSheetFailed = false;
    ++mChanges;
}

std::vector<std::string> FrameCache::names() const {
    std::vector<std::string> out;
    out.reserve(mFrames.size());
    for (const auto& [name, f] : mFrames) out.push_back(name);
    // Sorted, so the result does not depend on the order of the map.
    std::sort(out.begin(), out.end());
    return out;
}

// --- Sheet parser -------------------------------------------------------------

namespace {

using tinyxml2::XMLElement;

// Accepts null, so the results of dictValue() and the sibling calls can be passed in without a
// test of their own.
bool isNamed(const XMLElement* e, const char* name) {
    return e && std::string_view(e->Name()) == name;
}

// std::from_chars for a float where the standard library has it; the
// browser build's library has only the integer ones, so there the same
// plain decimal form ([-]digits[.digits][e[+-]digits]) is scanned and read
// with strtof. Returns the end of the number, or `b` when there is none.
const char* readFloat(const char* b, const char* e, float& f) {
#if defined(__cpp_lib_to_chars)
    auto [p, ec] = std::from_chars(b, e, f);
    // A number out of the range of float also sets an error and so counts as no number.
    return ec == std::errc() ? p : b;
#else
    const char* p = b;
    auto digits = [&] { const char* start = p; while (p < e && *p >= '0' && *p <= '9') ++p; return p > start; };
    if (p < e && *p == '-') ++p;
    bool any = digits();
    if (p < e && *p == '.') {
        ++p;
        // digits() has to be called first: with `any` in front, the short circuit would leave the
        // fraction of "12.5" unscanned.
        any = digits() || any;
    }
    if (!any) return b;
    if (p < e && (*p == 'e' || *p == 'E')) {
        const char* mark = p++;
        if (p < e && (*p == '+' || *p == '-')) ++p;
        if (!digits()) p = mark; // "1e" is the number 1 followed by an 'e'
    }
    // strtof needs a terminated string, and the number sits in the middle of the rectangle's text.
    const std::string copy(b, p);
    f = std::strtof(copy.c_str(), nullptr);
    return p;
#endif
}

// Reads "{{x,y},{w,h}}" with optional blanks; whole non-negative numbers
// or decimals, nothing else.
bool parseRect(std::string_view s, Rect& out) {
    float v[4];
    size_t pos = 0;
    auto skip = [&] { while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos; };
    // Blanks are skipped before each token, so they may stand anywhere except inside a number.
    auto expect = [&](char c) {
        skip();
        if (pos >= s.size() || s[pos] != c) return false;
        ++pos;
        return true;
    };
    auto number = [&](float& f) {
        skip();
        const char* b = s.data() + pos;
        const char* p = readFloat(b, s.data() + s.size(), f);
        // The finite test matters because from_chars also reads "inf" and "nan".
        if (p == b || !std::isfinite(f) || f < 0) return false;
        pos += static_cast<size_t>(p - b);
        return true;
    };
    if (!expect('{') || !expect('{') || !number(v[0]) || !expect(',') || !number(v[1]) ||
        !expect('}') || !expect(',') || !expect('{') || !number(v[2]) || !expect(',') ||
        !number(v[3]) || !expect('}') || !expect('}'))
        return false;
    skip();
    // Text after the last brace spoils the whole value. `out` is written only past this point, so
    // a refused text leaves it alone.
    if (pos != s.size()) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

// The value element that follows <key>name</key> in a <dict>, or null.
const XMLElement* dictValue(const XMLElement* dict, const char* name) {
    // Looks at direct children only, so a key of the same name in a nested <dict> is not found.
    // The first match wins, and the value may be an element of any kind, which callers check with
    // isNamed(). `dict` must not be null.
    for (const XMLElement* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        const char* t = k->GetText();
        if (t && std::string_view(t) == name) return k->NextSiblingElement();
    }
    return nullptr;
}

// Appends to `out` as it goes and may leave it part filled on failure; parseFrameSheet() clears
// up. Names and texts are copied into strings because the XML text dies with `doc`.
bool parseSheet(const std::string& text, std::vector<SheetEntry>& out, std::string& textureName,
                std::string& error) {
    textureName.clear();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not XML: ") + (doc.ErrorStr() ? doc.ErrorStr() : "parse error");
        return false;
    }
    const XMLElement* plist = doc.RootElement();
    if (!isNamed(plist, "plist")) {
        error = "the root element is not <plist>";
        return false;
    }
    const XMLElement* root = plist->FirstChildElement();
    if (!isNamed(root, "dict")) {
        error = "<plist> does not hold a <dict>";
        return false;
    }
    const XMLElement* frames = dictValue(root, "frames");
    if (!isNamed(frames, "dict")) {
        error = "no <key>frames</key> followed by a <dict>";
        return false;
    }
    // Keys and values are siblings, so `k` stands on a key at the start of each round, and the end
    // of the body moves it onto the value just read.
    for (const XMLElement* k = frames->FirstChildElement(); k; k = k->NextSiblingElement()) {
        const int line = k->GetLineNum();
        if (!isNamed(k, "key")) {
            error = "line " + std::to_string(line) + ": expected <key> in frames, found <" + k->Name() + ">";
            return false;
        }
        const char* name = k->GetText();
        const XMLElement* body = k->NextSiblingElement();
        if (!name || !*name) {
            error = "line " + std::to_string(line) + ": empty frame name";
            return false;
        }
        if (!isNamed(body, "dict")) {
            error = "line " + std::to_string(line) + ": frame " + name + " has no <dict>";
            return false;
        }
        const XMLElement* rect = dictValue(body, "frame");
        const char* rectText = isNamed(rect, "string") ? rect->GetText() : nullptr;
        SheetEntry e;
        e.name = name;
        if (!rectText || !parseRect(rectText, e.rect)) {
            error = "line " + std::to_string(line) + ": frame " + e.name +
                    " needs <key>frame</key><string>{{x,y},{w,h}}</string>";
            return false;
        }
        out.push_back(std::move(e));
        k = body; // continue after the value
    }
    // Two frames of one name would silently shadow each other.
    std::vector<const std::string*> names;
    // Pointers are sorted instead of the entries, so equal names become neighbours while `out`
    // keeps the order of the file. They stay valid because `out` no longer grows.
    for (const auto& e : out) names.push_back(&e.name);
    std::sort(names.begin(), names.end(), [](auto* a, auto* b) { return *a < *b; });
    for (size_t i = 1; i < names.size(); ++i)
        if (*names[i] == *names[i - 1]) {
            error = "frame " + *names[i] + " appears twice";
            return false;
        }
    // Metadata is optional: without it textureName stays empty, which loadSheet() minds only when
    // its caller gave no texture either.
    if (const XMLElement* meta = dictValue(root, "metadata"); isNamed(meta, "dict")) {
        const XMLElement* tex = dictValue(meta, "textureFileName");
        if (isNamed(tex, "string") && tex->GetText()) textureName = tex->GetText();
    }
    return true;
}

} // namespace

bool parseFrameSheet(const std::string& text, std::vector<SheetEntry>& out, std::string& textureName,
                     std::string& error) {
    // Cleared on entry so that results of an earlier sheet do not mix in, and again on failure so
    // that the caller sees no partial list. Only `error` survives a failure.
    out.clear();
    textureName.clear();
    error.clear();
    if (parseSheet(text, out, textureName, error)) return true;
    out.clear();
    textureName.clear();
    return false;
}

} // namespace engine

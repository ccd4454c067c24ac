// The texture cache, the frame cache and the frame-sheet reader.
#include "engine/FrameCache.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tinyxml2.h>

#include "FontRegistry.h"
#include "engine/Assets.h"
#include "engine/Platform.h"
#include "stb_image.h"

namespace engine {

// --- TextureCache -------------------------------------------------------------

TextureCache::TextureCache() : mFonts(std::make_unique<FontRegistry>()) {}
TextureCache::~TextureCache() = default;

Texture* TextureCache::texture(const std::string& file) {
    if (auto it = mTextures.find(file); it != mTextures.end()) return it->second.get();
    const std::string path = assetPath(file);
    int w = 0, h = 0, channels = 0;
    // Only the header is read: sizes come from the file, pixels are the
    // drawing backend's business. A host that hands over packed assets
    // hands over whole files.
    bool known = false;
    if (!file.empty() && hasAssetReader()) {
        std::string bytes;
        known = readAsset(file, bytes) && bytes.size() <= static_cast<size_t>(INT32_MAX) &&
                stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                      static_cast<int>(bytes.size()), &w, &h, &channels);
    } else if (!file.empty()) {
        known = stbi_info(path.c_str(), &w, &h, &channels);
    }
    if (!known || w <= 0 || h <= 0) {
        reportMissingAsset(file);
        return nullptr;
    }
    RefPtr<Texture> t(new Texture());
    t->mPath = file;
    t->mFilePath = path;
    t->mWidth = w;
    t->mHeight = h;
    Texture* raw = t.get();
    mTextures.emplace(file, std::move(t));
    return raw;
}

RefPtr<Texture> TextureCache::fromPixels(std::string name, int w, int h, std::vector<uint8_t> rgba) {
    RefPtr<Texture> t(new Texture());
    t->mPath = std::move(name);
    t->mWidth = w;
    t->mHeight = h;
    t->mPixels = std::move(rgba);
    t->mGeneration = 1;
    return t;
}

void TextureCache::clear() { mTextures.clear(); }

// --- FrameCache ---------------------------------------------------------------

void FrameCache::addFrame(const std::string& name, SpriteFrame* frame) {
    if (name.empty() || !frame) return;
    mFrames[name] = frame;
}

bool FrameCache::addImageAsFrame(const std::string& file) {
    if (has(file)) return true;
    Texture* t = textureCache().texture(file);
    if (!t) return false;
    addFrame(file, SpriteFrame::create(t, Rect(0, 0, static_cast<float>(t->width()),
                                               static_cast<float>(t->height())),
                                       file).get());
    return true;
}

SpriteFrame* FrameCache::frame(const std::string& name) const {
    auto it = mFrames.find(name);
    return it == mFrames.end() ? nullptr : it->second.get();
}

bool FrameCache::loadSheet(const std::string& plistFile, const std::string& textureFile) {
    std::string text;
    if (!readAsset(plistFile, text)) {
        reportMissingAsset(plistFile);
        return false;
    }
    std::vector<SheetEntry> entries;
    std::string textureName, error;
    if (!parseFrameSheet(text, entries, textureName, error)) {
        std::fprintf(stderr, "frame sheet %s: %s\n", plistFile.c_str(), error.c_str());
        return false;
    }
    std::string texturePath = textureFile;
    if (texturePath.empty()) {
        if (textureName.empty()) {
            std::fprintf(stderr, "frame sheet %s: no textureFileName and no texture given\n",
                         plistFile.c_str());
            return false;
        }
        const auto slash = plistFile.rfind('/');
        texturePath = slash == std::string::npos ? textureName
                                                 : plistFile.substr(0, slash + 1) + textureName;
    }
    Texture* texture = textureCache().texture(texturePath);
    if (!texture) return false; // reported by the texture cache
    const Rect bounds(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    for (const auto& e : entries) {
        const Rect& r = e.rect;
        if (r.origin.x + r.size.width > bounds.size.width ||
            r.origin.y + r.size.height > bounds.size.height) {
            std::fprintf(stderr, "frame sheet %s: frame %s lies outside %s (%dx%d)\n",
                         plistFile.c_str(), e.name.c_str(), texturePath.c_str(), texture->width(),
                         texture->height());
            return false;
        }
    }
    for (const auto& e : entries) addFrame(e.name, SpriteFrame::create(texture, e.rect, e.name).get());
    return true;
}

void FrameCache::removeAll() { mFrames.clear(); }

std::vector<std::string> FrameCache::names() const {
    std::vector<std::string> out;
    out.reserve(mFrames.size());
    for (const auto& [name, f] : mFrames) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

// --- Sheet parser -------------------------------------------------------------

namespace {

using tinyxml2::XMLElement;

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
    return ec == std::errc() ? p : b;
#else
    const char* p = b;
    auto digits = [&] { const char* start = p; while (p < e && *p >= '0' && *p <= '9') ++p; return p > start; };
    if (p < e && *p == '-') ++p;
    bool any = digits();
    if (p < e && *p == '.') {
        ++p;
        any = digits() || any;
    }
    if (!any) return b;
    if (p < e && (*p == 'e' || *p == 'E')) {
        const char* mark = p++;
        if (p < e && (*p == '+' || *p == '-')) ++p;
        if (!digits()) p = mark; // "1e" is the number 1 followed by an 'e'
    }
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
        if (p == b || !std::isfinite(f) || f < 0) return false;
        pos += static_cast<size_t>(p - b);
        return true;
    };
    if (!expect('{') || !expect('{') || !number(v[0]) || !expect(',') || !number(v[1]) ||
        !expect('}') || !expect(',') || !expect('{') || !number(v[2]) || !expect(',') ||
        !number(v[3]) || !expect('}') || !expect('}'))
        return false;
    skip();
    if (pos != s.size()) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

// The value element that follows <key>name</key> in a <dict>, or null.
const XMLElement* dictValue(const XMLElement* dict, const char* name) {
    for (const XMLElement* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        const char* t = k->GetText();
        if (t && std::string_view(t) == name) return k->NextSiblingElement();
    }
    return nullptr;
}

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
    for (const auto& e : out) names.push_back(&e.name);
    std::sort(names.begin(), names.end(), [](auto* a, auto* b) { return *a < *b; });
    for (size_t i = 1; i < names.size(); ++i)
        if (*names[i] == *names[i - 1]) {
            error = "frame " + *names[i] + " appears twice";
            return false;
        }
    if (const XMLElement* meta = dictValue(root, "metadata"); isNamed(meta, "dict")) {
        const XMLElement* tex = dictValue(meta, "textureFileName");
        if (isNamed(tex, "string") && tex->GetText()) textureName = tex->GetText();
    }
    return true;
}

} // namespace

bool parseFrameSheet(const std::string& text, std::vector<SheetEntry>& out, std::string& textureName,
                     std::string& error) {
    out.clear();
    textureName.clear();
    error.clear();
    if (parseSheet(text, out, textureName, error)) return true;
    out.clear();
    textureName.clear();
    return false;
}

} // namespace engine

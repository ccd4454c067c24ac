// BMFont text files and the labels drawn from them.
//
// Accepted lines (blank lines allowed, any order):
//   info  ...                          (read for syntax only)
//   common lineHeight=N base=N ...     (required, once)
//   page id=N file="name.png"          (ids 0..n-1, each once)
//   chars count=N                      (count not trusted)
//   char id=N x= y= width= height= xoffset= yoffset= xadvance= page= ...
//   kernings count=N / kerning first= second= amount=   (ignored)
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "FontRegistry.h"
#include "engine/Canvas.h"
#include "engine/FrameCache.h"
#include "engine/Label.h"
#include "engine/Platform.h"

namespace engine {

// Parses BMFont text into a font and lays out and draws labels with it. The parser splits each
// line into key and value pairs, checks them, and leaves the characters sorted by id, which the
// binary search here depends on. A label gets its font from the registry, or uses a plain text
// label when the registry has none to give. Layout turns the text into frames with offsets, and
// drawing turns each of those into a textured quad.
const BitmapFontChar* BitmapFont::find(int id) const {
    auto it = std::lower_bound(chars.begin(), chars.end(), id,
                               [](const BitmapFontChar& c, int v) { return c.id < v; });
    return it != chars.end() && it->id == id ? &*it : nullptr;
}

namespace {

// key and value are views into the text being parsed, so a Pair must not outlive it. quoted lets
// readInt refuse a number written in quotes.
struct Pair { std::string_view key, value; bool quoted; };

bool isKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Splits `tag key=value key="quoted value" ...`; false on a malformed pair.
bool splitLine(std::string_view line, std::string_view& tag, std::vector<Pair>& pairs, std::string& why) {
    size_t i = 0;
    auto skipBlank = [&] { while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i; };
    skipBlank();
    const size_t tagStart = i;
    while (i < line.size() && isKeyChar(line[i])) ++i;
    tag = line.substr(tagStart, i - tagStart);
    if (tag.empty()) {
        why = "expected a tag word";
        return false;
    }
    pairs.clear();
    while (true) {
        const size_t before = i;
        skipBlank();
        if (i >= line.size()) return true;
        // Nothing blank was skipped, so two items touch: file="a.png"id=0 stops here after the
        // closing quote, and char-id=1 stops after the tag.
        if (i == before) {
            why = "expected a blank before the next key";
            return false;
        }
        const size_t keyStart = i;
        while (i < line.size() && isKeyChar(line[i])) ++i;
        Pair p{line.substr(keyStart, i - keyStart), {}, false};
        if (p.key.empty() || i >= line.size() || line[i] != '=') {
            why = "expected key=value";
            return false;
        }
        ++i;
        if (i < line.size() && line[i] == '"') {
            // There is no escape character: the value runs to the next quote, and may hold blanks
            // or be empty.
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                why = "unterminated quoted value";
                return false;
            }
            p.value = line.substr(i + 1, close - i - 1);
            p.quoted = true;
            i = close + 1;
        } else {
            const size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            p.value = line.substr(valueStart, i - valueStart);
        }
        pairs.push_back(p);
    }
}

const Pair* findKey(const std::vector<Pair>& pairs, std::string_view key) {
    // When a key is repeated on a line, its first value is the one used.
    for (const auto& p : pairs)
        if (p.key == key) return &p;
    return nullptr;
}

// A whole number within [lo, hi], required.
bool readInt(const std::vector<Pair>& pairs, std::string_view key, int lo, int hi, int& out,
             std::string& why) {
    const Pair* p = findKey(pairs, key);
    if (!p) {
        why = "missing " + std::string(key);
        return false;
    }
    const char* b = p->value.data();
    const char* e = b + p->value.size();
    long long v = 0;
    auto [end, ec] = std::from_chars(b, e, v);
    // The number must be unquoted and fill the whole value, so "12px", an empty value and one too
    // large for long long are refused here along with those outside the range.
    if (p->quoted || ec != std::errc() || end != e || v < lo || v > hi) {
        why = std::string(key) + " is not a whole number in " + std::to_string(lo) + ".." + std::to_string(hi);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Keeps later sums small: x + width is at most 65536 + 65536 = 131072, well inside an int.
constexpr int kMaxCoord = 1 << 16;
// Bounds the page list, which is sized by the largest id seen: ids run from 0 to 255, so one line
// cannot make it grow past 256 entries.
constexpr int kMaxPages = 256;

} // namespace

// On failure out is reset to an empty font and error names the line, so no half-filled font
// reaches the caller. On success error is left untouched. The textures and frames are not filled
// here; the registry adds them afterwards.
bool parseBitmapFont(const std::string& text, BitmapFont& out, std::string& error) {
    out = BitmapFont{};
    bool haveCommon = false;
    std::vector<int> pageLine; // line that declared page i (0 = none yet)
    std::unordered_map<int, int> charLine; // char id -> the line that gave it
    std::vector<Pair> pairs;
    std::string why;
    int lineNo = 0;
    auto fail = [&](const std::string& message) {
        error = "line " + std::to_string(lineNo) + ": " + message;
        out = BitmapFont{};
        return false;
    };
    std::string_view all(text);
    size_t start = 0;
    while (start <= all.size()) {
        const size_t nl = all.find('\n', start);
        std::string_view line = all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        start = nl == std::string_view::npos ? all.size() + 1 : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (line.find('\0') != std::string_view::npos) return fail("NUL byte");
        std::string_view tag;
        if (!splitLine(line, tag, pairs, why)) return fail(why);

        if (tag == "info" || tag == "chars" || tag == "kernings" || tag == "kerning") continue;
        if (tag == "common") {
            if (haveCommon) return fail("second common line");
            if (!readInt(pairs, "lineHeight", 0, kMaxCoord, out.lineHeight, why) ||
                !readInt(pairs, "base", -kMaxCoord, kMaxCoord, out.base, why))
                return fail(why);
            haveCommon = true;
        } else if (tag == "page") {
            int id = 0;
            if (!readInt(pairs, "id", 0, kMaxPages - 1, id, why)) return fail(why);
            const Pair* file = findKey(pairs, "file");
            if (!file || file->value.empty()) return fail("page without a file");
            // The registry joins this name to the font's folder, so a leading slash or a ".." is
            // refused. The test is for the two dots anywhere, so "a..b.png" is refused too.
            if (file->value.front() == '/' || file->value.find("..") != std::string_view::npos)
                return fail("page file must name a picture beside the font");
            if (out.pages.size() <= static_cast<size_t>(id)) {
                out.pages.resize(static_cast<size_t>(id) + 1);
                pageLine.resize(static_cast<size_t>(id) + 1, 0);
            }
            if (pageLine[static_cast<size_t>(id)] != 0) return fail("page " + std::to_string(id) + " declared twice");
            out.pages[static_cast<size_t>(id)] = std::string(file->value);
            pageLine[static_cast<size_t>(id)] = lineNo;
        } else if (tag == "char") {
            BitmapFontChar c{};
            if (!readInt(pairs, "id", 0, 0x10FFFF, c.id, why) || !readInt(pairs, "x", 0, kMaxCoord, c.x, why) ||
                !readInt(pairs, "y", 0, kMaxCoord, c.y, why) ||
                !readInt(pairs, "width", 0, kMaxCoord, c.width, why) ||
                !readInt(pairs, "height", 0, kMaxCoord, c.height, why) ||
                !readInt(pairs, "xoffset", -kMaxCoord, kMaxCoord, c.xoffset, why) ||
                !readInt(pairs, "yoffset", -kMaxCoord, kMaxCoord, c.yoffset, why) ||
                !readInt(pairs, "xadvance", -kMaxCoord, kMaxCoord, c.xadvance, why) ||
                !readInt(pairs, "page", 0, kMaxPages - 1, c.page, why))
                return fail(why);
            // emplace leaves an existing entry alone, so it->second is still the line that gave
            // the id first.
            if (auto [it, fresh] = charLine.emplace(c.id, lineNo); !fresh)
                return fail("char " + std::to_string(c.id) + " already given on line " +
                            std::to_string(it->second));
            out.chars.push_back(c);
        } else {
            return fail("unknown line '" + std::string(tag) + "'");
        }
    }
    // Whole-file checks name the last line.
    lineNo = std::max(1, lineNo - (text.empty() || text.back() == '\n' ? 1 : 0));
    if (!haveCommon) return fail("no common line in the file");
    if (out.pages.empty()) return fail("no page line in the file");
    for (size_t i = 0; i < pageLine.size(); ++i)
        if (pageLine[i] == 0) return fail("page " + std::to_string(i) + " is never declared");
    // Checked only now because a page line may come after the characters that use it. Past this
    // point c.page is a valid index into pages.
    for (const auto& c : out.chars)
        if (static_cast<size_t>(c.page) >= out.pages.size()) {
            // fail prints lineNo, so it is pointed back at the line that gave this character.
            lineNo = charLine[c.id];
            return fail("char " + std::to_string(c.id) + " names page " + std::to_string(c.page) +
                        ", which is not declared");
        }
    // Ids are unique by now, so the order is fully determined. The sort has to come before the
    // registry builds frames, which match chars by index.
    std::sort(out.chars.begin(), out.chars.end(),
              [](const BitmapFontChar& a, const BitmapFontChar& b) { return a.id < b.id; });
    return true;
}

// --- BitmapFontLabel ----------------------------------------------------------

BitmapFontLabel::BitmapFontLabel() = default;

namespace {
constexpr float kStandInSize = 32; // points; about the height of a level number
} // namespace

RefPtr<BitmapFontLabel> BitmapFontLabel::create(const std::string& text, const std::string& fntFile) {
    RefPtr<BitmapFontLabel> l(new BitmapFontLabel());
    if (!l->init()) return nullptr;
    l->mFont = textureCache().fonts().bitmapFont(fntFile);
    if (!l->mFont) l->mStandIn = TextLabel::create(text, "", kStandInSize);
    l->mText = text;
    l->relayout();
    return l;
}

void BitmapFontLabel::setText(const std::string& text) {
    if (text == mText) return;
    mText = text;
    relayout();
}

void BitmapFontLabel::relayout() {
    mGlyphs.clear(); // keeps its capacity
    if (mStandIn) {
        mStandIn->setText(mText);
        mContentSize = mStandIn->getContentSize();
        return;
    }
    // Empty text has no size at all, not the height of one empty line.
    if (!mFont || mText.empty()) {
        mContentSize = {};
        return;
    }
    // Lay out with y measured down from the top of the first line, then flip
    // once the height is known.
    int pen = 0, widest = 0, lines = 1;
    for (size_t pos = 0; pos < mText.size();) {
        const uint32_t cp = nextCodepoint(mText, pos);
        if (cp == '\n') {
            widest = std::max(widest, pen);
            pen = 0;
            ++lines;
            continue;
        }
        const BitmapFontChar* c = mFont->find(static_cast<int>(cp));
        if (!c) continue; // a character the font lacks takes no room
        // frames runs parallel to chars, so the character's position there also picks its frame. A
        // character without area, such as a space, adds no glyph but still moves the pen.
        const size_t index = static_cast<size_t>(c - mFont->chars.data());
        if (c->width > 0 && c->height > 0)
            mGlyphs.push_back({mFont->frames[index],
                               {static_cast<float>(pen + c->xoffset),
                                static_cast<float>((lines - 1) * mFont->lineHeight + c->yoffset + c->height)}});
        pen += c->xadvance;
    }
    // The last line has no newline after it to record its width, so that is done here.
    widest = std::max(widest, pen);
    const float height = static_cast<float>(lines * mFont->lineHeight);
    // With lineHeight 40 and two lines, height is 80. A glyph on the first line with yoffset 5 and
    // height 30 has its bottom 35 below the top, which becomes 80 - 35 = 45; the same glyph on the
    // second line gives 80 - 75 = 5.
    for (auto& g : mGlyphs) g.offset.y = height - g.offset.y; // now the quad's bottom-left, y up
    mContentSize = {static_cast<float>(std::max(0, widest)), height};
}

void BitmapFontLabel::draw(Canvas& canvas, const Affine& world, float opacity) {
    if (mStandIn) mStandIn->draw(canvas, world, opacity);
    const Color4B tint{mColor.r, mColor.g, mColor.b, static_cast<uint8_t>(std::lround(255.0f * opacity))};
    for (const auto& g : mGlyphs) {
        const Rect r = g.frame->rect();
        const Vec2 o = g.offset;
        // The order is bottom-left, bottom-right, top-right, top-left, as Canvas::drawImage
        // expects. Each corner is transformed by itself, so a rotated label keeps its shape.
        const Vec2 corners[4] = {world.apply(o), world.apply({o.x + r.size.width, o.y}),
                                 world.apply({o.x + r.size.width, o.y + r.size.height}),
                                 world.apply({o.x, o.y + r.size.height})};
        canvas.drawImage(g.frame->texture(), r, corners, tint);
    }
}

} // namespace engine

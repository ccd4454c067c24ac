// The scene-tree dump used by the runner and the scenario tests.
#include "engine/TreeDump.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "FontRegistry.h"

namespace engine {

// Appends the text as a quoted JSON string. It must not be null; dumpNode writes a bare null for a
// missing image or text itself.
void appendJsonString(std::string& out, const char* text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    const std::string s(text);
    for (size_t pos = 0; pos < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[pos]);
        if (c >= 0x80) {
            const size_t start = pos;
            // Moves pos past the whole sequence, so the bytes from start to pos can be copied
            // unchanged.
            const uint32_t cp = nextCodepoint(s, pos);
            // A replacement character really present in the text is the three bytes EF BF BD and
            // is copied. The same code point from other bytes means they were malformed, and it is
            // written as an escape to keep the output valid UTF-8.
            if (cp == 0xFFFD && !(pos - start == 3 && s.compare(start, 3, "\xEF\xBF\xBD") == 0))
                out += "\\ufffd";
            else
                out.append(s, start, pos - start);
            continue;
        }
        ++pos;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

namespace {

void appendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null"; // JSON has no NaN or infinity
        return;
    }
    // Negative zero compares equal to zero, so this assignment drops its sign and equal positions
    // print alike.
    if (v == 0) v = 0; // no "-0"
    char buf[32];
    // Shortest text that reads back as the same float: stable across runs.
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
    // Narrowed to float first, so 0.1f prints as 0.1 and not with the extra digits of its double
    // value.
    out.append(buf, ec == std::errc() ? end : buf);
#else
    // A standard library without float to_chars (the browser build's): the
    // fewest digits that read back as the same float.
    const float f = static_cast<float>(v);
    int n = 0;
    // Nine significant digits are enough for any float to read back the same, so the loop ends
    // with a faithful text at the latest there.
    for (int digits = 1; digits <= 9; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    out.append(buf, n > 0 ? static_cast<size_t>(n) : 0);
#endif
}

// Starts with a comma, so it cannot write an object's first key; dumpNode writes "frame" by hand
// for that reason. The key is not escaped and must be plain text.
void appendKey(std::string& out, const char* key) {
    out += ",\"";
    out += key;
    out += "\":";
}

// Writes one JSON object per line, a parent before its children, so the depth values and the line
// order are enough to rebuild the tree.
void dumpNode(Node* n, uint64_t frame, int depth, std::string& out) {
    out += "{\"frame\":";
    out += std::to_string(frame);
    appendKey(out, "depth");
    out += std::to_string(depth);
    appendKey(out, "kind");
    appendJsonString(out, n->kindName());
    appendKey(out, "image");
    // A node without an image gives null, which stays distinct from an empty name.
    if (const char* image = n->shownImage()) appendJsonString(out, image);
    else out += "null";
    appendKey(out, "text");
    if (const char* text = n->shownText()) appendJsonString(out, text);
    else out += "null";
    const Vec2 p = n->getPosition(), w = n->worldPosition();
    const Size s = n->getContentSize();
    appendKey(out, "x"); appendNumber(out, p.x);
    appendKey(out, "y"); appendNumber(out, p.y);
    appendKey(out, "wx"); appendNumber(out, w.x);
    appendKey(out, "wy"); appendNumber(out, w.y);
    appendKey(out, "w"); appendNumber(out, s.width);
    appendKey(out, "h"); appendNumber(out, s.height);
    appendKey(out, "sx"); appendNumber(out, n->getScaleX());
    appendKey(out, "sy"); appendNumber(out, n->getScaleY());
    appendKey(out, "rotation"); appendNumber(out, n->getRotation());
    appendKey(out, "visible");
    out += n->isVisible() ? "true" : "false";
    appendKey(out, "z");
    out += std::to_string(n->getLocalOrder());
    appendKey(out, "opacity");
    out += std::to_string(n->getOpacity());
    appendKey(out, "tag");
    out += std::to_string(n->getTag());
    out += "}\n";
    for (const auto& c : n->getChildren()) dumpNode(c.get(), frame, depth + 1, out);
}

} // namespace

// Appends to what out already holds, so several frames can share one string. A null root adds
// nothing.
void dumpTree(Node* root, uint64_t frame, std::string& out) {
    if (root) dumpNode(root, frame, 0, out);
}

} // namespace engine

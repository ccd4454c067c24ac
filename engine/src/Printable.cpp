#include "engine/Printable.h"

#include <cstddef>

namespace engine {

namespace {

// The length of the well-formed UTF-8 character at `p` (of `n` bytes left),
// or 0: no overlong forms, no surrogates, nothing past U+10FFFF.
size_t utf8Length(const unsigned char* p, size_t n) {
    const unsigned char b = p[0];
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) length = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (n < length || p[1] < low || p[1] > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return length;
}

} // namespace

std::string printable(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // C1 controls (U+0080..U+009F, C2 80..C2 9F) are controls too.
        const size_t length = b >= 0x80 ? utf8Length(p + i, n - i) : 0;
        if (length > 0 && !(b == 0xC2 && p[i + 1] < 0xA0)) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
        ++i;
    }
    return out;
}

} // namespace engine

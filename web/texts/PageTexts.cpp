// Writes rotorfall-texts.js, the shell's texts in both languages for the
// page to show before its program has loaded (the loading line, the errors
// and the storage notices among them): the same tables as every other shell
// text, so each has its Chinese beside its English. Run at build time under
// node; prints the script on standard output.
#include <cstdint>
#include <cstdio>
#include <string>

#include "ShellText.h"

namespace {

// A JavaScript string literal, non-ASCII letters as \uXXXX (pairs above
// U+FFFF), so the file reads the same whatever encoding it is served with.
std::string literal(const std::string& s) {
    std::string out = "\"";
    char escape[16];
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t code = c;
        size_t length = 1;
        if (c >= 0xF0) code = c & 0x07u, length = 4;
        else if (c >= 0xE0) code = c & 0x0Fu, length = 3;
        else if (c >= 0xC0) code = c & 0x1Fu, length = 2;
        for (size_t k = 1; k < length && i + k < s.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        i += length;
        if (code == '"' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code >= 0x20 && code < 0x7F) {
            out += static_cast<char>(code);
        } else if (code > 0xFFFF) {
            const uint32_t v = code - 0x10000;
            std::snprintf(escape, sizeof escape, "\\u%04X\\u%04X", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
            out += escape;
        } else {
            std::snprintf(escape, sizeof escape, "\\u%04X", code);
            out += escape;
        }
    }
    return out + "\"";
}

void table(const char* code, frontend::Language language, bool last) {
    std::printf("  %s: {\n", literal(code).c_str());
    for (int i = 0; i < static_cast<int>(frontend::Text::Count); ++i) {
        const auto key = static_cast<frontend::Text>(i);
        std::printf("    %s: %s%s\n", literal(frontend::textName(key)).c_str(),
                    literal(frontend::text(key, language)).c_str(), i + 1 < static_cast<int>(frontend::Text::Count) ? "," : "");
    }
    std::printf("  }%s\n", last ? "" : ",");
}

} // namespace

int main() {
    std::printf("// Made at build time from the shell's text tables (frontend/ShellText.cpp).\n");
    std::printf("window.rotorfallTexts = {\n");
    table("en", frontend::Language::English, false);
    table("zh", frontend::Language::Chinese, true);
    std::printf("};\n");
    return 0;
}

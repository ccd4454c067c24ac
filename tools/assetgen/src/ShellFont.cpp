// The phone's face for the shell's Chinese texts: WenQuanYi Micro Hei cut
// down with HarfBuzz's subsetter to the letters of the shell's Chinese table
// (frontend/ShellText.cpp, compiled into this tool) and printable ASCII. The
// engine's own label face has no CJK letters, and a phone's system fonts are
// not ours to count on; the whole collection is 5 MB, the cut a few hundred KB.
#include <hb-subset.h>
#include <hb.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "Output.h"
#include "ShellText.h"

namespace assetgen {

namespace {

// UTF-8 to code points; the tables are our own source text, so a malformed
// sequence is a fault of the table and fails the build.
void addCodepoints(const std::string& s, std::set<uint32_t>& out) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size())
            throw std::runtime_error("malformed UTF-8 in the shell's Chinese table: " + s);
        uint32_t cp = extra == 0 ? b : b & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) throw std::runtime_error("malformed UTF-8 in the shell's Chinese table: " + s);
            cp = (cp << 6) | (c & 0x3Fu);
        }
        out.insert(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

std::set<uint32_t> shellChineseLetters() {
    std::set<uint32_t> letters;
    for (uint32_t c = 0x20; c < 0x7F; ++c) letters.insert(c); // numbers and names filled into the texts
    for (int k = 0; k < static_cast<int>(frontend::Text::Count); ++k)
        if (const char* t = frontend::ownText(static_cast<frontend::Text>(k), frontend::Language::Chinese))
            addCodepoints(t, letters);
    return letters;
}

struct HbDeleter {
    void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
    void operator()(hb_face_t* f) const { hb_face_destroy(f); }
    void operator()(hb_font_t* f) const { hb_font_destroy(f); }
    void operator()(hb_subset_input_t* i) const { hb_subset_input_destroy(i); }
};
template <class T> using HbPtr = std::unique_ptr<T, HbDeleter>;

uint32_t readU32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(at + k < b.size() ? b[at + k] : 0);
    return v;
}

void writeU32(std::string& b, size_t at, uint32_t v) {
    for (size_t k = 0; k < 4; ++k) b[at + k] = static_cast<char>((v >> (24 - 8 * k)) & 0xFF);
}

// The sfnt checksum: big-endian words summed, the last one padded with zeros.
uint32_t checksum(const std::string& b, size_t at, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4) sum += readU32(b, at + i);
    return sum;
}

// WenQuanYi Micro Hei marks itself "editable embedding" (OS/2 fsType 8), a
// restriction its licences do not make; the subset is marked installable
// (fsType 0), with the table's and the file's checksums made again.
void allowInstallableEmbedding(std::string& font) {
    if (font.size() < 12) throw std::runtime_error("the subset is no sfnt font");
    const size_t tables = (static_cast<size_t>(static_cast<unsigned char>(font[4])) << 8) |
                          static_cast<unsigned char>(font[5]);
    size_t os2 = 0, head = 0;
    for (size_t t = 0; t < tables; ++t) {
        const size_t record = 12 + 16 * t;
        if (record + 16 > font.size()) throw std::runtime_error("the subset's table directory is cut short");
        const std::string tag = font.substr(record, 4);
        const size_t offset = readU32(font, record + 8), length = readU32(font, record + 12);
        if (offset > font.size() || length > font.size() - offset)
            throw std::runtime_error("the subset's table " + tag + " lies outside it");
        if (tag == "OS/2" && length >= 10) os2 = record;
        if (tag == "head" && length >= 12) head = record;
    }
    if (!os2 || !head) throw std::runtime_error("the subset has no OS/2 or head table");
    const size_t os2At = readU32(font, os2 + 8), headAt = readU32(font, head + 8);
    font[os2At + 8] = font[os2At + 9] = 0;
    writeU32(font, os2 + 4, checksum(font, os2At, readU32(font, os2 + 12)));
    writeU32(font, headAt + 8, 0);
    writeU32(font, head + 4, checksum(font, headAt, readU32(font, head + 12)));
    writeU32(font, headAt + 8, 0xB1B0AFBAu - checksum(font, 0, font.size()));
}

std::string subsetFont(const char* path, const std::set<uint32_t>& letters) {
    HbPtr<hb_blob_t> blob(hb_blob_create_from_file_or_fail(path));
    if (!blob) throw std::runtime_error(std::string("cannot read font ") + path);
    HbPtr<hb_face_t> face(hb_face_create(blob.get(), 0)); // the collection's first face: the proportional one
    HbPtr<hb_font_t> font(hb_font_create(face.get()));
    HbPtr<hb_subset_input_t> input(hb_subset_input_create_or_fail());
    if (!input) throw std::runtime_error("out of memory");
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (uint32_t cp : letters) {
        hb_codepoint_t glyph = 0;
        if (!hb_font_get_nominal_glyph(font.get(), cp, &glyph))
            throw std::runtime_error("the CJK font has no letter U+" + std::to_string(cp) +
                                     " of the shell's Chinese table");
        hb_set_add(unicodes, cp);
    }
    HbPtr<hb_face_t> cut(hb_subset_or_fail(face.get(), input.get()));
    if (!cut) throw std::runtime_error(std::string("cannot subset font ") + path);
    HbPtr<hb_blob_t> bytes(hb_face_reference_blob(cut.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(bytes.get(), &length);
    if (!data || length == 0) throw std::runtime_error(std::string("empty subset of font ") + path);
    std::string sfnt(data, length);
    allowInstallableEmbedding(sfnt);
    return sfnt;
}

} // namespace

void addShellFont(AssetList& list) {
    list.add(frontend::kChineseTextFont, Group::Other, [](const std::string& root) {
        const std::string fontName = frontend::kChineseTextFont;
        const std::string licenceName = fontName.substr(0, fontName.rfind('.')) + ".LICENSE.txt";
        const std::set<uint32_t> letters = shellChineseLetters();
        saveBytes(root, fontName, subsetFont(ROTORFALL_CJK_FONT, letters));
        const std::string header =
            "\"" + fontName + "\" is a subset of WenQuanYi Micro Hei (Debian package\n"
            "fonts-wqy-microhei, file " ROTORFALL_CJK_FONT ", its first face),\n"
            "cut down by the Rotorfall asset generator to the " + std::to_string(letters.size()) +
            " letters of the game's\n"
            "Chinese texts, and marked for installable embedding (OS/2 fsType 0; the original\n"
            "says \"editable embedding\", a restriction its licences do not make).\n"
            "It is distributed under the Apache License 2.0, one of the two licences the font is\n"
            "offered under. The font's copyright and licence follow, then the Apache License's text.\n\n";
        saveBytes(root, licenceName,
                  header + readFile(ROTORFALL_CJK_FONT_LICENSE) + "\n" + readFile(ROTORFALL_APACHE_LICENSE));
    });
}

} // namespace assetgen

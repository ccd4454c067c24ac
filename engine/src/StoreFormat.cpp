// The key-value store's file format: escaping, the writer and the reader.
#include <zlib.h>

#include <charconv>
#include <cstring>

#include "engine/KeyValueStore.h"

namespace engine {

namespace {

constexpr const char* kHeaderPrefix = "rotorfall-store ";
constexpr int kVersion = KeyValueStore::kFormatVersion; // written; 1 up to it are read
// Cannot be taken for an entry, since entry lines begin with i or s and a tab.
constexpr const char* kClosing = "end\t";
// Skipped at the start of a text when reading; serialize() does not write it.
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// Length of the valid UTF-8 sequence starting at s[i], or 0 if there is none
// (overlong forms, surrogates and code points past U+10FFFF are invalid).
size_t utf8SequenceLength(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t len;
    uint32_t cp;
    // C0 and C1 could only begin overlong forms, and bytes above F4 only code points past
    // U+10FFFF, so both fall through to 0. That is also why two-byte sequences need no range check
    // below.
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
    else return 0;
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 130, then 8364,
        // which is U+20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
    if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
    return len;
}

// What a field may hold as it stands, for the writer and the reader alike:
// valid UTF-8 with no control byte below 0x20. The writer escapes exactly
// the bytes outside that (and the backslash); the reader refuses them raw.
bool isRawControl(unsigned char c) { return c < 0x20; }

// Keys and texts are written so that a line never holds a raw tab, newline,
// carriage return or other control byte, and the file is always valid UTF-8:
// bytes that are not part of valid UTF-8 are written as \xHH and read back
// as the same byte, so any std::string survives a round trip.
void appendEscaped(std::string& out, const std::string& s) {
    static const char* kHex = "0123456789abcdef";
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
        case '\\': out += "\\\\"; ++i; continue;
        case '\t': out += "\\t"; ++i; continue;
        case '\n': out += "\\n"; ++i; continue;
        case '\r': out += "\\r"; ++i; continue;
        default: break;
        }
        // Control bytes are given length 0 like invalid ones, so both take the hex form one byte
        // at a time: 0xFF is written as \xff.
        const size_t len = isRawControl(c) ? 0 : utf8SequenceLength(s, i);
        if (len == 0) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
        } else {
            out.append(s, i, len);
            i += len;
        }
    }
}

// Upper case is accepted too, though the writer uses lower case only.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes appendEscaped() for the bytes from p up to but not including end. On failure why is set
// and out may hold the part decoded so far. UTF-8 is not checked here, because parse() has already
// checked the whole line.
bool unescape(const char* p, const char* end, std::string& out, std::string& why) {
    out.clear();
    while (p < end) {
        const char c = *p++;
        if (c != '\\') {
            if (isRawControl(static_cast<unsigned char>(c))) {
                why = "raw control character";
                return false;
            }
            out += c;
            continue;
        }
        if (p == end) {
            why = "backslash at end of field";
            return false;
        }
        const char e = *p++;
        switch (e) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            // Each digit is read only if it lies before end, so a field cut off after \x or after
            // one digit is refused.
            const int hi = p < end ? hexDigit(p[0]) : -1;
            const int lo = p + 1 < end ? hexDigit(p[1]) : -1;
            if (hi < 0 || lo < 0) {
                why = "bad \\x escape";
                return false;
            }
            // May make a byte that is not valid UTF-8, or a zero byte: \xff gives 15 * 16 + 15 =
            // 255. This is what lets any string come back unchanged.
            out += static_cast<char>(hi * 16 + lo);
            p += 2;
            break;
        }
        default:
            why = std::string("unknown escape \\") + e;
            return false;
        }
    }
    return true;
}

// The whole range must be one number: "12a" fails because parsing stops before the end, and
// "2147483648" because it does not fit. An empty range is refused too.
bool parseInt32(const char* p, const char* end, int32_t& out) {
    if (p == end || *p == '+') return false;
    const auto result = std::from_chars(p, end, out, 10);
    return result.ec == std::errc() && result.ptr == end;
}

bool parseHeader(const std::string& line, int& version, std::string& why) {
    const size_t prefix = std::strlen(kHeaderPrefix);
    // The prefix is compared first, so a line shorter than it never reaches the pointer
    // arithmetic.
    if (line.compare(0, prefix, kHeaderPrefix) != 0 ||
        !parseInt32(line.data() + prefix, line.data() + line.size(), version)) {
        why = "not a rotorfall store (wrong header)";
        return false;
    }
    if (version < 1 || version > kVersion) {
        why = "unsupported store version " + std::to_string(version);
        return false;
    }
    return true;
}

// Takes the CRC so far and returns it extended by these bytes, so feeding pieces in order gives
// the same value as feeding them joined.
uint32_t crcOf(uint32_t crc, const std::string& bytes) {
    return static_cast<uint32_t>(
        crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Fills from the right, keeping leading zeros: 0x1a2b becomes "00001a2b". The closing line relies
// on the fixed width of eight.
std::string hex8(uint32_t v) {
    static const char* kHex = "0123456789abcdef";
    std::string out(8, '0');
    for (int i = 7; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = kHex[v & 15];
    return out;
}

// "end<TAB>COUNT<TAB>CRC" against the entries and the CRC of the lines before it.
bool checkClosing(const std::string& line, int entries, uint32_t crc, std::string& why) {
    const size_t start = std::strlen(kClosing);
    const size_t tab = line.find('\t', start);
    int32_t count = 0;
    if (tab == std::string::npos || !parseInt32(line.data() + start, line.data() + tab, count) ||
        line.size() - tab - 1 != 8) {
        why = "bad closing line (expected end<TAB>COUNT<TAB>CRC)";
        return false;
    }
    // Only lower-case digits pass, matching hex8(), since the checksum is compared as text.
    for (size_t i = tab + 1; i < line.size(); ++i) {
        if (!((line[i] >= '0' && line[i] <= '9') || (line[i] >= 'a' && line[i] <= 'f'))) {
            why = "bad closing line (expected end<TAB>COUNT<TAB>CRC)";
            return false;
        }
    }
    // Compared before the checksum, so lost or added entries are reported by their number and not
    // merely as damage.
    if (count != entries) {
        why = "the closing line counts " + std::to_string(count) + " entries, the file has " +
              std::to_string(entries);
        return false;
    }
    if (line.compare(tab + 1, 8, hex8(crc)) != 0) {
        why = "checksum mismatch: the file is damaged or was edited";
        return false;
    }
    return true;
}

} // namespace

// Looks at the first line only and returns 0 if it holds no valid version. Unlike parseHeader() it
// does not refuse versions above kVersion, so a newer file's number can still be learnt.
int KeyValueStore::fileVersion(const std::string& text) {
    const size_t start = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    const size_t prefix = std::strlen(kHeaderPrefix);
    if (text.compare(start, prefix, kHeaderPrefix) != 0) return 0;
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    int32_t version = 0;
    const char* digits = text.data() + start + prefix;
    if (start + prefix > end || !parseInt32(digits, text.data() + end, version) || version < 1) return 0;
    return version;
}

std::string KeyValueStore::serialize() const {
    std::string out = kHeaderPrefix + std::to_string(kVersion) + "\n";
    for (const auto& [key, entry] : mEntries) {
        out += entry.isInt ? "i\t" : "s\t";
        appendEscaped(out, key);
        out += '\t';
        if (entry.isInt) out += std::to_string(entry.i);
        else appendEscaped(out, entry.s);
        out += '\n';
    }
    // Covers the header and the entry lines with their newlines, so it must be taken before the
    // closing line is appended. parse() adds up the same bytes.
    const uint32_t crc = crcOf(static_cast<uint32_t>(crc32(0L, Z_NULL, 0)), out);
    out += kClosing + std::to_string(mEntries.size()) + "\t" + hex8(crc) + "\n";
    return out;
}

// On success out holds every entry and badLine is 0. On failure badLine is the line number,
// counted from 1, and why the reason; out may then hold the entries read before the fault, so it
// must not be used as the store's content.
bool KeyValueStore::parse(const std::string& text, std::map<std::string, Entry>& out,
                          int& badLine, std::string& why) {
    out.clear();
    badLine = 0;
    why.clear();
    int lineNo = 0, version = 0, entries = 0;
    bool closed = false;
    uint32_t crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
    size_t pos = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    std::string key, value;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        // For a last line without a newline this lands past the end of the text and ends the loop,
        // so the final newline may be missing.
        pos = end + 1;
        ++lineNo;
        badLine = lineNo;
        // Even a blank line counts as text here, because this test comes before blank lines are
        // skipped.
        if (closed) {
            why = "text after the closing line";
            return false;
        }
        // Removed before the checksum, which always adds a plain newline, so a file whose line
        // ends became CR LF still matches.
        if (!line.empty() && line.back() == '\r') line.pop_back(); // edited on another system
        for (size_t i = 0; i < line.size();) {
            const size_t len = utf8SequenceLength(line, i);
            if (len == 0) {
                why = "invalid UTF-8";
                return false;
            }
            i += len;
        }
        if (lineNo == 1) {
            if (!parseHeader(line, version, why)) return false;
            crc = crcOf(crcOf(crc, line), "\n");
            continue;
        }
        // Version 1 has no closing line, so there such a line falls through and is refused as an
        // entry.
        if (version >= 2 && line.compare(0, std::strlen(kClosing), kClosing) == 0) {
            if (!checkClosing(line, entries, crc, why)) return false;
            closed = true;
            continue;
        }
        // Taken before the blank-line test, so blank lines count towards the checksum but not
        // towards the number of entries.
        crc = crcOf(crcOf(crc, line), "\n");
        if (line.empty()) continue; // a person may leave blank lines
        if (line.size() < 2 || (line[0] != 'i' && line[0] != 's') || line[1] != '\t') {
            why = "expected 'i<TAB>' or 's<TAB>'";
            return false;
        }
        // A tab inside a key is written as \t, so the first raw tab after the type ends the key. A
        // further raw tab in the value is refused by unescape() or parseInt32().
        const size_t tab = line.find('\t', 2);
        if (tab == std::string::npos) {
            why = "missing value";
            return false;
        }
        const char* base = line.data();
        if (!unescape(base + 2, base + tab, key, why)) return false;
        Entry entry{line[0] == 'i', 0, {}};
        const char* v = base + tab + 1;
        const char* vend = base + line.size();
        if (entry.isInt) {
            if (!parseInt32(v, vend, entry.i)) {
                why = "not a 32-bit decimal integer";
                return false;
            }
        } else if (!unescape(v, vend, entry.s, why)) {
            return false;
        }
        // Keys are compared after unescaping, so "a" and "\x61" are the same key. emplace() leaves
        // the first entry in place.
        if (!out.emplace(key, std::move(entry)).second) {
            why = "key appears twice";
            return false;
        }
        ++entries;
    }
    // Also reached by a text that holds nothing but a byte order mark.
    if (lineNo == 0) {
        badLine = 1;
        why = "empty file";
        return false;
    }
    if (version >= 2 && !closed) {
        // Points at the line after the last one read, where the closing line was expected.
        badLine = lineNo + 1;
        why = "the closing line is missing: the file is cut short";
        return false;
    }
    badLine = 0;
    return true;
}

} // namespace engine

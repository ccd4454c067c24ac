// The structural check of picture files (PNG chunk CRCs, JPEG end marker)
// and the reading of their headers and pixels by the format's own library.
#include "PictureCheck.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <zlib.h>

#include "PictureCodecs.h"

namespace engine {

namespace {

uint32_t crc32(const unsigned char* data, size_t n) {
    return static_cast<uint32_t>(::crc32_z(0UL, data, n));
}

uint32_t bigEndian32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

bool pngIsWhole(const unsigned char* p, size_t n, std::string& why) {
    size_t pos = 8;
    bool first = true, sawData = false;
    while (true) {
        if (n - pos < 12) {
            why = "cut short (no IEND chunk)";
            return false;
        }
        const uint32_t length = bigEndian32(p + pos);
        const unsigned char* type = p + pos + 4;
        if (length > n - pos - 12) {
            why = "cut short (a chunk runs past the end)";
            return false;
        }
        if (crc32(type, 4 + static_cast<size_t>(length)) != bigEndian32(type + 4 + length)) {
            why = "damaged (a chunk's CRC does not match)";
            return false;
        }
        if (first && std::memcmp(type, "IHDR", 4) != 0) {
            why = "damaged (the first chunk is not IHDR)";
            return false;
        }
        first = false;
        if (std::memcmp(type, "IDAT", 4) == 0) sawData = true;
        pos += 12 + static_cast<size_t>(length);
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    if (!sawData) why = "damaged (no image data)";
    return sawData;
}

bool jpegIsWhole(const unsigned char* p, size_t n, std::string& why) {
    while (n > 2 && (p[n - 1] == 0 || p[n - 1] == '\n' || p[n - 1] == '\r' || p[n - 1] == ' ')) --n;
    // Inside the coded data 0xFF is always followed by 0x00 or a restart
    // marker, so FF D9 at the end is the end-of-image marker.
    if (n < 4 || p[n - 2] != 0xFF || p[n - 1] != 0xD9) {
        why = "cut short (no end-of-image marker)";
        return false;
    }
    return true;
}

uint16_t bigEndian16(const unsigned char* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// The size a header claims, read as two numbers at their place (PNG's IHDR,
// JPEG's frame header found by walking the marker segments' lengths), with
// no table read: enough to give a stand-in the picture's size.
bool claimedSize(codecs::Format format, const unsigned char* p, size_t n, int& w, int& h) {
    if (format == codecs::Format::Png) {
        if (n < 24 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
        const uint32_t pw = bigEndian32(p + 16), ph = bigEndian32(p + 20);
        if (pw < 1 || ph < 1 || pw > INT32_MAX || ph > INT32_MAX) return false;
        w = static_cast<int>(pw);
        h = static_cast<int>(ph);
        return true;
    }
    size_t pos = 2;
    while (pos + 4 <= n) {
        if (p[pos] != 0xFF) return false;
        const unsigned char marker = p[pos + 1];
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return false; // no frame before the data
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            pos += 2;
            continue;
        }
        const size_t length = bigEndian16(p + pos + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8 || pos + 9 > n) return false;
            h = bigEndian16(p + pos + 5);
            w = bigEndian16(p + pos + 7);
            return w > 0 && h > 0;
        }
        // Deliberate: a length too short to count its own two bytes is no end
        // of the search, as the decoder goes on right after it (and refuses a
        // table that short when it reads it).
        pos += 2 + std::max<size_t>(length, 2);
    }
    return false;
}

} // namespace

bool pictureIsWhole(const std::string& bytes, std::string& why) {
    why.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    switch (codecs::formatOf(bytes)) {
    case codecs::Format::Png: return pngIsWhole(p, bytes.size(), why);
    case codecs::Format::Jpeg: return jpegIsWhole(p, bytes.size(), why);
    case codecs::Format::None: break;
    }
    why = "not a picture (neither PNG nor JPEG)";
    return false;
}

PictureFacts inspectPicture(const std::string& bytes) {
    PictureFacts f;
    const codecs::Format format = codecs::formatOf(bytes);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (format == codecs::Format::None) {
        f.why = "not a picture (neither PNG nor JPEG)";
        return f;
    }
    f.header = claimedSize(format, p, bytes.size(), f.width, f.height);
    if (!f.header) {
        f.width = f.height = 0;
        f.why = "not a picture (no size in its header)";
        return f;
    }
    if (!pictureIsWhole(bytes, f.why)) return f;
    int w = 0, h = 0;
    if (!codecs::readHeader(format, bytes, w, h, f.why)) return f;
    if (w != f.width || h != f.height) {
        f.why = "damaged (its header gives two sizes)";
        return f;
    }
    f.whole = true;
    return f;
}

bool decodePicture(const std::string& bytes, DecodedPicture& out) {
    std::string why;
    if (!pictureIsWhole(bytes, why)) {
        out = DecodedPicture{};
        out.why = why;
        return false;
    }
    return codecs::decode(codecs::formatOf(bytes), bytes, out);
}

} // namespace engine

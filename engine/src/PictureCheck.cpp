// The structural check of picture files (PNG chunk CRCs, JPEG end marker).
#include "PictureCheck.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <zlib.h>

#include "stb_image.h"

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

} // namespace

bool pictureIsWhole(const std::string& bytes, std::string& why) {
    why.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= 8 && std::memcmp(p, kPng, 8) == 0) return pngIsWhole(p, n, why);
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xD8) return jpegIsWhole(p, n, why);
    return true;
}

PictureFacts inspectPicture(const std::string& bytes) {
    PictureFacts f;
    f.header = bytes.size() <= static_cast<size_t>(INT32_MAX) &&
               stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                     &f.width, &f.height, &f.channels) &&
               f.width > 0 && f.height > 0;
    if (!f.header) {
        f.why = "not a picture";
        return f;
    }
    f.whole = pictureIsWhole(bytes, f.why);
    return f;
}

} // namespace engine

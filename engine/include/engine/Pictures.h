// Picture files' bytes (PNG or JPEG): what they say of themselves, and their
// RGBA pixels for the drawing backends. The bytes may come from anywhere:
// libpng and libjpeg-turbo read them, each stopped at the first fault with a
// reason. Both take bytes already read, so one reading of a file serves both.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes, rows top down
    std::string why;           // what is wrong when decoding failed
};

// Pictures larger than this on a side, or in all, are refused unread: a
// header may claim anything, and the pixels would be a burden.
constexpr int kLargestPictureSide = 8192;
constexpr int64_t kLargestPictureArea = int64_t{4096} * 4096;

// What a picture file's bytes say of it: the size its header claims, and
// whether it is whole: its structure complete and every header and table up
// to the pixel data accepted by libpng or libjpeg-turbo. `why` says what is
// wrong when it cannot be used. Nothing is decoded: decodePicture does
// that, for the backends that draw.
struct PictureFacts {
    bool header = false; // a PNG or JPEG header claiming a size above 0
    bool whole = false;  // and the rest of the file is there, undamaged
    int width = 0, height = 0;
    std::string why;
};
PictureFacts inspectPicture(const std::string& bytes);

// True with `out` filled, or false with only `out.why` set.
bool decodePicture(const std::string& bytes, DecodedPicture& out);

} // namespace engine

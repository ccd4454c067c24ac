// Whether the bytes of a picture file are a whole picture: a file cut short
// or damaged in a copy has a header that still reads, so the size alone says
// nothing. Checked without decoding, by the file's own structure.
#pragma once
#include <string>

namespace engine {

// PNG: every chunk's length fits and its CRC matches, up to IEND.
// JPEG: starts with SOI and ends with EOI (nothing but padding after it).
// Other formats: only the header is read. `why` says what is wrong.
bool pictureIsWhole(const std::string& bytes, std::string& why);

// What a picture file's bytes say of it: its size, from the header, and
// whether it is whole. `why` says what is wrong when it cannot be used.
struct PictureFacts {
    bool header = false; // a picture's header with a size above 0
    bool whole = false;  // and the rest of the file is there, undamaged
    int width = 0, height = 0, channels = 0;
    std::string why;
};
PictureFacts inspectPicture(const std::string& bytes);

} // namespace engine

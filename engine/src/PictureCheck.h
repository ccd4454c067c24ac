// Whether the bytes of a picture file are a whole picture: a file cut short
// or damaged in a copy has a header that still reads, so the size alone says
// nothing. Checked without decoding, by the file's own structure.
#pragma once
#include <string>

#include "engine/Pictures.h"

namespace engine {

// PNG: every chunk's length fits and its CRC matches, up to IEND.
// JPEG: starts with SOI and ends with EOI (nothing but padding after it).
// Other formats are not pictures of the tree. `why` says what is wrong.
bool pictureIsWhole(const std::string& bytes, std::string& why);

} // namespace engine

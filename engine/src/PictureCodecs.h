// The two picture formats of the tree, read by their reference libraries:
// libpng for PNG and libjpeg-turbo for JPEG.
#pragma once
#include <string>

#include "engine/Pictures.h"

namespace engine::codecs {

enum class Format { None, Png, Jpeg };
Format formatOf(const std::string& bytes);

// The size the header gives, after the library has read every table up to
// the pixel data (JPEG: quantisation and Huffman tables, frame, scan header).
bool readHeader(Format format, const std::string& bytes, int& width, int& height, std::string& why);

// The whole picture as RGBA. A JPEG the library had to patch up (a warning
// such as data cut short) counts as a failure.
bool decode(Format format, const std::string& bytes, DecodedPicture& out);

} // namespace engine::codecs

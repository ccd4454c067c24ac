// PNG through libpng's simplified reader, JPEG through libjpeg-turbo with its
// errors turned into a jump back here (the library's own way of stopping).
#include "PictureCodecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace engine::codecs {

namespace {

// Sides are tested before the area, and || stops at the first hit, so w * h is multiplied only
// once both sides are within kLargestPictureSide. The long long parameters take the libraries'
// unsigned sizes without wrapping them negative.
bool sizeIsUsable(long long w, long long h, std::string& why) {
    if (w < 1 || h < 1) {
        why = "not a picture (no size)";
        return false;
    }
    if (w > kLargestPictureSide || h > kLargestPictureSide || w * h > kLargestPictureArea) {
        why = "too large (" + std::to_string(w) + " x " + std::to_string(h) + ")";
        return false;
    }
    return true;
}

// --- PNG ------------------------------------------------------------------------

bool readPng(const std::string& bytes, bool pixels, DecodedPicture& out) {
    // The zeroed struct with its version set is what libpng requires before a read begins; its
    // opaque pointer must start out null.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Each failure after this point goes through here so that libpng's read state is released.
    const auto fail = [&](const std::string& why) {
        out.why = why;
        png_image_free(&image);
        return false;
    };
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return fail(std::string("damaged (") + image.message + ")");
    if (!sizeIsUsable(image.width, image.height, out.why)) return fail(out.why);
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // The size is known once the read has begun, so a header-only call ends here with no pixel
    // buffer allocated.
    if (!pixels) {
        png_image_free(&image);
        return true;
    }
    // Must come before PNG_IMAGE_SIZE, which works out the byte count from this format: four bytes
    // a pixel, so 100 x 50 needs 20000. libpng converts palette, grey and 16-bit files to it.
    image.format = PNG_FORMAT_RGBA;
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    // A row stride of 0 means tightly packed rows, top row first. No background colour is needed
    // because the output keeps its alpha.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
        return fail(std::string("damaged (") + image.message + ")");
    png_image_free(&image);
    return true;
}

// --- JPEG -----------------------------------------------------------------------

// A valid file needs a few scans; thousands of tiny ones only cost time.
constexpr int kMostScans = 256;

// The callbacks get only the library's common struct; its err pointer, cast back to this type, is
// how they reach the jump buffer and the message.
struct JpegErrors {
    jpeg_error_mgr mgr;  // first: the library hands back a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool warned;
};

// libjpeg requires that error_exit never returns. The text is formatted before the jump, while the
// library object still exists, and replaces the text of an earlier warning.
[[noreturn]] void jpegFailed(j_common_ptr c) {
    auto* errors = reinterpret_cast<JpegErrors*>(c->err);
    (*c->err->format_message)(c, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (level -1) mean the library patched the picture up: kept as the
// reason, not printed.
void jpegMessage(j_common_ptr c, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(c->err);
    // Only the first warning is kept, since later ones often follow from it. Trace messages (level
    // 0 and up) are dropped.
    if (level < 0 && !errors->warned) {
        (*c->err->format_message)(c, errors->message);
        errors->warned = true;
    }
}

// Called by the library as it works through the data. Scan 256 still passes; reaching scan 257
// fills in the message and leaves by the same jump as a library error.
void jpegProgress(j_common_ptr c) {
    if (!c->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > kMostScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(c->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMostScans);
        std::longjmp(errors->jump, 1);
    }
}

// Only plain C objects live in this frame after the jump point; `out` is the
// caller's, so nothing with a destructor is skipped by a jump.
bool readJpeg(const std::string& bytes, bool pixels, DecodedPicture& out) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    // Zeroed so that the destroy call after a jump finds a null memory manager if creation itself
    // failed.
    std::memset(&info, 0, sizeof info);
    std::memset(&errors, 0, sizeof errors);
    std::memset(&progress, 0, sizeof progress);
    info.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegFailed;
    errors.mgr.emit_message = jpegMessage;
    progress.progress_monitor = jpegProgress;
    // Returns 0 when first called; a jump from a callback comes back here with 1. It has to be set
    // before the first library call that can fail, and creation is one.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        out.rgba.clear();
        out.why = std::string("damaged (") + errors.message + ")";
        return false;
    }
    jpeg_create_decompress(&info);
    // Has to follow creation, which clears the whole struct except err and the client's own
    // pointer.
    info.progress = &progress;
    info.mem->max_memory_to_use = 512L * 1024 * 1024;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    // TRUE makes a stream holding only tables, with no image, an error.
    jpeg_read_header(&info, TRUE);
    if (!sizeIsUsable(info.image_width, info.image_height, out.why)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = static_cast<int>(info.image_width);
    out.height = static_cast<int>(info.image_height);
    if (pixels) {
        // Set after the header is read, because reading it chooses a default output colour space,
        // and before decompression starts, which fixes it.
        info.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&info);
        const size_t stride = static_cast<size_t>(out.width) * 4;
        out.rgba.assign(stride * static_cast<size_t>(out.height), 0);
        while (info.output_scanline < info.output_height) {
            // Rows are packed at four bytes a pixel: for a width of 100, row 3 starts at byte
            // 1200. jpeg_read_scanlines advances output_scanline, which ends the loop.
            JSAMPROW row = out.rgba.data() + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    // Tested last, as a warning can come as late as the finishing call. It applies to header-only
    // reads too.
    if (errors.warned) {
        out.rgba.clear();
        out.why = std::string("damaged (") + errors.message + ")";
        return false;
    }
    return true;
}

} // namespace

// Looks at the leading bytes only, with each length test ahead of the reads it guards. Empty or
// very short input gives None.
Format formatOf(const std::string& bytes) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 8 && std::memcmp(p, kPng, 8) == 0) return Format::Png;
    if (bytes.size() >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return Format::Jpeg;
    return Format::None;
}

// Size and reason are both overwritten on every call; a failure gives 0 x 0.
bool readHeader(Format format, const std::string& bytes, int& width, int& height, std::string& why) {
    DecodedPicture facts;
    bool ok = false;
    switch (format) {
    case Format::Png: ok = readPng(bytes, false, facts); break;
    case Format::Jpeg: ok = readJpeg(bytes, false, facts); break;
    case Format::None: facts.why = "not a picture (neither PNG nor JPEG)"; break;
    }
    width = ok ? facts.width : 0;
    height = ok ? facts.height : 0;
    why = facts.why;
    return ok;
}

bool decode(Format format, const std::string& bytes, DecodedPicture& out) {
    // Clears whatever an earlier picture left in the caller's object.
    out = DecodedPicture{};
    bool ok = false;
    switch (format) {
    case Format::Png: ok = readPng(bytes, true, out); break;
    case Format::Jpeg: ok = readJpeg(bytes, true, out); break;
    case Format::None: out.why = "not a picture (neither PNG nor JPEG)"; break;
    }
    // The readers set the size before they decode pixels, so a late failure would otherwise leave
    // a size without a picture. The reason in why stays.
    if (!ok) {
        out.width = out.height = 0;
        out.rgba.clear();
    }
    return ok;
}

} // namespace engine::codecs

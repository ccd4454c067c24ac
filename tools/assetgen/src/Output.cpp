/*
 * Collects the recipes for the assets and turns finished pictures and bytes into files below a
 * root folder. The save functions take the whole content in memory, hand it to writeFile, which
 * goes through a temporary file and a rename, and then record its size and checksum under its
 * name. That record is shared by the whole process and guarded by a mutex. writeManifest merges it
 * into the manifest on disk, so it has to run after the saves it should list. Failures are thrown,
 * and a file whose write threw is not recorded.
 */
#include "Output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <zlib.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace assetgen {

const char* groupName(Group g) {
    // There is no default case, so a compiler can warn when a new group lacks a name; the return
    // after the switch serves values outside the enum.
    switch (g) {
    case Group::Helicopters: return "helicopters";
    case Group::Effects: return "effects";
    case Group::Pickups: return "pickups";
    case Group::Screens: return "screens";
    case Group::Buttons: return "buttons";
    case Group::Other: return "other";
    }
    return "other";
}

void AssetList::add(std::string name, Group group, std::function<void(const std::string&)> make) {
    mItems.push_back({std::move(name), group, std::move(make)});
}

void AssetList::picture(std::string name, Group group, int w, int h, std::function<void(Picture&)> draw) {
    // The name is needed twice, as the list's key and as the file name inside the lambda, so it is
    // copied before the move below empties it.
    const std::string file = name;
    add(std::move(name), group, [file, w, h, draw = std::move(draw)](const std::string& root) {
        // The picture is made when the entry runs and freed when it ends, so a long list holds no
        // pixels.
        Picture pic(w, h);
        draw(pic);
        savePng(pic, root, file);
    });
}

std::string joinPath(const std::string& root, const std::string& name) {
    // An absolute name would replace the root altogether, so names must be relative.
    return (std::filesystem::path(root) / name).string();
}

static std::string prepare(const std::string& root, const std::string& name) {
    const std::filesystem::path p = std::filesystem::path(root) / name;
    std::filesystem::create_directories(p.parent_path());
    return p.string();
}

namespace {

// What the manifest says of one file; width and height stay 0 for anything that is not a picture.
struct Written {
    int width = 0, height = 0;
    uint32_t crc = 0;
};
std::mutex gWrittenLock;
// Built on first use. The reference gives unguarded access, so hold gWrittenLock for as long as
// the map is used.
std::map<std::string, Written>& written() {
    static std::map<std::string, Written> files;
    return files;
}

void record(const std::string& name, const std::string& bytes, int width, int height) {
    // The checksum is computed before the lock is taken, so threads do not wait for each other's
    // large files. Saving a name again replaces its entry.
    const uint32_t crc = static_cast<uint32_t>(
        crc32_z(0UL, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    std::lock_guard<std::mutex> hold(gWrittenLock);
    written()[name] = Written{width, height, crc};
}

void writeFile(const std::string& root, const std::string& name, const std::string& bytes) {
    const std::string path = prepare(root, name);
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system.
    const std::string tmp = path + ".part";
    {
        // The inner block closes the stream, and with that flushes it, before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + path);
    }
    // Readers never see a half-written file.
    std::filesystem::rename(tmp, path);
}

} // namespace

void saveBytes(const std::string& root, const std::string& name, const std::string& bytes) {
    writeFile(root, name, bytes);
    record(name, bytes, 0, 0);
}

void writeManifest(const std::string& root) {
    // A partial run (--only) updates the lines of what it wrote.
    std::map<std::string, std::string> lines;
    // On a first run there is no manifest to open, and the map simply starts empty. Old lines are
    // keyed by the text before their first tab, the file name.
    if (std::ifstream old(joinPath(root, kManifestName)); old) {
        std::string line;
        while (std::getline(old, line))
            if (!line.empty() && line[0] != '#') lines[line.substr(0, line.find('\t'))] = line;
    }
    {
        std::lock_guard<std::mutex> hold(gWrittenLock);
        for (const auto& [name, w] : written()) {
            char tail[48];
            // The longest result is three tabs, two numbers of up to 11 characters, 8 hex digits
            // and the end mark: 34 of the 48 bytes.
            std::snprintf(tail, sizeof tail, "\t%d\t%d\t%08x", w.width, w.height, static_cast<unsigned>(w.crc));
            // Replaces the old line of the same name and leaves the others. The map is sorted, so
            // the order of the text does not depend on which thread finished first.
            lines[name] = name + tail;
        }
    }
    std::string text = "# rotorfall asset manifest 1: name, width, height (pictures; 0 for other files), CRC-32\n";
    for (const auto& [name, line] : lines) text += line + "\n";
    // Goes to writeFile directly, not through saveBytes, so the manifest does not get an entry of
    // its own.
    writeFile(root, kManifestName, text);
}

static cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void savePng(const Picture& pic, const std::string& root, const std::string& name) {
    // Cairo may hold back drawing, so the surface is flushed before its pixels are read.
    cairo_surface_flush(pic.surface());
    std::string bytes;
    if (cairo_surface_write_to_png_stream(pic.surface(), appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot encode " + name);
    writeFile(root, name, bytes);
    record(name, bytes, pic.width(), pic.height());
}

static void appendJpeg(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

void saveJpeg(const Picture& pic, const std::string& root, const std::string& name, int quality) {
    cairo_surface_flush(pic.surface());
    const int w = pic.width(), h = pic.height();
    const int stride = cairo_image_surface_get_stride(pic.surface());
    const unsigned char* src = cairo_image_surface_get_data(pic.surface());
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        // Rows in the surface are stride bytes apart, which may be more than w * 4, while the
        // target is packed without gaps.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x]; // opaque: no un-premultiplying needed
            // With w 100, the pixel at x 2, y 1 starts at (100 + 2) * 3 = 306. A pixel value of
            // 0xff2f8fe8 gives the bytes 2f, 8f, e8, and the alpha is dropped.
            unsigned char* d = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            d[0] = (p >> 16) & 255;
            d[1] = (p >> 8) & 255;
            d[2] = p & 255;
        }
    }
    std::string bytes;
    // The encoder returns 0 on failure, the reverse of cairo's status codes.
    if (!stbi_write_jpg_to_func(appendJpeg, &bytes, w, h, 3, rgb.data(), quality))
        throw std::runtime_error("cannot encode " + name);
    writeFile(root, name, bytes);
    record(name, bytes, w, h);
}

std::string readFile(const std::string& path) {
    // Binary mode keeps the bytes as they are, which fonts need. An empty file gives an empty
    // string, not an error.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace assetgen

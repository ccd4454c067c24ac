// The check that an asset tree is there at all, made before anything runs.
#include <dirent.h>

#include <cstdint>

#include <fstream>
#include <sstream>

#include "PictureCheck.h"
#include "engine/Assets.h"
#include "stb_image.h"

namespace engine {

namespace {

enum class Folder { Missing, Empty, Filled };

Folder folderState(const std::string& path) {
    DIR* dir = path.empty() ? nullptr : ::opendir(path.c_str());
    if (!dir) return Folder::Missing;
    Folder state = Folder::Empty;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") {
            state = Folder::Filled;
            break;
        }
    }
    ::closedir(dir);
    return state;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(all).str();
    return true;
}

} // namespace

std::string assetTreeProblem(const std::string& root, const std::string& keyPicture) {
    const std::string where = "no asset tree at " + (root.empty() ? std::string(".") : root);
    std::string bytes;
    if (hasAssetReader()) {
        if (!readAsset(keyPicture, bytes)) return where + " (" + keyPicture + " is missing)";
    } else {
        switch (folderState(root)) {
        case Folder::Missing: return where + " (no such folder; it needs " + keyPicture + ")";
        case Folder::Empty: return where + " (the folder is empty; it needs " + keyPicture + ")";
        case Folder::Filled: break;
        }
        if (!readFile(root + "/" + keyPicture, bytes)) return where + " (" + keyPicture + " is missing)";
    }
    int w = 0, h = 0, channels = 0;
    std::string why = "not a picture";
    if (bytes.size() > static_cast<size_t>(INT32_MAX) ||
        !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w,
                               &h, &channels) ||
        w <= 0 || h <= 0 || !pictureIsWhole(bytes, why))
        return where + " (" + keyPicture + " cannot be used: " + why + ")";
    return {};
}

} // namespace engine

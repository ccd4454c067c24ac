// The check that an asset tree is there at all, made before anything runs.
#include <dirent.h>

#include "FileBytes.h"
#include "PictureCheck.h"
#include "engine/Assets.h"

namespace engine {

namespace {

// Finds out whether the asset tree can supply one key picture, returning an empty string if so and
// otherwise a message with the reason. With a host reader set, the picture is asked of it and no
// folder is examined. Without one, the folder is looked at first, so that a missing folder, an
// empty one and one lacking the picture get different messages. Either way the bytes must then
// pass inspectPicture.
enum class Folder { Missing, Empty, Filled };

Folder folderState(const std::string& path) {
    // An empty path and a folder that cannot be opened both count as missing.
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
        if (!readFileBytes(root + "/" + keyPicture, bytes)) return where + " (" + keyPicture + " is missing)";
    }
    const PictureFacts picture = inspectPicture(bytes);
    if (!picture.whole) return where + " (" + keyPicture + " cannot be used: " + picture.why + ")";
    return {};
}

} // namespace engine

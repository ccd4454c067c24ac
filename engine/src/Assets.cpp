// The asset root and missing-asset reporting.
#include "engine/Assets.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include "AssetManifest.h"
#include "FileBytes.h"
#include "engine/StoreFiles.h"

namespace engine {

namespace {

std::string gRoot;
bool gRootSet = false;

std::mutex& reportLock() {
    static std::mutex lock;
    return lock;
}
std::set<std::string>& reported() {
    static std::set<std::string> names;
    return names;
}
AssetReader& hostReader() {
    static AssetReader reader;
    return reader;
}
std::function<void(const std::string&)>& missingHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

bool isFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string executableFolder() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string path(buf, static_cast<size_t>(n));
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

void setAssetRoot(const std::string& dir) {
    gRoot = dir;
    while (gRoot.size() > 1 && gRoot.back() == '/') gRoot.pop_back();
    gRootSet = true;
    forgetManifest();
    // A new root is a new run (tests make many): report its misses afresh.
    std::lock_guard<std::mutex> hold(reportLock());
    reported().clear();
}

const std::string& assetRoot() {
    if (!gRootSet) setAssetRoot(defaultAssetRoot());
    return gRoot;
}

std::string assetPath(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    const std::string& root = assetRoot();
    return root.empty() ? name : root + "/" + name;
}

bool assetExists(const std::string& name) {
    if (hostReader()) {
        std::string bytes;
        return !name.empty() && hostReader()(name, bytes);
    }
    struct stat st;
    return !name.empty() && ::stat(assetPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool readAsset(const std::string& name, std::string& out) {
    out.clear();
    if (hostReader()) {
        if (name.empty() || !hostReader()(name, out)) {
            out.clear();
            return false;
        }
        return true;
    }
    return assetExists(name) && readFileBytes(assetPath(name), out);
}

bool readFileBytes(const std::string& path, std::string& out) {
    // Through the one checked reader: what is not a regular file is never
    // opened (a FIFO put in an asset's place would hold the game for ever).
    constexpr size_t kMaxAssetBytes = size_t{512} << 20;
    std::string detail;
    if (readRegularFile(StoreFiles::system(), path, kMaxAssetBytes, true, out, detail) == FileRead::Ok) return true;
    out.clear();
    return false;
}

std::string defaultAssetRoot() {
    if (const char* env = std::getenv("ROTORFALL_ASSETS"); env && *env) return env;
    const std::string exeFolder = executableFolder();
    // Installed: <prefix>/bin/rotorfall beside <prefix>/share/rotorfall/assets,
    // wherever the prefix was put.
    if (!exeFolder.empty()) {
        const size_t slash = exeFolder.find_last_of('/');
        const std::string prefix = slash == std::string::npos ? std::string() : exeFolder.substr(0, slash);
        const std::string installed = prefix + "/share/rotorfall/assets";
        if (isFolder(installed)) return installed;
    }
#if defined(ROTORFALL_DEFAULT_ASSETS) && defined(ROTORFALL_BUILD_TREE)
    // The build's own tree, but only for a program that still runs from that
    // build: an installed copy must not depend on it.
    const std::string buildTree = ROTORFALL_BUILD_TREE;
    if (exeFolder.compare(0, buildTree.size(), buildTree) == 0 &&
        (exeFolder.size() == buildTree.size() || exeFolder[buildTree.size()] == '/') &&
        isFolder(ROTORFALL_DEFAULT_ASSETS))
        return ROTORFALL_DEFAULT_ASSETS;
#endif
    // An executable of the build tree sits in <build>/ or a few folders below
    // it; the generated tree is <build>/assets.
    std::string folder = exeFolder;
    for (int up = 0; up < 4 && !folder.empty(); ++up) {
        if (isFolder(folder + "/assets")) return folder + "/assets";
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos || slash == 0) break;
        folder.resize(slash);
    }
    return "assets";
}

void setAssetReader(AssetReader reader) {
    hostReader() = std::move(reader);
    forgetManifest();
}
bool hasAssetReader() { return static_cast<bool>(hostReader()); }

void reportMissingAsset(const std::string& name, const std::string& why) {
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard<std::mutex> hold(reportLock());
        if (!reported().insert(name).second) return;
        hook = missingHook();
    }
    if (why.empty()) std::fprintf(stderr, "missing asset: %s\n", name.c_str());
    else std::fprintf(stderr, "missing asset: %s (%s)\n", name.c_str(), why.c_str());
    if (hook) hook(name);
}

void setMissingAssetHook(std::function<void(const std::string&)> hook) {
    std::lock_guard<std::mutex> hold(reportLock());
    missingHook() = std::move(hook);
}

} // namespace engine

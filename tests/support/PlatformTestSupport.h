// Temporary folders for the platform services' tests and benchmarks: each test gets a fresh
// folder under the system's temp folder, removed with all it holds at the end.
#pragma once
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace platformtest {

// What a shell command line puts before a program a test starts so that, in
// a sanitizer build, it keeps its modules loaded until exit as the test does
// (support/KeepModulesLoaded.c); empty otherwise.
inline std::string keepModulesLoaded() {
#ifdef ROTORFALL_KEEP_MODULES
    const std::string shim = ROTORFALL_KEEP_MODULES;
    if (!shim.empty())
        return "LD_PRELOAD='" + shim + "' ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" ";
#endif
    return {};
}

// A link is removed, never followed: a folder of links into the asset tree
// goes without touching the tree.
inline void removeTree(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return;
    DIR* dir = S_ISDIR(st.st_mode) ? ::opendir(path.c_str()) : nullptr;
    if (dir) {
        while (dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            removeTree(path + "/" + name);
        }
        ::closedir(dir);
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
}

class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/rotorfall-test-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("cannot make a temporary folder");
            std::abort();
        }
        mPath = pattern;
    }
    ~TempFolder() { if (!mPath.empty()) removeTree(mPath); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

inline bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace platformtest

/*
 * Checks whether a folder can hold the store, one condition at a time, and puts the first that
 * fails into a single line; an empty string means it passed.
 */
#include "FilesFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace androidhost {

std::string filesFolderProblem(const std::string& folder, bool given) {
    const std::string off = ": the game plays, but nothing is saved";
    if (!given) return "no files folder was given" + off;
    if (folder.empty()) return "the files folder is an empty name" + off;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return "the files folder " + folder + " cannot be used (" + std::strerror(errno) + ")" + off;
    if (!S_ISDIR(st.st_mode)) return "the files folder " + folder + " is not a folder" + off;
    // Creating a file in a folder takes search permission as well as write permission, so both are
    // asked for at once.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the files folder " + folder + " is not writable (" + std::strerror(errno) + ")" + off;
    return {};
}

} // namespace androidhost

// The files folder the phone's host hands over: only a folder the app can
// write holds the store; every other answer is one line and a run that
// saves nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "FilesFolder.h"
#include "PlatformTestSupport.h"

TEST(FilesFolder, OnlyAWritableFolderHoldsTheStore) {
    platformtest::TempFolder dir;
    platformtest::writeFile(dir.file("plain-file"), "x");
    ::mkdir(dir.file("read-only").c_str(), 0555);
    struct Case {
        const char* label;
        std::string folder;
        bool given;
        const char* said; // "" when the folder is fine
    };
    const Case cases[] = {
        {"a writable folder", dir.path(), true, ""},
        {"none given (null)", "", false, "no files folder was given"},
        {"an empty name", "", true, "the files folder is an empty name"},
        {"a file", dir.file("plain-file"), true, "is not a folder"},
        {"missing", dir.file("gone"), true, "cannot be used (No such file or directory)"},
        {"read-only", dir.file("read-only"), true, "is not writable"},
    };
    for (const Case& c : cases) {
        if (c.label == std::string("read-only") && ::geteuid() == 0) continue; // root writes anywhere
        const std::string said = androidhost::filesFolderProblem(c.folder, c.given);
        if (*c.said == '\0') {
            EXPECT_EQ(said, "") << c.label;
            continue;
        }
        EXPECT_NE(said.find(c.said), std::string::npos) << c.label << ": " << said;
        EXPECT_NE(said.find("nothing is saved"), std::string::npos) << c.label << ": " << said;
        EXPECT_EQ(said.find('\n'), std::string::npos) << c.label << ": one line";
    }
}

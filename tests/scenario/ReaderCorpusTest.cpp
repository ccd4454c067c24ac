// The fuzzers' committed corpora (fuzz/corpus/<reader>/) replayed through the
// same checks the fuzzers make, in the normal build: every input that once
// broke a reader, and the seeds, stay covered by the test command.
#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../fuzz/ReaderChecks.h"
#include "PlatformTestSupport.h"

namespace {

// Runs each reader's check over the files in that reader's corpus folder. A table pairs the folder
// with the check function, and one parameterised test lists the folder, reads each file whole and
// expects the check to return an empty string. A text that is not empty is the complaint, reported
// with the file's path.
std::vector<std::string> corpusFiles(const std::string& reader) {
    const std::string dir = std::string(ROTORFALL_TEST_DATA) + "/../../fuzz/corpus/" + reader;
    std::vector<std::string> files;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') files.push_back(dir + "/" + e->d_name);
        ::closedir(d);
    }
    // The order readdir gives depends on the file system; sorting makes the failures come in the
    // same order everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

struct Reader {
    const char* corpus;
    std::string (*check)(const std::string&);
};

class ReaderCorpus : public testing::TestWithParam<Reader> {};

TEST_P(ReaderCorpus, EveryCommittedInputIsHandled) {
    const auto files = corpusFiles(GetParam().corpus);
    // A folder that is missing or empty gives an empty list, which would otherwise pass without
    // checking anything.
    ASSERT_FALSE(files.empty()) << "no corpus for " << GetParam().corpus;
    for (const std::string& file : files)
        EXPECT_EQ(GetParam().check(platformtest::readFile(file)), "") << file;
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderCorpus,
                         testing::Values(Reader{"store", readerchecks::checkStore},
                                         Reader{"storefiles", readerchecks::checkStoreOnDisk},
                                         Reader{"script", readerchecks::checkScript},
                                         Reader{"sheet", readerchecks::checkFrameSheet},
                                         Reader{"font", readerchecks::checkBitmapFont},
                                         Reader{"picture", readerchecks::checkPicture}),
                         [](const auto& info) { return std::string(info.param.corpus); });

} // namespace

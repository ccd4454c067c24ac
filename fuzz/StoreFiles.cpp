// libFuzzer target: any bytes through the store on disk; see ReaderChecks.h for
// what it must do with them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ReaderChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem =
        readerchecks::checkStoreOnDisk(std::string(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "checkStoreOnDisk: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

// libFuzzer target: any bytes through the picture check and the decoder
// (PNG and JPEG); see ReaderChecks.h for what they must do with them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ReaderChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem =
        readerchecks::checkPicture(std::string(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "checkPicture: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

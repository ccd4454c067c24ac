// Where broken contracts go.
#include "engine/Contract.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
// Passes a broken contract to the installed handler, or prints it and aborts when there is none.
// If the handler returns, contractBroken returns too and its caller carries on.
std::atomic<BrokenContractHandler> gHandler{nullptr};
} // namespace

BrokenContractHandler setBrokenContractHandler(BrokenContractHandler handler) {
    return gHandler.exchange(handler);
}

void contractBroken(const char* what, const char* file, int line) {
    // Loaded once, so a handler removed by another thread after the test is not called as null.
    if (BrokenContractHandler handler = gHandler.load()) {
        handler(what, file, line);
        return;
    }
    std::fprintf(stderr, "engine: broken: %s (%s:%d)\n", what, file, line);
    std::abort();
}

bool framesValidated() {
#if defined(ROTORFALL_VALIDATE_FRAMES)
    return true;
#else
    return false;
#endif
}

} // namespace engine

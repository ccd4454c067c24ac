// The log. Lines are formatted into a buffer on the stack, so logging a short
// line allocates nothing unless a test has installed a sink.
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {

std::mutex& logLock() {
    static std::mutex lock;
    return lock;
}
std::function<void(const std::string&)>& logSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
bool gPlatformOutput = true;
LogWriter gWriter = nullptr;

// Every line passes here: the one place its output is chosen. `text` ends
// with a NUL at `length`.
void writeLine(const char* tag, const char* text, size_t length) {
    std::lock_guard<std::mutex> hold(logLock());
    if (gPlatformOutput && gWriter) {
        gWriter(tag, text);
    } else if (gPlatformOutput) {
        std::fwrite(text, 1, length, stdout);
        std::fputc('\n', stdout);
    }
    if (logSink()) logSink()(std::string(text, length));
}

void logV(const char* tag, const char* format, va_list args) {
    char small[512];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof small) {
        writeLine(tag, small, static_cast<size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    writeLine(tag, big.data(), static_cast<size_t>(n));
}

} // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logV(kLogTag, format, args);
    va_end(args);
}

void logTagged(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logV(tag ? tag : kLogTag, format, args);
    va_end(args);
}

void setLogWriter(LogWriter writer) {
    std::lock_guard<std::mutex> hold(logLock());
    gWriter = writer;
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> hold(logLock());
    logSink() = std::move(sink);
}

void setLogToStdout(bool on) {
    std::lock_guard<std::mutex> hold(logLock());
    gPlatformOutput = on;
}

} // namespace engine

// The log: printf-style lines of fixed texts. Every line goes to standard
// output exactly as written with a newline added, and to the sink, if any.
#pragma once
#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Debug line under a tag (the tag is not printed with the line).
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Tests capture lines here; null restores plain stdout only.
void setLogSink(std::function<void(const std::string&)> sink);
void setLogToStdout(bool on);

} // namespace engine

// The log: printf-style lines of fixed texts, each written exactly as
// formatted to the platform's output, and to the sink, if any.
//
// The platform's output is standard output (a newline added) unless a
// backend installs its writer: on Android the system log, every line at the
// debug priority under its tag (engine/backends/android/AndroidLog.h).
#pragma once
#include <functional>
#include <string>

namespace engine {

// Lines of log() carry this tag.
constexpr const char* kLogTag = "main";

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Debug line under a tag (standard output does not print the tag).
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The platform's output; `line` ends with a NUL. Null: standard output.
using LogWriter = void (*)(const char* tag, const char* line);
void setLogWriter(LogWriter writer);

// Tests capture lines here; null restores the platform's output only.
void setLogSink(std::function<void(const std::string&)> sink);
// Off silences the platform's output (whichever it is); on restores it.
void setLogToStdout(bool on);

} // namespace engine

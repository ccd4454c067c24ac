// The log's output on Android: the system log (liblog), as the host's tools
// read it. Every line is written at the debug priority under its tag ("main"
// for engine::log). Built on Android, and elsewhere against Debian's liblog
// for Linux with ROTORFALL_ANDROID_LOG, so it is tested off the phone.
#pragma once

namespace engine::android {

// The engine's log writer: __android_log_write(ANDROID_LOG_DEBUG, tag, line).
void writeAndroidLog(const char* tag, const char* line);
// Sends every later log line there instead of standard output.
void useAndroidLog();

} // namespace engine::android

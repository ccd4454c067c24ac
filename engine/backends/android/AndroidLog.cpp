/*
 * Passes the engine's log lines to liblog, once useAndroidLog has installed writeAndroidLog as
 * writer.
 */
#include "AndroidLog.h"

#include <android/log.h>

#include "engine/Log.h"

namespace engine::android {

void writeAndroidLog(const char* tag, const char* line) {
    __android_log_write(ANDROID_LOG_DEBUG, tag, line);
}

void useAndroidLog() { setLogWriter(writeAndroidLog); }

} // namespace engine::android

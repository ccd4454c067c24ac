// The log's Android output, against Debian's liblog for Linux (built with
// ROTORFALL_ANDROID_LOG): lines reach liblog as the phone's log would get
// them. liblog hands each line to the logger function installed here.
#ifdef ROTORFALL_ANDROID_LOG
#include <android/log.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AndroidLog.h"
#include "engine/Log.h"

namespace {

// The defaulted comparison lets whole vectors be compared at once, so the order and number of
// lines are checked along with priority, tag and text.
struct Written {
    int priority;
    std::string tag, text;
    bool operator==(const Written&) const = default;
};
// Global because the logger hook is a plain function pointer that cannot carry captured state. It
// outlives a test, so each test clears it first.
std::vector<Written> gWritten;

// Copies tag and text into strings, so entries do not depend on liblog's buffers after the call. A
// null tag is stored as an empty string, since building a string from null is undefined.
void keep(const __android_logger_data* data, const char* text) {
    gWritten.push_back({data->priority, data->tag ? data->tag : "", text});
}

} // namespace

TEST(AndroidLog, LinesReachLiblogAtDebugPriorityUnderTheirTag) {
    gWritten.clear();
    __android_log_set_logger(keep);
    // Off the phone liblog passes only info and above unless told otherwise.
    const int minimum = __android_log_set_minimum_priority(ANDROID_LOG_DEBUG);
    std::vector<std::string> sunk;
    // The lambda holds a reference to the local vector, so the sink has to be removed before this
    // test returns.
    engine::setLogSink([&](const std::string& line) { sunk.push_back(line); });
    engine::android::useAndroidLog();
    // Long enough to show that a line is neither cut nor split on its way to liblog or the sink.
    const std::string longText(2000, 'x');
    testing::internal::CaptureStdout();
    engine::log("mEnemyIndex %d", -3);
    engine::logTagged("main", "rotorfall module init");
    engine::logTagged("other", "under %s", "another tag");
    engine::log("%s", longText.c_str());
    const std::string out = testing::internal::GetCapturedStdout();
    engine::setLogWriter(nullptr);
    engine::setLogSink(nullptr);
    __android_log_set_minimum_priority(minimum);
    __android_log_set_logger(__android_log_stderr_logger);

    // Lines logged without a tag are expected under "main", the same tag the second line names
    // explicitly.
    const std::vector<Written> expected = {{ANDROID_LOG_DEBUG, "main", "mEnemyIndex -3"},
                                           {ANDROID_LOG_DEBUG, "main", "rotorfall module init"},
                                           {ANDROID_LOG_DEBUG, "other", "under another tag"},
                                           {ANDROID_LOG_DEBUG, "main", longText}};
    EXPECT_EQ(gWritten, expected);
    EXPECT_EQ(out, "") << "the Android output replaces standard output";
    EXPECT_EQ(sunk, (std::vector<std::string>{"mEnemyIndex -3", "rotorfall module init",
                                              "under another tag", longText}));
}

TEST(AndroidLog, SilencedNothingReachesLiblogAndWithoutTheWriterLinesGoToStdout) {
    gWritten.clear();
    __android_log_set_logger(keep);
    const int minimum = __android_log_set_minimum_priority(ANDROID_LOG_DEBUG);
    engine::android::useAndroidLog();
    // This switch has to silence the installed writer as well, not just standard output.
    engine::setLogToStdout(false);
    engine::log("quiet");
    engine::setLogToStdout(true);
    engine::setLogWriter(nullptr);
    testing::internal::CaptureStdout();
    engine::log("back on stdout");
    const std::string out = testing::internal::GetCapturedStdout();
    __android_log_set_minimum_priority(minimum);
    __android_log_set_logger(__android_log_stderr_logger);
    // Checked after both lines, so it covers the silenced one and the one logged once the writer
    // was removed.
    EXPECT_TRUE(gWritten.empty());
    EXPECT_EQ(out, "back on stdout\n");
}
#endif

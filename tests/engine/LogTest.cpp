// The log writes each line exactly as formatted, plus a newline.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"

// Each test installs a sink that collects lines, captures stdout around its log calls and compares
// both with literal text. The sink and the stdout switch outlast a test, so both are put back
// before it ends; the sink also refers to a local vector and must not outlive it.
TEST(Log, LinesReachStdoutAndSinkExactlyAsWritten) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    // Far longer than a usual log line, so a formatting buffer of, say, 1024 bytes would show as a
    // cut line.
    const std::string longText(2000, 'x');
    testing::internal::CaptureStdout();
    engine::log("===game scene init==");
    engine::log("mEnemyIndex %d", -3);
    engine::log("checksum      %s", "");
    engine::log("v %f", 1.0);
    engine::logTagged("main", "tagged %s", "line");
    engine::log("%s", longText.c_str());
    engine::log("100%% sure");
    const std::string out = testing::internal::GetCapturedStdout();
    engine::setLogSink(nullptr);

    // The newline belongs to stdout alone; the sink gets the bare line.
    EXPECT_EQ(out, "===game scene init==\nmEnemyIndex -3\nchecksum      \nv 1.000000\ntagged line\n" +
                       longText + "\n100% sure\n");
    const std::vector<std::string> expected = {"===game scene init==", "mEnemyIndex -3",
                                               "checksum      ", "v 1.000000", "tagged line",
                                               longText, "100% sure"};
    EXPECT_EQ(lines, expected);
}

TEST(Log, StdoutCanBeSilencedWhileTheSinkListens) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    engine::setLogToStdout(false);
    testing::internal::CaptureStdout();
    engine::log("quiet %d", 1);
    const std::string out = testing::internal::GetCapturedStdout();
    engine::setLogToStdout(true);
    engine::setLogSink(nullptr);
    EXPECT_EQ(out, "");
    EXPECT_EQ(lines, std::vector<std::string>{"quiet 1"});
}

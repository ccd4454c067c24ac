// nativeInit without a files folder the store could live in (null, or an
// empty name): one line in the log, and the game runs from memory. Each is
// a process of its own, as nativeInit runs once per process.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <string>
#include <vector>

#include "JvmSupport.h"
#include "engine/Engine.h"

namespace {

std::vector<std::string> initWith(jstring folder) {
    std::vector<std::string> log;
    engine::setLogSink([&log](const std::string& line) { log.push_back(line); });
    JNIEnv* env = jvmEnv();
    jclass host = env->FindClass("org/lumora/cpp/TestHost");
    EXPECT_NE(host, nullptr);
    jmethodID start = env->GetStaticMethodID(host, "start", "(Ljava/lang/String;Ljava/lang/String;J)V");
    env->CallStaticVoidMethod(host, start, folder, env->NewStringUTF("en"), jlong(3));
    EXPECT_FALSE(env->ExceptionCheck());
    engine::setLogSink(nullptr);
    return log;
}

size_t linesWith(const std::vector<std::string>& log, const std::string& text) {
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

} // namespace

TEST(NoFilesFolder, NullIsSaidOnceAndNothingIsSaved) {
    const auto log = initWith(nullptr);
    EXPECT_EQ(linesWith(log, "no files folder was given: the game plays, but nothing is saved"), 1u);
}

TEST(NoFilesFolder, EmptyIsSaidOnceAndNothingIsSaved) {
    const auto log = initWith(jvmEnv()->NewStringUTF(""));
    EXPECT_EQ(linesWith(log, "the files folder is an empty name: the game plays, but nothing is saved"), 1u);
}

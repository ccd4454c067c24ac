// The Java VM the JVM tests run in (started by main(), with the host classes
// on its class path and the module loaded).
#pragma once
#include <jni.h>

#include <string>
#include <vector>

JNIEnv* jvmEnv();

// The strings a static String[] method of `className` returns.
inline std::vector<std::string> callStringArray(const char* className, const char* method) {
    JNIEnv* env = jvmEnv();
    jclass cls = env->FindClass(className);
    if (!cls) return {};
    auto array = static_cast<jobjectArray>(
        env->CallStaticObjectMethod(cls, env->GetStaticMethodID(cls, method, "()[Ljava/lang/String;")));
    std::vector<std::string> out;
    for (jsize i = 0; array && i < env->GetArrayLength(array); ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        const char* chars = env->GetStringUTFChars(s, nullptr);
        out.emplace_back(chars);
        env->ReleaseStringUTFChars(s, chars);
    }
    return out;
}

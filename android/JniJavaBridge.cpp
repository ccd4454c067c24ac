#include "JniJavaBridge.h"

namespace rotorfall {

namespace {
JavaVM* gVm = nullptr;

// A failed lookup leaves a pending NoClassDefFoundError or NoSuchMethodError;
// it must be cleared before the thread makes any other JNI call.
void clearPending(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}
} // namespace

JavaVM* loadedJavaVm() { return gVm; }
void setLoadedJavaVm(JavaVM* vm) { gVm = vm; }

JNIEnv* threadEnvironment(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got == JNI_EDETACHED && vm->AttachCurrentThread(&env, nullptr) == JNI_OK)
        return static_cast<JNIEnv*>(env);
    return nullptr;
}

JNIEnv* JniJavaBridge::environment() { return threadEnvironment(mVm); }

bool JniJavaBridge::getStaticMethodInfo(engine::StaticMethodInfo& info,
                                        const std::string& classPath, const std::string& method,
                                        const std::string& signature) {
    info = {};
    JNIEnv* env = environment();
    if (!env) return false;
    jclass cls = env->FindClass(classPath.c_str());
    if (!cls) {
        clearPending(env);
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        clearPending(env);
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classId = cls;
    info.methodId = id;
    return true;
}

void JniJavaBridge::callStaticVoid(const engine::StaticMethodInfo& info) {
    auto* env = static_cast<JNIEnv*>(info.env);
    auto cls = static_cast<jclass>(info.classId);
    if (!env || !cls || !info.methodId) return;
    env->CallStaticVoidMethod(cls, static_cast<jmethodID>(info.methodId));
    clearPending(env); // a throwing host method must not poison the next call
    env->DeleteLocalRef(cls);
}

void JniJavaBridge::callStaticVoid(const engine::StaticMethodInfo& info, int32_t a, int32_t b,
                                   int32_t c, int32_t d) {
    auto* env = static_cast<JNIEnv*>(info.env);
    auto cls = static_cast<jclass>(info.classId);
    if (!env || !cls || !info.methodId) return;
    env->CallStaticVoidMethod(cls, static_cast<jmethodID>(info.methodId), jint(a), jint(b),
                              jint(c), jint(d));
    clearPending(env);
    env->DeleteLocalRef(cls);
}

} // namespace rotorfall

/*
 * Holds the process's Java VM and host class, gives a native thread its JNI environment, and looks
 * up and calls static Java methods. The VM has to be set before the other parts can get an
 * environment from it. A successful lookup hands over a local class reference, which the following
 * call on the same thread uses and releases. Exceptions are cleared before control returns, since
 * most JNI functions must not run with one pending.
 */
#include "JniJavaBridge.h"

#include <pthread.h>

#include <string>

#include "engine/Log.h"

namespace rotorfall {

namespace {
JavaVM* gVm = nullptr;
jclass gHostClass = nullptr; // a global reference, for the life of the process
pthread_key_t gAttachedKey;
pthread_once_t gAttachedKeyOnce = PTHREAD_ONCE_INIT;

// Runs when a thread the module attached ends: a thread that ends attached
// keeps its Java peer alive (and aborts the VM on some Android versions).
void detachEndingThread(void* vm) { static_cast<JavaVM*>(vm)->DetachCurrentThread(); }
void makeAttachedKey() { pthread_key_create(&gAttachedKey, detachEndingThread); }

// The NDK's jni.h declares AttachCurrentThread with a JNIEnv**, the JDK's with a void**.
[[maybe_unused]] jint attachWith(jint (JavaVM::*attach)(JNIEnv**, void*), JavaVM* vm, JNIEnv** env) {
    return (vm->*attach)(env, nullptr);
}
// Overload resolution takes whichever version matches the member pointer's type in the jni.h at
// hand; the other stays unused, hence the attribute on both.
[[maybe_unused]] jint attachWith(jint (JavaVM::*attach)(void**, void*), JavaVM* vm, JNIEnv** env) {
    return (vm->*attach)(reinterpret_cast<void**>(env), nullptr);
}

// A Java string's characters, "" for null; clears what the calls throw.
std::string utf(JNIEnv* env, jstring s) {
    if (!s) return {};
    std::string out;
    if (const char* chars = env->GetStringUTFChars(s, nullptr)) {
        out = chars;
        env->ReleaseStringUTFChars(s, chars);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    return out;
}

// The result of a no-argument String method of `object`, "" on any failure.
std::string callString(JNIEnv* env, jobject object, const char* klass, const char* method) {
    std::string out;
    jclass cls = env->FindClass(klass);
    if (cls) {
        jmethodID id = env->GetMethodID(cls, method, "()Ljava/lang/String;");
        if (id) {
            auto s = static_cast<jstring>(env->CallObjectMethod(object, id));
            if (!env->ExceptionCheck()) out = utf(env, s);
            if (s) env->DeleteLocalRef(s);
        }
        env->DeleteLocalRef(cls);
    }
    // Cleared without logging: logAndClearException itself calls this function, so reporting from
    // here could recurse.
    if (env->ExceptionCheck()) env->ExceptionClear();
    return out;
}
} // namespace

JavaVM* loadedJavaVm() { return gVm; }

void setLoadedJavaVm(JavaVM* vm, JNIEnv* env) {
    gVm = vm;
    // The VM is stored even without an environment. A class found earlier is kept, so a repeated
    // call makes no second global reference.
    if (!env || gHostClass) return;
    if (jclass local = env->FindClass(kHostClassPath)) {
        gHostClass = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    } else {
        logAndClearException(env, "the host class is not there");
    }
}

jclass hostClass(JNIEnv* env) {
    // Both paths give the caller a local reference of its own, to be deleted after use, while the
    // global one stays untouched.
    if (gHostClass) return static_cast<jclass>(env->NewLocalRef(gHostClass));
    jclass local = env->FindClass(kHostClassPath);
    if (!local) logAndClearException(env, "the host class is not there");
    return local;
}

bool logAndClearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // The exception must be cleared before its class and message can be asked for, as those are
    // Java calls themselves. The reference in thrown keeps the object alive meanwhile.
    env->ExceptionClear();
    std::string name = "?", message;
    if (thrown) {
        jclass cls = env->GetObjectClass(thrown);
        name = callString(env, cls, "java/lang/Class", "getName");
        message = callString(env, thrown, "java/lang/Throwable", "getMessage");
        env->DeleteLocalRef(cls);
        env->DeleteLocalRef(thrown);
    }
    // A null message becomes empty text: a bare NullPointerException from readAsset logs as
    // "readAsset: java.lang.NullPointerException: ".
    engine::logTagged("main", "%s: %s: %s", what, name.c_str(), message.c_str());
    return true;
}

JNIEnv* threadEnvironment(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    // A thread that is already attached gets no key value here, so threads Java started are never
    // detached by this module.
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    JNIEnv* attached = nullptr;
    if (got != JNI_EDETACHED || attachWith(&JavaVM::AttachCurrentThread, vm, &attached) != JNI_OK) return nullptr;
    pthread_once(&gAttachedKeyOnce, makeAttachedKey);
    // The key's destructor runs at thread end only for a non-null value, so storing the VM is what
    // arranges the detach.
    pthread_setspecific(gAttachedKey, vm);
    return attached;
}

bool JniJavaBridge::getStaticMethodInfo(engine::StaticMethodInfo& info,
                                        const std::string& classPath, const std::string& method,
                                        const std::string& signature) {
    // Emptied first, so after a failed lookup callStaticVoid finds null fields and returns.
    info = {};
    JNIEnv* env = threadEnvironment(mVm);
    if (!env) return false;
    // On a thread attached from native code FindClass searches the system class loader, which does
    // not know the app's classes; the host class therefore comes from the stored reference.
    jclass cls = classPath == kHostClassPath ? hostClass(env) : env->FindClass(classPath.c_str());
    if (!cls) {
        // A missing class or method is the host's choice: only the game's own line is logged.
        if (env->ExceptionCheck()) env->ExceptionClear();
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        if (env->ExceptionCheck()) env->ExceptionClear();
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
    logAndClearException(env, "a host method threw"); // it must not poison the next call
    env->DeleteLocalRef(cls);
}

// The class reference is released here as well, so a filled info serves one call; another call
// needs a new lookup.
void JniJavaBridge::callStaticVoid(const engine::StaticMethodInfo& info, int32_t a, int32_t b,
                                   int32_t c, int32_t d) {
    auto* env = static_cast<JNIEnv*>(info.env);
    auto cls = static_cast<jclass>(info.classId);
    if (!env || !cls || !info.methodId) return;
    env->CallStaticVoidMethod(cls, static_cast<jmethodID>(info.methodId), jint(a), jint(b),
                              jint(c), jint(d));
    logAndClearException(env, "a host method threw");
    env->DeleteLocalRef(cls);
}

} // namespace rotorfall

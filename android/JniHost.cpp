/*
 * Calls the host activity's static Java methods for assets, music and effects. Binding looks up
 * the class and its method IDs once; each service then gets the calling thread's environment,
 * turns its arguments into Java values, makes the call and clears whatever it threw. Until binding
 * has succeeded the services do nothing, and reading an asset reports failure.
 */
#include "JniHost.h"

#include "JniJavaBridge.h"

namespace rotorfall {

namespace {

// A Java string of `text`, or null when the VM is out of memory.
jstring javaString(JNIEnv* env, const std::string& text) {
    jstring s = env->NewStringUTF(text.c_str());
    if (!s) logAndClearException(env, "no Java string");
    return s;
}

} // namespace

JniHost& jniHost() {
    static JniHost host;
    return host;
}

JNIEnv* JniHost::environment() const { return threadEnvironment(loadedJavaVm()); }

// The class is stored last, after all six method IDs were found, so a non-null mClass tells every
// service that its ID is valid. A failed attempt leaves it null and may be repeated; after a
// success further calls return at once.
bool JniHost::bind(JNIEnv* env) {
    if (mClass) return true;
    jclass local = hostClass(env);
    if (!local) return false;
    const struct {
        jmethodID* id;
        const char* name;
        const char* signature;
    } methods[] = {
        {&mReadAsset, "readAsset", "(Ljava/lang/String;)[B"},
        {&mPlayMusic, "playMusic", "(Ljava/lang/String;Z)V"},
        {&mStopMusic, "stopMusic", "()V"},
        {&mPlayEffect, "playEffect", "(Ljava/lang/String;FI)V"},
        {&mStopEffect, "stopEffect", "(I)V"},
        {&mSetMusicVolume, "setMusicVolume", "(F)V"},
    };
    for (const auto& m : methods) {
        *m.id = env->GetStaticMethodID(local, m.name, m.signature);
        if (!*m.id) {
            logAndClearException(env, m.name);
            env->DeleteLocalRef(local);
            return false;
        }
    }
    // A local reference ends with the native call and belongs to one thread. The global one lets
    // other threads use the class and keeps it loaded, which the method IDs depend on.
    mClass = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return mClass != nullptr;
}

// On false, bytes keeps its old content. An empty asset is a success: a zero-length array gives
// true and empty bytes.
bool JniHost::readAsset(const std::string& name, std::string& bytes) {
    JNIEnv* env = environment();
    if (!env || !mClass) return false;
    jstring jname = javaString(env, name);
    if (!jname) return false;
    auto array = static_cast<jbyteArray>(env->CallStaticObjectMethod(mClass, mReadAsset, jname));
    // Local references are deleted by hand because a thread attached from native code has no
    // return to Java that would free them. This is one of the few JNI calls allowed while an
    // exception is pending.
    env->DeleteLocalRef(jname);
    // A missing asset is null; an exception is a fault of the host's.
    if (logAndClearException(env, "readAsset") || !array) {
        if (array) env->DeleteLocalRef(array);
        return false;
    }
    const jsize n = env->GetArrayLength(array);
    bytes.resize(static_cast<size_t>(n));
    if (n > 0) env->GetByteArrayRegion(array, 0, n, reinterpret_cast<jbyte*>(bytes.data()));
    env->DeleteLocalRef(array);
    return true;
}

void JniHost::playMusic(const std::string& file, bool loop) {
    JNIEnv* env = environment();
    if (!env || !mClass) return;
    // Without a Java string the call is skipped; javaString has already logged and cleared the
    // error.
    if (jstring jname = javaString(env, file)) {
        env->CallStaticVoidMethod(mClass, mPlayMusic, jname, loop ? JNI_TRUE : JNI_FALSE);
        logAndClearException(env, "playMusic");
        env->DeleteLocalRef(jname);
    }
}

void JniHost::stopMusic() {
    JNIEnv* env = environment();
    if (!env || !mClass) return;
    env->CallStaticVoidMethod(mClass, mStopMusic);
    logAndClearException(env, "stopMusic");
}

void JniHost::playEffect(const std::string& file, float volume, int voice) {
    JNIEnv* env = environment();
    if (!env || !mClass) return;
    if (jstring jname = javaString(env, file)) {
        env->CallStaticVoidMethod(mClass, mPlayEffect, jname, static_cast<jfloat>(volume), static_cast<jint>(voice));
        logAndClearException(env, "playEffect");
        env->DeleteLocalRef(jname);
    }
}

void JniHost::stopEffect(int voice) {
    JNIEnv* env = environment();
    if (!env || !mClass) return;
    env->CallStaticVoidMethod(mClass, mStopEffect, static_cast<jint>(voice));
    logAndClearException(env, "stopEffect");
}

void JniHost::setMusicVolume(float volume) {
    JNIEnv* env = environment();
    if (!env || !mClass) return;
    env->CallStaticVoidMethod(mClass, mSetMusicVolume, static_cast<jfloat>(volume));
    logAndClearException(env, "setMusicVolume");
}

} // namespace rotorfall

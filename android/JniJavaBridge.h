// The Java bridge over JNI: static methods of the host's classes, found by
// name and signature and called with no argument or four ints.
#pragma once
#include <jni.h>

#include <memory>

#include "engine/JavaBridge.h"

namespace rotorfall {

class JniJavaBridge final : public engine::JavaBridge {
public:
    explicit JniJavaBridge(JavaVM* vm) : mVm(vm) {}
    bool getStaticMethodInfo(engine::StaticMethodInfo& info, const std::string& classPath,
                             const std::string& method, const std::string& signature) override;
    void callStaticVoid(const engine::StaticMethodInfo& info) override;
    void callStaticVoid(const engine::StaticMethodInfo& info, int32_t a, int32_t b, int32_t c,
                        int32_t d) override;

private:
    JavaVM* mVm;
};

// The host activity's class path; the class itself is resolved in JNI_OnLoad.
constexpr const char* kHostClassPath = "org/lumora/cpp/AppActivity";

// The calling thread's environment in `vm`, attaching the thread when it is
// new to the VM (the game's main thread usually is); a thread attached here
// is detached when it ends. Null without a VM.
JNIEnv* threadEnvironment(JavaVM* vm);

// The VM the module was loaded into (set by JNI_OnLoad), or null.
JavaVM* loadedJavaVm();
// Called from JNI_OnLoad, on the thread that loads the module (so with the
// app's own class loader): keeps the VM and a global reference to the host
// class, which FindClass on a thread the module attached would not find.
void setLoadedJavaVm(JavaVM* vm, JNIEnv* env);
// The host class as a new local reference (the caller deletes it), or null.
jclass hostClass(JNIEnv* env);

// When a Java exception is pending: logs "<what>: <class>: <message>" under
// the tag "main" and clears it. True when there was one.
bool logAndClearException(JNIEnv* env, const char* what);

} // namespace rotorfall

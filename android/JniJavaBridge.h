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
    // The calling thread's environment, attaching the thread when it is new
    // to the VM (the game's main thread usually is).
    JNIEnv* environment();
    JavaVM* mVm;
};

// The calling thread's environment in `vm`, attaching the thread when it is
// new to the VM (the game's main thread usually is); null without a VM.
JNIEnv* threadEnvironment(JavaVM* vm);

// The VM the module was loaded into (set by JNI_OnLoad), or null.
JavaVM* loadedJavaVm();
void setLoadedJavaVm(JavaVM* vm);

} // namespace rotorfall

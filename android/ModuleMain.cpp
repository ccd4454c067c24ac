// The module's entry points on Android: the loader hook, the initialisation
// hook the host calls before anything else, and the host's gold grant.
#include <jni.h>

#include "GameApp.h"
#include "HostBridge.h"
#include "JniJavaBridge.h"
#include "ModuleMain.h"
#include "engine/Log.h"
#ifdef __ANDROID__
#include "AndroidLog.h"
#endif

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
#ifdef __ANDROID__
    // From the first line on, the log goes where the phone's tools read it.
    engine::android::useAndroidLog();
#endif
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) env = nullptr;
    rotorfall::setLoadedJavaVm(vm, static_cast<JNIEnv*>(env));
    return JNI_VERSION_1_6;
}

engine::Application& rotorfallModuleInit() {
    engine::logTagged("main", "rotorfall module init");
    // The one application object, for the life of the process.
    static GameApp app;
    return app;
}

std::unique_ptr<engine::JavaBridge> rotorfallMakeJavaBridge() {
    return std::make_unique<rotorfall::JniJavaBridge>(rotorfall::loadedJavaVm());
}

// Declared in Java as `static native void addGold();`. The host may call it
// from any thread; the grant itself runs on the game's main thread between
// two frames.
extern "C" JNIEXPORT void JNICALL Java_org_lumora_cpp_AppActivity_addGold(JNIEnv*, jclass) {
    requestGoldGrant();
}

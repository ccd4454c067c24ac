// What the Android host calls on the module, as static natives of
// "org/lumora/cpp/AppActivity" (declared there). The activity's GL thread
// makes every call but nativeInit's, which the activity makes on start.
// Each only hands its arguments to the one AndroidSession.
#include <jni.h>

#include <memory>
#include <string>

#include "AndroidSession.h"
#include "FilesFolder.h"
#include "HostAudio.h"
#include "JniHost.h"
#include "ModuleMain.h"
#include "engine/Assets.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace {

std::unique_ptr<androidhost::AndroidSession> gSession;

std::string text(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

} // namespace

extern "C" {

// The files folder the store lives in, the device's language ("zh" for any
// Chinese one) and a seed for the battle's randomness. Once per process: an
// activity made again finds the game where it was.
// False when the game cannot run on this host (the activity then says so).
JNIEXPORT jboolean JNICALL Java_org_lumora_cpp_AppActivity_nativeInit(JNIEnv* env, jclass, jstring filesFolder,
                                                                      jstring language, jlong seed) {
    if (gSession) return JNI_TRUE;
    rotorfall::JniHost& host = rotorfall::jniHost();
    if (!host.bind(env)) {
        engine::logTagged("main", "the host activity lacks readAsset or its sound methods");
        return JNI_FALSE;
    }
    engine::setAssetReader([](const std::string& name, std::string& bytes) {
        return rotorfall::jniHost().readAsset(name, bytes);
    });
    androidhost::Config config;
    config.filesFolder = text(env, filesFolder);
    // The store's lines (a damaged file, a failed save) go where the phone's
    // tools read the log, not to a standard error nobody sees.
    engine::KeyValueStore::setProblemOutput([](const std::string& line) { engine::logTagged("main", "%s", line.c_str()); });
    // Without a folder it can write the game still plays, from memory only.
    const std::string problem = androidhost::filesFolderProblem(config.filesFolder, filesFolder != nullptr);
    if (!problem.empty()) {
        engine::logTagged("main", "%s", problem.c_str());
        config.filesFolder.clear();
        config.filesFolderUnusable = true;
    }
    const std::string lang = text(env, language);
    config.language = lang.rfind("zh", 0) == 0 ? "zh" : lang.empty() ? "en" : lang.substr(0, 2);
    config.seed = static_cast<uint64_t>(seed);
    gSession = std::make_unique<androidhost::AndroidSession>(
        config, rotorfallModuleInit(), std::make_unique<engine::android::HostAudio>(host),
        rotorfallMakeJavaBridge());
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_org_lumora_cpp_AppActivity_nativeSurfaceCreated(JNIEnv*, jclass, jint width,
                                                                            jint height, jfloat density) {
    if (gSession) gSession->surfaceCreated(width, height, density);
}

JNIEXPORT void JNICALL Java_org_lumora_cpp_AppActivity_nativeSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                            jint height) {
    if (gSession) gSession->surfaceChanged(width, height);
}

// `nanos`: the host's frame time (System.nanoTime, or Choreographer's).
JNIEXPORT void JNICALL Java_org_lumora_cpp_AppActivity_nativeDrawFrame(JNIEnv*, jclass, jlong nanos) {
    if (gSession) gSession->drawFrame(static_cast<double>(nanos) * 1e-9);
}

// `phase`: 0 began, 1 moved, 2 ended, 3 cancelled (MotionEvent's DOWN, MOVE,
// UP, CANCEL); the pointer's position in pixels of the surface.
JNIEXPORT void JNICALL Java_org_lumora_cpp_AppActivity_nativeTouch(JNIEnv*, jclass, jint phase, jfloat x,
                                                                   jfloat y) {
    if (!gSession || phase < 0 || phase > 3) return;
    gSession->touch(static_cast<androidhost::TouchPhase>(phase), x, y);
}

JNIEXPORT void JNICALL Java_org_lumora_cpp_AppActivity_nativePause(JNIEnv*, jclass) {
    if (gSession) gSession->pause();
}

JNIEXPORT void JNICALL Java_org_lumora_cpp_AppActivity_nativeResume(JNIEnv*, jclass) {
    if (gSession) gSession->resume();
}

// True when the game took the back key (its screen's back button).
JNIEXPORT jboolean JNICALL Java_org_lumora_cpp_AppActivity_nativeBackPressed(JNIEnv*, jclass) {
    return gSession && gSession->backPressed() ? JNI_TRUE : JNI_FALSE;
}

} // extern "C"

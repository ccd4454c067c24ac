// The host's services the module asks for over JNI, as static methods of the
// host activity class "org/lumora/cpp/AppActivity":
//   static byte[] readAsset(String name)            a file of the APK's assets, or null
//   static void playMusic(String name, boolean loop)
//   static void stopMusic()
//   static void playEffect(String name, float volume, int voice)
//   static void stopEffect(int voice)
//   static void setMusicVolume(float volume)
// The class is the one JNI_OnLoad resolved (with the app's own class loader);
// calls then work from any thread of the VM. A callback that throws is logged
// with its exception's class and message, then cleared.
#pragma once
#include <jni.h>

#include <string>

#include "HostAudio.h"
#include "engine/Assets.h"

namespace rotorfall {

class JniHost final : public engine::android::SoundHost {
public:
    // False when the class or one of its methods is missing (then the
    // module cannot run on this host: it has no assets).
    bool bind(JNIEnv* env);
    bool bound() const { return mClass != nullptr; }

    bool readAsset(const std::string& name, std::string& bytes);
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void playEffect(const std::string& file, float volume, int voice) override;
    void stopEffect(int voice) override;
    void setMusicVolume(float volume) override;

private:
    JNIEnv* environment() const;
    jclass mClass = nullptr; // a global reference
    jmethodID mReadAsset = nullptr, mPlayMusic = nullptr, mStopMusic = nullptr, mPlayEffect = nullptr,
              mStopEffect = nullptr, mSetMusicVolume = nullptr;
};

// The one host of the process.
JniHost& jniHost();

} // namespace rotorfall

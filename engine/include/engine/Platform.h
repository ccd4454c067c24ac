// The services of one run of the engine, reached from anywhere on the main
// thread. A Platform is made by the runner, the desktop program or a test,
// and installed for its lifetime; only one is installed at a time.
#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/FrameCache.h"
#include "engine/JavaBridge.h"
#include "engine/KeyValueStore.h"
#include "engine/SceneManager.h"

namespace engine {

struct PlatformOptions {
    std::string storePath;          // empty: memory only
    std::string language = "en";    // two-letter code
    uint64_t seed = 1;
    Size visibleSize{1136, 640};
    std::string assetRoot;          // empty: defaultAssetRoot()
};

class Platform {
public:
    // Without an audio the run is silent; without a bridge it has a
    // RegistryJavaBridge with nothing registered (no host method is found).
    explicit Platform(const PlatformOptions& options, std::unique_ptr<Audio> audio = nullptr,
                      std::unique_ptr<JavaBridge> bridge = nullptr);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    SceneManager& scenes() { return *mScenes; }
    FrameCache& frames() { return mFrames; }
    TextureCache& textures() { return mTextures; }
    Audio& audio() { return *mAudio; }
    KeyValueStore& store() { return *mStore; }
    JavaBridge& javaBridge() { return *mBridge; }
    const std::string& language() const { return mLanguage; }
    void setLanguage(std::string code) { mLanguage = std::move(code); }

    static Platform& current(); // the installed one (aborts if none)
    static bool installed();

private:
    std::unique_ptr<SceneManager> mScenes;
    TextureCache mTextures;
    FrameCache mFrames;
    std::unique_ptr<Audio> mAudio;
    std::unique_ptr<KeyValueStore> mStore;
    std::unique_ptr<JavaBridge> mBridge;
    std::string mLanguage;
};

namespace detail {
// The installed platform's scene manager, set and cleared with the platform:
// the battle asks for it thousands of times a frame.
extern std::atomic<SceneManager*> gInstalledScenes;
[[noreturn]] void noPlatformInstalled();
} // namespace detail

// Shorthands for Platform::current().
inline SceneManager& sceneManager() {
    SceneManager* scenes = detail::gInstalledScenes.load(std::memory_order_acquire);
    if (!scenes) [[unlikely]] detail::noPlatformInstalled();
    return *scenes;
}
FrameCache& frameCache();
TextureCache& textureCache();
Audio& audio();
KeyValueStore& store();
JavaBridge& javaBridge();
// "zh" on a Chinese device, else the device's two-letter code.
const std::string& deviceLanguage();

} // namespace engine

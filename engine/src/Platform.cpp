// Installing the services of one run.
#include "engine/Platform.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/Assets.h"
#include "engine/Random.h"
#include "engine/RegistryJavaBridge.h"

namespace engine {

namespace detail {
std::atomic<SceneManager*> gInstalledScenes{nullptr};

void noPlatformInstalled() {
    std::fprintf(stderr, "engine: no Platform is installed\n");
    std::abort();
}
} // namespace detail

namespace {
// Atomic: a host's thread may ask whether the game is there yet.
std::atomic<Platform*> gCurrent{nullptr};

// "zh_CN.UTF-8", "zh-Hans", "ZH" -> "zh"; "en_US" -> "en"; "", "C", "POSIX" -> "en".
std::string languageCode(const std::string& raw) {
    if (raw.rfind("POSIX", 0) == 0) return "en";
    std::string code;
    for (char c : raw) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.size() > 2) code.resize(2);
    return code.size() == 2 ? code : "en"; // "C", "POSIX" and nothing: English
}

// The sound of a Platform given none: plays nothing, keeps its volume.
class SilentAudio final : public Audio {
public:
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void playEffect(const std::string&) override {}
    float effectsVolume() const override { return mVolume; }
    void setEffectsVolume(float v) override { mVolume = v; }
private:
    float mVolume = 1.0f;
};
} // namespace

Platform::Platform(const PlatformOptions& options, std::unique_ptr<Audio> audio,
                   std::unique_ptr<JavaBridge> bridge)
    : mScenes(std::make_unique<SceneManager>()),
      mAudio(audio ? std::move(audio) : std::make_unique<SilentAudio>()),
      mStore(std::make_unique<KeyValueStore>(options.storePath)),
      mBridge(bridge ? std::move(bridge) : std::make_unique<RegistryJavaBridge>()),
      mLanguage(languageCode(options.language)) {
    if (gCurrent) {
        std::fprintf(stderr, "engine: a second Platform was made while one is installed\n");
        std::abort();
    }
    mScenes->setVisibleSize(options.visibleSize);
    setAssetRoot(options.assetRoot.empty() ? defaultAssetRoot() : options.assetRoot);
    seedRandom(options.seed);
    detail::gInstalledScenes.store(mScenes.get(), std::memory_order_release);
    gCurrent = this;
}

Platform::~Platform() {
    // Scenes go first, while every service is still reachable: a node being
    // released may still ask the scene manager or the audio for something.
    // The manager stays reachable through mScenes while it is destroyed.
    delete mScenes.get();
    (void)mScenes.release();
    mFrames.removeAll();
    mTextures.clear();
    detail::gInstalledScenes.store(nullptr, std::memory_order_release);
    gCurrent = nullptr;
}

Platform& Platform::current() {
    Platform* current = gCurrent.load();
    if (!current) detail::noPlatformInstalled();
    return *current;
}

bool Platform::installed() { return gCurrent.load() != nullptr; }

FrameCache& frameCache() { return Platform::current().frames(); }
TextureCache& textureCache() { return Platform::current().textures(); }
Audio& audio() { return Platform::current().audio(); }
KeyValueStore& store() { return Platform::current().store(); }
JavaBridge& javaBridge() { return Platform::current().javaBridge(); }
const std::string& deviceLanguage() { return Platform::current().language(); }

} // namespace engine

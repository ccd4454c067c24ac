// The module in a real Java VM: the host class is compiled Java, the module
// is the shared library the VM loads, and the calls cross JNI both ways.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GameOverScene.h"
#include "JvmSupport.h"
#include "ModuleMain.h"
#include "MyUtil.h"
#include "PlatformTestSupport.h"
#include "SavedKeys.h"
#include "engine/Engine.h"

namespace {

std::string gClassPath, gModulePath;
JavaVM* gVm = nullptr;
JNIEnv* gEnv = nullptr;

struct Game {
    std::vector<std::string> log;
    std::unique_ptr<engine::Platform> platform;

    Game() {
        engine::PlatformOptions options;
        options.assetRoot = ROTORFALL_ASSET_DIR;
        platform = std::make_unique<engine::Platform>(options, nullptr, rotorfallMakeJavaBridge());
        engine::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    ~Game() { engine::setLogSink(nullptr); }

    bool logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

jclass hostClass() {
    jclass cls = gEnv->FindClass("org/lumora/cpp/AppActivity");
    EXPECT_NE(cls, nullptr);
    return cls;
}

std::vector<std::string> takeHostCalls() { return callStringArray("org/lumora/cpp/AppActivity", "takeCalls"); }

// The visible, enabled button showing `image`, searched depth first.
engine::MenuItem* findButton(engine::Node* node, const std::string& image) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
        const char* shown = item->normalLook() ? item->normalLook()->shownImage() : nullptr;
        if (shown && image == shown && item->isEnabled() && item->isVisibleOnScreen()) return item;
    }
    for (const auto& child : node->getChildren())
        if (auto* found = findButton(child.get(), image)) return found;
    return nullptr;
}

TEST(FullHost, RankButtonReachesShowRankWithTheSavedFigures) {
    Game game;
    MyUtil::setInt(SavedKeys::KEY_BEST, 1200);
    MyUtil::setInt(SavedKeys::KEY_TOTAL, 5400);
    MyUtil::setInt(SavedKeys::GOLD_NUM, 777);
    MyUtil::setInt(SavedKeys::SELECT_HELI, 3);
    MyUtil::setInt(SavedKeys::levelOf(3), 6);
    engine::Application& app = rotorfallModuleInit();
    ASSERT_TRUE(app.startUp());
    engine::sceneManager().stepFrame();
    takeHostCalls();

    engine::MenuItem* rank = findButton(engine::sceneManager().runningScene(), "btn_rank_en.png");
    ASSERT_NE(rank, nullptr);
    rank->activate();

    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"showRank(1200,5400,777,7)"});
    EXPECT_TRUE(game.logged("mManLevel 7"));
    EXPECT_TRUE(game.logged("function showRank() was called"));
}

TEST(FullHost, GoldGrantedFromAJavaThreadLandsBetweenFrames) {
    Game game;
    MyUtil::setInt(SavedKeys::GOLD_NUM, 1234);
    engine::store().setInt(SavedKeys::KEY_STORE_SCENE_NEED_REFRESH, 0);
    engine::sceneManager().stepFrame();

    jclass cls = hostClass();
    jmethodID grant = gEnv->GetStaticMethodID(cls, "grantTwiceFromOtherThread", "()V");
    gEnv->CallStaticVoidMethod(cls, grant);
    ASSERT_FALSE(gEnv->ExceptionCheck());

    // Handed over, not yet applied: the grant waits for the main thread.
    EXPECT_EQ(engine::store().getInt(SavedKeys::GOLD_NUM), 1234);
    engine::sceneManager().stepFrame();
    EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, 0), 2001234);
    EXPECT_EQ(engine::store().getInt(SavedKeys::KEY_STORE_SCENE_NEED_REFRESH), 1);
    EXPECT_EQ(std::count(game.log.begin(), game.log.end(), "i am called."), 2);
}

TEST(FullHost, AThrowingHostMethodIsLoggedWithItsClassAndMessageThenCleared) {
    Game game;
    jclass cls = hostClass();
    jfieldID fails = gEnv->GetStaticFieldID(cls, "shareFails", "Ljava/lang/String;");
    ASSERT_NE(fails, nullptr);
    jstring why = gEnv->NewStringUTF("no chooser");
    gEnv->SetStaticObjectField(cls, fails, why);
    auto bridge = rotorfallMakeJavaBridge();
    engine::StaticMethodInfo info;
    ASSERT_TRUE(bridge->getStaticMethodInfo(info, "org/lumora/cpp/AppActivity", "shareGame", "()V"));
    bridge->callStaticVoid(info);
    gEnv->SetStaticObjectField(cls, fails, nullptr);
    gEnv->DeleteLocalRef(why);

    EXPECT_TRUE(game.logged("a host method threw: java.lang.IllegalStateException: no chooser"));
    EXPECT_FALSE(gEnv->ExceptionCheck()) << "the exception does not outlive the call";
    // The next call on the same thread goes through.
    ASSERT_TRUE(bridge->getStaticMethodInfo(info, "org/lumora/cpp/AppActivity", "shareGame", "()V"));
    bridge->callStaticVoid(info);
    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"shareGame()"});
}

// A native thread that calls the host is attached to the VM; when it ends it
// must leave the VM too, or its Java peer lives on for every such thread.
TEST(FullHost, ANativeThreadTheBridgeAttachedIsDetachedWhenItEnds) {
    Game game;
    jclass threadClass = gEnv->FindClass("java/lang/Thread");
    jmethodID activeCount = gEnv->GetStaticMethodID(threadClass, "activeCount", "()I");
    const jint before = gEnv->CallStaticIntMethod(threadClass, activeCount);
    for (int i = 0; i < 3; ++i) {
        std::thread caller([] {
            auto bridge = rotorfallMakeJavaBridge();
            engine::StaticMethodInfo info;
            if (bridge->getStaticMethodInfo(info, "org/lumora/cpp/AppActivity", "rateGame", "()V"))
                bridge->callStaticVoid(info);
        });
        caller.join();
    }
    EXPECT_EQ(takeHostCalls(), (std::vector<std::string>{"rateGame()", "rateGame()", "rateGame()"}))
        << "each thread reached the host";
    EXPECT_EQ(gEnv->CallStaticIntMethod(threadClass, activeCount), before);
}

TEST(HostWithoutAds, MissingShowAds2IsLoggedAndTheGameGoesOn) {
    Game game;
    engine::sceneManager().runWithScene(GameOverScene::createScene());
    engine::sceneManager().stepFrame();
    EXPECT_TRUE(game.logged("function showAds2 was not found"));
    EXPECT_FALSE(game.logged("showAds2 function"));
    EXPECT_NE(engine::sceneManager().runningScene(), nullptr);

    // Other methods of the same host are still reached.
    engine::MenuItem* rank = findButton(engine::sceneManager().runningScene(), "btn_rank_en.png");
    ASSERT_NE(rank, nullptr);
    rank->activate();
    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"showRank(0,0,0,1)"});
}

// Android may end a background app at any moment: a grant that arrives then
// is saved at once in the background, not at a foreground. The VM
// is shut down here without one (this test runs in a process of its own).
TEST(BackgroundGrant, AGrantFromAJavaThreadIsSavedThoughTheAppNeverReturns) {
    platformtest::TempFolder dir;
    const std::string savePath = dir.file("store.txt");
    engine::PlatformOptions options;
    options.assetRoot = ROTORFALL_ASSET_DIR;
    options.storePath = savePath;
    auto platform = std::make_unique<engine::Platform>(options, nullptr, rotorfallMakeJavaBridge());
    std::vector<std::string> log;
    engine::setLogSink([&log](const std::string& line) { log.push_back(line); });
    engine::Application& app = rotorfallModuleInit();
    ASSERT_TRUE(app.startUp());
    engine::sceneManager().stepFrame();
    app.enterBackground();

    jclass cls = hostClass();
    gEnv->CallStaticVoidMethod(cls, gEnv->GetStaticMethodID(cls, "grantTwiceFromOtherThread", "()V"));
    ASSERT_FALSE(gEnv->ExceptionCheck());
    engine::sceneManager().waitForHandedOverTasks(); // addGold only hands them over; the game saves them at once
    ASSERT_EQ(gVm->DestroyJavaVM(), JNI_OK);
    gVm = nullptr;
    gEnv = nullptr;

    EXPECT_EQ(std::count(log.begin(), log.end(), "i am called."), 2);
    const engine::KeyValueStore onDisk(savePath); // what a restarted app reads
    EXPECT_EQ(onDisk.getInt(SavedKeys::GOLD_NUM), 2000000);
    EXPECT_EQ(onDisk.getText(std::string(SavedKeys::GOLD_NUM) + SavedKeys::CHECKSUM_SUFFIX),
              MyUtil::calChecksum(2000000, SavedKeys::GOLD_NUM));
    EXPECT_EQ(onDisk.getInt(SavedKeys::KEY_STORE_SCENE_NEED_REFRESH), 1);
    engine::setLogSink(nullptr);
    // The bridge belongs to the VM that is gone: the process ends here, as a
    // killed app's would, without tearing the game down.
    (void)platform.release();
}

} // namespace

JNIEnv* jvmEnv() { return gEnv; }

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        fprintf(stderr, "usage: jvm_bridge_tests [gtest flags] JAVA_CLASS_DIR MODULE_SO\n");
        return 2;
    }
    gClassPath = "-Djava.class.path=" + std::string(argv[1]);
    gModulePath = "-Drotorfall.module=" + std::string(argv[2]);
    std::string assets = "-Drotorfall.assets=" + std::string(ROTORFALL_ASSET_DIR);
    JavaVMOption options[3];
    options[0].optionString = gClassPath.data();
    options[1].optionString = gModulePath.data();
    options[2].optionString = assets.data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = 3;
    args.options = options;
    if (JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&gEnv), &args) != JNI_OK) {
        fprintf(stderr, "could not start a Java VM\n");
        return 1;
    }
    // Initialising the host class loads the module into the VM (JNI_OnLoad).
    if (!gEnv->FindClass("org/lumora/cpp/AppActivity")) {
        gEnv->ExceptionDescribe();
        return 1;
    }
    return RUN_ALL_TESTS();
}

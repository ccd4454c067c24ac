// The phone's real activity (android/app/.../AppActivity.java) in a desktop
// Java VM, on the stand-in Android API of tests/android/standin: its GL view
// has a render thread of its own drawing on an offscreen OpenGL ES context,
// the view sits below a status bar, sound loads complete on another thread,
// the music player has Android's state machine. The module is the real one;
// the checks read the scene tree, the saved file and what the stand-in's
// sound objects were asked.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GameScene.h"
#include "Letterbox.h"
#include "OffscreenGles.h"
#include "PlatformTestSupport.h"
#include "ScreenButtons.h"
#include "SpriteHelicopter.h"
#include "engine/Engine.h"

namespace {

JavaVM* gVm = nullptr;
JNIEnv* gEnv = nullptr;
std::string gAssets, gManifest;

// --- The EGL side of the stand-in GL view ------------------------------------
std::mutex gGlMutex;
std::unique_ptr<glestest::OffscreenGles> gGl;
// Per frame shown, the share of its pixels the frame left as the buffer was
// before it (magenta: what a swapped-in back buffer holds before anything is drawn).
std::vector<double> gUndrawn;

void JNICALL glMakeCurrent(JNIEnv*, jclass, jint width, jint height) {
    std::lock_guard<std::mutex> lock(gGlMutex);
    gGl = std::make_unique<glestest::OffscreenGles>(width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void JNICALL glAfterFrame(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> lock(gGlMutex);
    if (!gGl || !gGl->ready()) return;
    const std::vector<uint8_t> px = gGl->readPixels();
    size_t undrawn = 0;
    for (size_t i = 0; i < px.size(); i += 4) undrawn += px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 255;
    gUndrawn.push_back(double(undrawn) / double(px.size() / 4));
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void JNICALL glRelease(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> lock(gGlMutex);
    gGl.reset();
}

// --- Driving the phone ---------------------------------------------------------
constexpr int kW = 1280, kH = 720, kStatusBar = 63; // a 24 dp status bar at 2.625
constexpr float kDensity = 2.625f;

void check(const char* what) {
    if (gEnv->ExceptionCheck()) {
        gEnv->ExceptionDescribe();
        ADD_FAILURE() << what << " threw";
    }
}

class Phone {
public:
    explicit Phone(int api) {
        jclass cls = gEnv->FindClass("org/lumora/standin/Phone");
        jmethodID make = gEnv->GetMethodID(cls, "<init>",
            "(IIIIFLjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
        jobject phone = gEnv->NewObject(cls, make, jint(api), jint(kW), jint(kH), jint(kStatusBar), jfloat(kDensity),
                                        str(mFiles.path()), str(gAssets), str(gManifest),
                                        str("org.lumora.cpp.AppActivity"));
        check("new Phone");
        mPhone = gEnv->NewGlobalRef(phone);
        mClass = static_cast<jclass>(gEnv->NewGlobalRef(cls));
    }
    ~Phone() { gEnv->DeleteGlobalRef(mPhone); }

    void call(const char* method, const char* signature = "()V", ...) {
        jmethodID id = gEnv->GetMethodID(mClass, method, signature);
        ASSERT_NE(id, nullptr) << method;
        va_list args;
        va_start(args, signature);
        gEnv->CallVoidMethodV(mPhone, id, args);
        va_end(args);
        check(method);
    }
    bool flag(const char* method) {
        const bool b = gEnv->CallBooleanMethod(mPhone, gEnv->GetMethodID(mClass, method, "()Z"));
        check(method);
        return b;
    }
    int number(const char* method) {
        const int n = gEnv->CallIntMethod(mPhone, gEnv->GetMethodID(mClass, method, "()I"));
        check(method);
        return n;
    }

    std::string text(const char* method) {
        auto s = static_cast<jstring>(gEnv->CallObjectMethod(mPhone, gEnv->GetMethodID(mClass, method, "()Ljava/lang/String;")));
        check(method);
        if (!s) return {};
        const char* chars = gEnv->GetStringUTFChars(s, nullptr);
        std::string out(chars);
        gEnv->ReleaseStringUTFChars(s, chars);
        return out;
    }

    void launch() { call("launch"); }
    void frames(int n) { call("frames", "(I)V", jint(n)); }

    // Fingers (id, x, y in window pixels) with the action of the one at `index`.
    void touch(int action, int index, std::vector<int> ids, std::vector<float> xs, std::vector<float> ys) {
        jintArray jids = gEnv->NewIntArray(jsize(ids.size()));
        gEnv->SetIntArrayRegion(jids, 0, jsize(ids.size()), ids.data());
        jfloatArray jx = gEnv->NewFloatArray(jsize(xs.size())), jy = gEnv->NewFloatArray(jsize(ys.size()));
        gEnv->SetFloatArrayRegion(jx, 0, jsize(xs.size()), xs.data());
        gEnv->SetFloatArrayRegion(jy, 0, jsize(ys.size()), ys.data());
        call("touch", "(II[I[F[F)V", jint(action), jint(index), jids, jx, jy);
        gEnv->DeleteLocalRef(jids);
        gEnv->DeleteLocalRef(jx);
        gEnv->DeleteLocalRef(jy);
    }

    // A world point of the running scene in window pixels (the view is below the status bar).
    engine::Vec2 toWindow(engine::Vec2 world) const {
        const auto box = engine::backends::Letterbox::fit(engine::sceneManager().visibleSize(), kW, kH - kStatusBar);
        const engine::Vec2 px = box.toPixels(world);
        return {px.x, px.y + kStatusBar};
    }

    // One finger down and up on the button showing `image`, near its bottom
    // edge (a tenth of its height above it).
    void tap(const std::string& image) {
        engine::MenuItem* item = frontend::buttonShowing(image, engine::sceneManager().runningScene());
        ASSERT_NE(item, nullptr) << "no button showing " << image;
        const engine::Size size = item->getContentSize();
        const engine::Vec2 p = toWindow(item->toWorld({size.width / 2, size.height / 10}));
        touch(0, 0, {0}, {p.x}, {p.y});
        frames(1);
        touch(1, 0, {0}, {p.x}, {p.y});
        frames(2);
    }

    const platformtest::TempFolder& files() const { return mFiles; }

private:
    jstring str(const std::string& s) { return gEnv->NewStringUTF(s.c_str()); }
    platformtest::TempFolder mFiles;
    jobject mPhone = nullptr;
    jclass mClass = nullptr;
};

std::vector<std::string> strings(const char* className, const char* method) {
    jclass cls = gEnv->FindClass(className);
    auto array = static_cast<jobjectArray>(
        gEnv->CallStaticObjectMethod(cls, gEnv->GetStaticMethodID(cls, method, "()[Ljava/lang/String;")));
    check(method);
    std::vector<std::string> out;
    for (jsize i = 0; array && i < gEnv->GetArrayLength(array); ++i) {
        auto s = static_cast<jstring>(gEnv->GetObjectArrayElement(array, i));
        const char* chars = gEnv->GetStringUTFChars(s, nullptr);
        out.emplace_back(chars);
        gEnv->ReleaseStringUTFChars(s, chars);
        gEnv->DeleteLocalRef(s);
    }
    return out;
}

int staticInt(const char* className, const char* method, const char* signature = "()I", const char* arg = nullptr) {
    jclass cls = gEnv->FindClass(className);
    jmethodID id = gEnv->GetStaticMethodID(cls, method, signature);
    const int n = arg ? gEnv->CallStaticIntMethod(cls, id, gEnv->NewStringUTF(arg)) : gEnv->CallStaticIntMethod(cls, id);
    check(method);
    return n;
}

std::vector<std::string> playing() { return strings("android/media/MediaPlayer", "standInPlaying"); }
std::vector<std::string> takeEffectPlays() { return strings("android/media/SoundPool", "standInTakePlays"); }
std::vector<std::string> soundingEffects() { return strings("android/media/SoundPool", "standInSounding"); }
int pictureOpens() { return staticInt("android/content/res/AssetManager", "standInOpens", "(Ljava/lang/String;)I", ".png"); }

engine::Node* running() { return engine::sceneManager().runningScene(); }
bool showing(const std::string& image) { return frontend::buttonShowing(image, running()) != nullptr; }
GameScene* battle() {
    engine::Node* scene = running();
    return scene ? dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag)) : nullptr;
}

// From the title to level 1's battle.
void toBattle(Phone& phone) {
    phone.tap("btn_start_en.png");
    ASSERT_TRUE(showing("notPassYet.png")) << "the level select";
    phone.tap("notPassYet.png");
    phone.frames(30);
    ASSERT_NE(battle(), nullptr) << "level 1's battle";
}

// --- The tests -------------------------------------------------------------------

TEST(Activity, ATapLandsOnTheButtonUnderItWithAStatusBarAbove) {
    Phone phone(36);
    phone.launch();
    phone.frames(31);
    ASSERT_TRUE(showing("btn_start_en.png")) << "the title";
    // The view is the window less the status bar: the world is fitted to that.
    EXPECT_EQ(engine::sceneManager().visibleSize().height, 640.0f);
    EXPECT_EQ(engine::sceneManager().visibleSize().width, 1247.0f) << "640 points high, 1280 x 657 pixels";
    phone.tap("btn_start_en.png");
    EXPECT_TRUE(showing("notPassYet.png")) << "the start button took the tap: the level select";
}

TEST(Activity, TheGlViewAsksForOpenGlEs2WithoutDepthOrStencilAndEveryFrameIsDrawn) {
    Phone phone(36);
    phone.launch();
    phone.frames(10);
    EXPECT_EQ(phone.number("depthBits"), 0);
    EXPECT_EQ(phone.number("stencilBits"), 0);
    // Away and back, and covered by a chooser and uncovered: no frame is shown
    // that the game did not draw.
    phone.call("pause");
    phone.call("resume");
    phone.frames(3);
    phone.call("cover");
    phone.call("uncover");
    phone.frames(3);
    ASSERT_FALSE(gUndrawn.empty());
    for (size_t i = 0; i < gUndrawn.size(); ++i) EXPECT_LT(gUndrawn[i], 0.01) << "frame " << i << " was not drawn";
}

TEST(Activity, LiftingTheFirstOfTwoFingersDoesNotMoveTheHelicopter) {
    Phone phone(36);
    phone.launch();
    phone.frames(31);
    toBattle(phone);
    SpriteHelicopter* player = battle()->record().mPlayer;
    ASSERT_NE(player, nullptr);
    const engine::Vec2 start = player->getPosition();
    const engine::Vec2 a = phone.toWindow(start);
    // Finger 0 drags the helicopter 30 pixels left.
    phone.touch(0, 0, {0}, {a.x}, {a.y});
    phone.frames(1);
    phone.touch(2, 0, {0}, {a.x - 30}, {a.y});
    phone.frames(2);
    const engine::Vec2 dragged = player->getPosition();
    EXPECT_LT(dragged.x, start.x - 20) << "the drag moved it";
    // Finger 1 comes down far to the left and below; finger 0 is lifted; finger 1 moves.
    const float bx = a.x - 400, by = a.y + 150;
    phone.touch(5, 1, {0, 1}, {a.x - 30, bx}, {a.y, by});
    phone.frames(1);
    phone.touch(6, 0, {0, 1}, {a.x - 30, bx}, {a.y, by});
    phone.frames(1);
    phone.touch(2, 0, {1}, {bx + 5}, {by});
    phone.frames(1);
    phone.touch(2, 0, {1}, {bx + 10}, {by});
    phone.frames(2);
    phone.touch(1, 0, {1}, {bx + 10}, {by});
    phone.frames(1);
    EXPECT_EQ(player->getPosition().x, dragged.x) << "the second finger does not take over";
    EXPECT_EQ(player->getPosition().y, dragged.y);
}

// Back by API level: onBackPressed before 33 (and from 33 to 35 for an app
// that does not opt in), only the callback on 36.
TEST(Activity, BackPressesTheScreensBackButtonAndLeavesOnlyFromTheTitle) {
    for (int api : {30, 33, 36}) {
        SCOPED_TRACE("API " + std::to_string(api));
        Phone phone(api);
        phone.launch();
        phone.frames(31);
        ASSERT_TRUE(showing("btn_start_en.png"));
        phone.tap("btn_start_en.png");
        ASSERT_TRUE(showing("notPassYet.png"));
        phone.call("back");
        phone.frames(2);
        EXPECT_FALSE(phone.flag("finishing")) << "the level select has a back button";
        EXPECT_TRUE(showing("btn_start_en.png")) << "its back button led to the title";
        phone.call("back");
        phone.frames(2);
        EXPECT_TRUE(phone.flag("finishing")) << "the title has no back button: the app leaves";
        phone.call("pause");
        phone.call("destroy");
    }
}

TEST(Activity, MusicSurvivesAMediaServerDeathAndAPauseAndResume) {
    Phone phone(36);
    phone.launch();
    phone.frames(31);
    toBattle(phone);
    phone.call("settleMedia");
    ASSERT_EQ(playing(), std::vector<std::string>{"bg.mp3"}) << "the battle's music";

    struct Step {
        const char* what;
        std::vector<const char*> calls;
        std::vector<std::string> after;
    };
    const Step steps[] = {
        {"the media server dies while it plays", {"mediaServerDies", "settleMedia"}, {"bg.mp3"}},
        {"the server dies, then the app goes away and comes back",
         {"mediaServerDies", "pause", "resume", "settleMedia"},
         {"bg.mp3"}},
        {"the app goes away with the music in the Error state",
         {"pause", "mediaServerDies", "resume", "settleMedia"},
         {"bg.mp3"}},
        {"away: silent", {"pause"}, {}},
        {"back: the music again", {"resume", "settleMedia"}, {"bg.mp3"}},
    };
    for (const Step& step : steps) {
        for (const char* c : step.calls) phone.call(c);
        phone.frames(1);
        EXPECT_EQ(playing(), step.after) << step.what;
        EXPECT_EQ(staticInt("android/media/MediaPlayer", "standInUnreleased"), 1) << step.what << ": one player, no leak";
    }
}

TEST(Activity, EffectsPlayAtTheirVolumeFromTheFirstAndPauseWithTheActivity) {
    Phone phone(36);
    phone.launch();
    phone.frames(31);
    // The click of the start button is asked for while the sounds still load.
    phone.tap("btn_start_en.png");
    EXPECT_TRUE(takeEffectPlays().empty()) << "nothing can play before its load completes";
    phone.call("completeSoundLoads");
    const std::vector<std::string> first = takeEffectPlays();
    ASSERT_EQ(first.size(), 1u) << "the click asked for during the load plays when it completes";
    // The level select's back button: the same click, loaded now.
    engine::MenuItem* back = frontend::buttonFor(frontend::Command::Back, running());
    ASSERT_NE(back, nullptr);
    phone.tap(back->normalLook()->shownImage());
    const std::vector<std::string> second = takeEffectPlays();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0], second[0]) << "the first play is at the volume asked for, as every later one";
    EXPECT_EQ(first[0].rfind("btn_click3.mp3 ", 0), 0u) << first[0];

    ASSERT_FALSE(soundingEffects().empty());
    phone.call("pause");
    EXPECT_TRUE(soundingEffects().empty()) << "effects are paused with the activity";
    phone.call("resume");
    EXPECT_FALSE(soundingEffects().empty()) << "and resumed with it";
}

// The stand-in's streams never end by themselves: whatever sounds was not stopped.
TEST(Activity, AtMostThreeCopiesOfOneEffectSoundAtOnce) {
    Phone phone(36);
    phone.launch();
    phone.call("completeSoundLoads");
    phone.frames(31);
    toBattle(phone);
    for (int volley = 0; volley < 6; ++volley) phone.tap("btn_fire.png");
    const std::vector<std::string> sounding = soundingEffects();
    EXPECT_EQ(std::count(sounding.begin(), sounding.end(), "fire.mp3"), 3);
}

TEST(Activity, APauseWhileAGrantIsPendingStillSavesIt) {
    Phone phone(36);
    phone.launch();
    phone.frames(31);
    // The grant from a thread of the host's (an ad network's callback), handed over to the game.
    std::thread grant([] {
        JNIEnv* env = nullptr;
        gVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
        jclass cls = env->FindClass("org/lumora/cpp/AppActivity");
        env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "addGold", "()V"));
        gVm->DetachCurrentThread();
    });
    grant.join();
    phone.call("pause");
    const std::string saved = platformtest::readFile(phone.files().file("store.txt"));
    EXPECT_NE(saved.find("i\tGOLD_NUM\t1000000"), std::string::npos) << "saved before the activity stopped:\n"
                                                                    << saved;
}

TEST(Activity, ARotationKeepsTheActivityItsContextAndItsPictures) {
    Phone phone(36);
    phone.launch();
    phone.frames(31);
    phone.tap("btn_start_en.png"); // every picture of the title has been drawn, pressed or not
    phone.tap(frontend::buttonFor(frontend::Command::Back, running())->normalLook()->shownImage());
    const int opens = pictureOpens();
    ASSERT_GT(opens, 0);
    EXPECT_EQ(phone.number("contextsMade"), 1);
    phone.call("rotate");
    phone.frames(3);
    EXPECT_EQ(phone.number("contextsMade"), 1) << "the same GL context";
    EXPECT_EQ(pictureOpens(), opens) << "no picture read again";
    EXPECT_TRUE(showing("btn_start_en.png"));
}

// Every picture the game shows from the title to a battle crosses from the
// APK once: the bytes read to check it are the ones uploaded.
TEST(Activity, EachPictureIsReadFromTheApkOnce) {
    Phone phone(36);
    phone.launch();
    phone.frames(31);
    toBattle(phone);
    phone.frames(60);
    EXPECT_GT(pictureOpens(), 100) << "the title, the level select and a battle";
    EXPECT_EQ(strings("android/content/res/AssetManager", "standInPicturesOpenedAgain"), std::vector<std::string>{});
}

// The module finds these by name; the shrinker keeps what is public and
// static (app/proguard-rules.pro), so each must be.
TEST(Activity, EveryMethodTheModuleCallsIsPublicAndStatic) {
    jclass activity = gEnv->FindClass("org/lumora/cpp/AppActivity");
    ASSERT_NE(activity, nullptr);
    const struct {
        const char* name;
        const char* signature;
    } methods[] = {
        {"readAsset", "(Ljava/lang/String;)[B"}, {"playMusic", "(Ljava/lang/String;Z)V"}, {"stopMusic", "()V"},
        {"playEffect", "(Ljava/lang/String;FI)V"}, {"stopEffect", "(I)V"}, {"setMusicVolume", "(F)V"},
        {"showRank", "(IIII)V"}, {"showAds2", "()V"}, {"hideAds2", "()V"}, {"shareGame", "()V"},
        {"rateGame", "()V"}, {"hideProduct", "()V"}, {"showProduct", "()V"},
    };
    jclass methodClass = gEnv->FindClass("java/lang/reflect/Method");
    jmethodID modifiers = gEnv->GetMethodID(methodClass, "getModifiers", "()I");
    constexpr int kPublic = 0x1, kStatic = 0x8; // java.lang.reflect.Modifier
    for (const auto& m : methods) {
        jmethodID id = gEnv->GetStaticMethodID(activity, m.name, m.signature);
        if (!id) {
            gEnv->ExceptionClear();
            ADD_FAILURE() << m.name << m.signature << " is not a static method of the activity";
            continue;
        }
        jobject reflected = gEnv->ToReflectedMethod(activity, id, JNI_TRUE);
        const int mods = gEnv->CallIntMethod(reflected, modifiers);
        EXPECT_EQ(mods & (kPublic | kStatic), kPublic | kStatic) << m.name;
        gEnv->DeleteLocalRef(reflected);
    }
}

// Started with no module on the library path: the activity says why instead
// of a black screen.
TEST(ActivityWithoutModule, AMissingModuleShowsAMessage) {
    Phone phone(36);
    phone.launch();
    const std::string text = phone.text("shownText");
    EXPECT_EQ(text.rfind("Rotorfall cannot start: the game's native module is missing", 0), 0u) << text;
    EXPECT_EQ(phone.number("contextsMade"), 0) << "no GL view";
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 5) {
        fprintf(stderr, "usage: android_activity_tests [gtest flags] CLASS_DIR LIBRARY_DIR ASSET_DIR MANIFEST\n");
        return 2;
    }
    std::string classPath = "-Djava.class.path=" + std::string(argv[1]);
    std::string libraryPath = "-Djava.library.path=" + std::string(argv[2]);
    gAssets = argv[3];
    gManifest = argv[4];
    JavaVMOption options[2];
    options[0].optionString = classPath.data();
    options[1].optionString = libraryPath.data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = 2;
    args.options = options;
    if (JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&gEnv), &args) != JNI_OK) {
        fprintf(stderr, "could not start a Java VM\n");
        return 1;
    }
    jclass gl = gEnv->FindClass("org/lumora/standin/Gl");
    const JNINativeMethod natives[] = {
        {const_cast<char*>("makeCurrent"), const_cast<char*>("(II)V"), reinterpret_cast<void*>(glMakeCurrent)},
        {const_cast<char*>("afterFrame"), const_cast<char*>("()V"), reinterpret_cast<void*>(glAfterFrame)},
        {const_cast<char*>("release"), const_cast<char*>("()V"), reinterpret_cast<void*>(glRelease)},
    };
    if (!gl || gEnv->RegisterNatives(gl, natives, 3) != JNI_OK) {
        gEnv->ExceptionDescribe();
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    // The VM's threads are still there: the process ends as a killed app's
    // does, without tearing the game down under them.
    std::fflush(nullptr);
    std::_Exit(result);
}

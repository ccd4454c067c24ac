// The module as an Android host drives it, through the module's own JNI entry
// points: the Java test host (tests/android/java/.../TestHost.java) plays the
// phone's activity on an offscreen OpenGL ES context, and the checks read
// the scene tree, the saved file and the sound the host was asked to play.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameScene.h"
#include "JvmSupport.h"
#include "Letterbox.h"
#include "OffscreenGles.h"
#include "PlatformTestSupport.h"
#include "ScreenButtons.h"
#include "engine/Engine.h"

namespace {

constexpr int kW = 1600, kH = 720; // a 20:9 phone, landscape

jclass cls(const char* name) {
    jclass c = jvmEnv()->FindClass(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

void callHost(const char* method, const char* signature, ...) {
    JNIEnv* env = jvmEnv();
    jclass host = cls("org/lumora/cpp/TestHost");
    jmethodID id = env->GetStaticMethodID(host, method, signature);
    ASSERT_NE(id, nullptr) << method;
    va_list args;
    va_start(args, signature);
    env->CallStaticVoidMethodV(host, id, args);
    va_end(args);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        FAIL() << "TestHost." << method << " threw";
    }
}

void frames(int n) { callHost("frames", "(I)V", jint(n)); }

bool back() {
    JNIEnv* env = jvmEnv();
    jclass host = cls("org/lumora/cpp/TestHost");
    return env->CallStaticBooleanMethod(host, env->GetStaticMethodID(host, "back", "()Z")) == JNI_TRUE;
}

std::vector<std::string> takeSounds() { return callStringArray("org/lumora/cpp/AppActivity", "takeSounds"); }

engine::Node* running() { return engine::sceneManager().runningScene(); }

GameScene* battle() {
    engine::Node* scene = running();
    return scene ? dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag)) : nullptr;
}

bool showing(const std::string& image) { return frontend::buttonShowing(image, running()) != nullptr; }

// The finger on the button showing `image`, in the surface's pixels.
void tapButton(const std::string& image) {
    engine::MenuItem* item = frontend::buttonShowing(image, running());
    ASSERT_NE(item, nullptr) << "no button showing " << image;
    const auto box = engine::backends::Letterbox::fit(engine::sceneManager().visibleSize(), kW, kH);
    const engine::Vec2 px = box.toPixels(item->worldPosition());
    callHost("tap", "(FF)V", jfloat(px.x), jfloat(px.y));
}

// The share of pixels that are not black (the letterbox bars are black).
double drawnShare(const glestest::OffscreenGles& gl) {
    const std::vector<uint8_t> px = gl.readPixels();
    size_t lit = 0;
    for (size_t i = 0; i < px.size(); i += 4) lit += (px[i] | px[i + 1] | px[i + 2]) > 16;
    return double(lit) / double(px.size() / 4);
}

bool has(const std::vector<std::string>& all, const std::string& prefix) {
    return std::any_of(all.begin(), all.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
}

TEST(AndroidHost, APhoneSessionFromTheTitleToABattleAndBack) {
    glestest::OffscreenGles gl(kW, kH);
    if (!gl.ready()) GTEST_SKIP() << "no offscreen OpenGL ES here: " << gl.error();
    platformtest::TempFolder files;
    JNIEnv* env = jvmEnv();
    jstring folder = env->NewStringUTF(files.path().c_str());
    jstring lang = env->NewStringUTF("en-GB");
    callHost("start", "(Ljava/lang/String;Ljava/lang/String;J)V", folder, lang, jlong(7));
    callHost("surface", "(IIF)V", jint(kW), jint(kH), jfloat(2.625f));

    // The world is 640 points high and as wide as the phone's shape: 1600 x 720
    // pixels make 1422 x 640 points, drawn to the edges.
    ASSERT_NE(running(), nullptr) << "the first surface starts the game";
    EXPECT_EQ(engine::sceneManager().visibleSize().width, 1422.0f);
    EXPECT_EQ(engine::sceneManager().visibleSize().height, 640.0f);
    frames(31);
    EXPECT_EQ(engine::sceneManager().frameCount(), 30u)
        << "one step per 1/60 s frame of the host (its first frame starts the clock)";
    EXPECT_TRUE(showing("btn_start_en.png")) << "the title";
    EXPECT_GT(drawnShare(gl), 0.95) << "the title fills the phone's screen";
    EXPECT_FALSE(back()) << "the title has no back button: the host leaves";

    // Start, then level 1: the battle, with its music.
    takeSounds();
    tapButton("btn_start_en.png");
    frames(2);
    EXPECT_TRUE(has(takeSounds(), "effect ")) << "the button's click";
    ASSERT_TRUE(showing("notPassYet.png")) << "the level select";
    EXPECT_TRUE(back()) << "the level select's back button takes the key";
    frames(2);
    EXPECT_TRUE(showing("btn_start_en.png")) << "back at the title";
    tapButton("btn_start_en.png");
    frames(2);
    tapButton("notPassYet.png");
    frames(60);
    ASSERT_NE(battle(), nullptr) << "level 1's battle";
    EXPECT_TRUE(has(takeSounds(), "music bg.mp3 loop"));

    // Paused with a grant in between: nothing steps while away, the grant
    // is kept and saved, and the game goes on from where it was.
    callHost("pause", "()V");
    const uint64_t pausedAt = engine::sceneManager().frameCount();
    frames(20);
    EXPECT_EQ(engine::sceneManager().frameCount(), pausedAt) << "a paused activity steps nothing";
    callHost("grantFromOtherThread", "()V");
    engine::sceneManager().waitForHandedOverTasks(); // the host's call only hands it over
    // Saved while away, as Android may end a paused app without a word.
    const std::string saved = platformtest::readFile(files.file("store.txt"));
    EXPECT_NE(saved.find("i\tGOLD_NUM\t1000000"), std::string::npos) << "saved in the host's files folder:\n"
                                                                    << saved;
    callHost("resume", "(D)V", jdouble(30.0));
    frames(3);
    EXPECT_LE(engine::sceneManager().frameCount(), pausedAt + 4) << "no catching up on the time away";
    EXPECT_EQ(engine::store().getInt("GOLD_NUM"), 1000000);

    // The surface goes with its EGL context, as on resume after the screen
    // was off: a new context, every picture uploaded again, still drawn.
    ASSERT_TRUE(gl.replaceContext()) << gl.error();
    callHost("surface", "(IIF)V", jint(kW), jint(kH), jfloat(2.625f));
    frames(2);
    EXPECT_GT(drawnShare(gl), 0.95) << "the battle is drawn on the new context";
    EXPECT_NE(battle(), nullptr) << "the same battle goes on";
}

} // namespace

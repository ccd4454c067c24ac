// Reads every #include of the product's sources and fails on one that goes
// up a layer, into another program, into the engine's private sources, into
// the testing library from anything but the headless runner, into a backend
// from the game or the front-end, or into a platform's headers (SDL,
// emscripten, JNI, GL) below the backends. The layer order is written
// once, in kLayers, as the architecture draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom up. A file sees its own folder and the layers below its own, except:
// the engine's public headers see only themselves; engine/src is private to
// itself; backends see only backends/common beside them; the testing library
// (recorders standing in for a device's services) is seen by the headless
// runner alone among the product's folders (and by the tests, which are not
// layers); the game and the front-end never see a backend; programs never see
// one another (app/, the one main() of the desktop build, sits above them and
// wires them).
struct Layer {
    const char* name;
    std::vector<std::string> folders; // units: each folder is one unit (each backend one)
};
const Layer kLayers[] = {
    {"engine", {"engine/include", "engine/src"}},
    {"backend", {"engine/backends"}},
    {"testing", {"engine/testing"}},
    {"game", {"Classes"}},
    {"front-end", {"frontend"}},
    {"program", {"desktop", "web", "android", "tools/runner"}},
    {"app", {"app"}},
};
constexpr int kBackend = 1;
constexpr int kProgram = 5;
const std::string kTesting = "engine/testing";
const std::string kHeadlessRunner = "tools/runner";

struct Unit {
    std::string folder; // empty: not a product file (a system or third-party header)
    int layer = -1;
};

Unit unitOf(const std::string& path) {
    for (int i = 0; i < static_cast<int>(std::size(kLayers)); ++i)
        for (const std::string& f : kLayers[i].folders) {
            if (path.compare(0, f.size() + 1, f + "/") != 0) continue;
            if (i != kBackend) return {f, i};
            const size_t end = path.find('/', f.size() + 1);
            return {end == std::string::npos ? f : path.substr(0, end), i};
        }
    return {};
}

bool isPlatformHeader(const std::string& name) {
    for (const char* prefix : {"SDL", "emscripten", "jni.h", "GLES", "EGL", "android/"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

// Empty when `from` may include `to` (paths relative to the source root;
// `to` empty for a header outside the tree, named `name`).
std::string verdict(const std::string& from, const std::string& to, const std::string& name) {
    const Unit a = unitOf(from);
    if (to.empty()) {
        if (isPlatformHeader(name) && a.layer < kProgram && a.layer != kBackend)
            return "a platform header below the backends";
        return {};
    }
    const Unit b = unitOf(to);
    if (b.folder.empty()) return "a file outside the product's layers";
    if (a.folder == b.folder) return {};
    if (a.folder == "engine/include") return "the engine's public headers include only themselves";
    if (b.folder == "engine/src") return "engine/src is private to the engine";
    if (b.folder == kTesting && a.folder != kHeadlessRunner)
        return "only the tests and the headless runner see the testing library";
    if (b.layer == kBackend) {
        if (a.layer == kBackend)
            return b.folder == "engine/backends/common" ? "" : "a backend includes another backend";
        if (a.layer < kProgram) return std::string("the ") + kLayers[a.layer].name + " sees no backend";
        return {};
    }
    if (b.layer == a.layer && a.layer == kProgram) return "a program includes another program";
    if (b.layer > a.layer)
        return std::string("up a layer: ") + kLayers[a.layer].name + " includes " + kLayers[b.layer].name;
    return {};
}

struct Tree {
    fs::path root;
    std::vector<std::string> files;                       // relative paths of the product's sources
    std::multimap<std::string, std::string> byName;       // file name -> relative path, whole tree

    explicit Tree(fs::path r) : root(std::move(r)) {
        // Every source of the checkout (build trees and hidden folders aside),
        // so an include of a file outside the layers is seen for what it is.
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
            const std::string leaf = it->path().filename().string();
            if (it->is_directory() && (leaf.rfind("build", 0) == 0 || leaf[0] == '.' || leaf == "node_modules")) {
                it.disable_recursion_pending();
                continue;
            }
            const std::string ext = it->path().extension().string();
            if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string rel = fs::relative(it->path(), root).generic_string();
            byName.emplace(leaf, rel);
            if (!unitOf(rel).folder.empty()) files.push_back(rel);
        }
        std::sort(files.begin(), files.end());
    }

    // The file a quoted include names, as the build's include paths find it:
    // "engine/X" in engine/include, else beside the includer, else the one
    // file of that name. `ambiguous` when several could be meant.
    std::string resolve(const std::string& from, const std::string& name, bool& ambiguous) const {
        ambiguous = false;
        if (fs::is_regular_file(root / "engine/include" / name)) return "engine/include/" + name;
        const fs::path beside = fs::path(from).parent_path() / name;
        if (fs::is_regular_file(root / beside)) return beside.lexically_normal().generic_string();
        const std::string file = fs::path(name).filename().string();
        std::vector<std::string> found;
        for (auto [it, end] = byName.equal_range(file); it != end; ++it)
            if (it->second.size() >= name.size() &&
                it->second.compare(it->second.size() - name.size(), name.size(), name) == 0)
                found.push_back(it->second);
        ambiguous = found.size() > 1;
        return found.size() == 1 ? found[0] : std::string();
    }
};

// The #include lines of a file: (line number, name, quoted).
struct IncludeLine {
    int line;
    std::string name;
    bool quoted;
};
std::vector<IncludeLine> includesOf(const fs::path& file) {
    std::vector<IncludeLine> out;
    std::ifstream in(file);
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        size_t i = text.find_first_not_of(" \t");
        if (i == std::string::npos || text[i] != '#') continue;
        i = text.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || text.compare(i, 7, "include") != 0) continue;
        i = text.find_first_not_of(" \t", i + 7);
        if (i == std::string::npos || (text[i] != '"' && text[i] != '<')) continue;
        const char close = text[i] == '"' ? '"' : '>';
        const size_t end = text.find(close, i + 1);
        if (end == std::string::npos) continue;
        out.push_back({n, text.substr(i + 1, end - i - 1), close == '"'});
    }
    return out;
}

TEST(IncludeLayers, NoIncludeGoesUpALayerOrIntoABackendFromTheGame) {
    const Tree tree(ROTORFALL_SOURCE_DIR);
    ASSERT_GT(tree.files.size(), 100u) << "the product's sources were not found in " << ROTORFALL_SOURCE_DIR;
    std::vector<std::string> faults;
    for (const std::string& file : tree.files) {
        for (const IncludeLine& inc : includesOf(tree.root / file)) {
            bool ambiguous = false;
            const std::string to = inc.quoted ? tree.resolve(file, inc.name, ambiguous) : std::string();
            std::string why = ambiguous ? "several files of that name could be meant" : verdict(file, to, inc.name);
            if (!why.empty())
                faults.push_back(file + ":" + std::to_string(inc.line) + ": #include " + inc.name + " (" + why + ")");
        }
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// The engine's public headers are what the game and the programs build on:
// no stand-in of a device's service (those live in engine/testing) and no
// member that only the engine itself may call.
std::vector<std::string> publicHeaderFaults(const std::string& file, std::istream& in) {
    std::vector<std::string> faults;
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        const std::string at = file + ":" + std::to_string(n) + ": ";
        if (text.find("not for game code") != std::string::npos)
            faults.push_back(at + "a member the game must not call");
        for (const char* word : {"class ", "struct "}) {
            const size_t i = text.find(word);
            if (i == std::string::npos || (i > 0 && text[i - 1] != ' ')) continue;
            const std::string name = text.substr(i + std::string(word).size());
            for (const char* standIn : {"Recording", "Null", "Fake", "Mock", "Stub"})
                if (name.rfind(standIn, 0) == 0) faults.push_back(at + "a stand-in: " + name);
        }
    }
    return faults;
}

TEST(IncludeLayers, PublicHeadersHoldNoStandInAndNoEngineOnlyMember) {
    const fs::path dir = fs::path(ROTORFALL_SOURCE_DIR) / "engine/include/engine";
    std::vector<std::string> faults;
    int headers = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        for (std::string& f : publicHeaderFaults(entry.path().filename().string(), in)) faults.push_back(f);
        ++headers;
    }
    ASSERT_GT(headers, 10) << "the public headers were not found in " << dir;
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

TEST(IncludeLayers, ThePublicHeaderRuleSeesStandInsAndEngineOnlyMembers) {
    struct Case { const char* text; size_t faults; };
    const Case cases[] = {
        {"class Audio {\npublic:\n    virtual void playEffect() = 0;\n};\n", 0},
        {"class RecordingAudio : public Audio {\n", 1},
        {"class NullCanvas final : public Canvas {\n", 1},
        {"struct FakeStore;\n", 1},
        {"    // Called by Node; not for game code.\n    void addAction();\n", 1},
        {"class SceneManager; // Recording is done elsewhere\n", 0},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(publicHeaderFaults("h", in).size(), c.faults) << c.text;
    }
}

TEST(IncludeLayers, TheRuleTellsAllowedIncludesFromWrongOnes) {
    struct Case {
        const char* from;
        const char* to; // "" for a header outside the tree
        const char* name;
        bool allowed;
    };
    const Case cases[] = {
        {"Classes/GameScene.cpp", "engine/include/engine/Node.h", "engine/Node.h", true},
        {"Classes/GameScene.cpp", "Classes/MyUtil.h", "MyUtil.h", true},
        {"frontend/Session.cpp", "Classes/GameApp.h", "GameApp.h", true},
        {"desktop/DesktopSession.h", "frontend/Session.h", "Session.h", true},
        {"desktop/DesktopSession.h", "engine/backends/sdl/SdlCanvas.h", "SdlCanvas.h", true},
        {"engine/backends/sdl/SdlCanvas.h", "engine/backends/common/Letterbox.h", "Letterbox.h", true},
        {"app/main.cpp", "tools/runner/Runner.h", "Runner.h", true},
        {"engine/backends/sdl/SdlWindow.cpp", "", "SDL.h", true},
        {"engine/src/Assets.cpp", "engine/src/FontRegistry.h", "FontRegistry.h", true},
        {"tools/runner/Runner.h", "engine/testing/RecordingJavaHost.h", "RecordingJavaHost.h", true},
        {"engine/testing/RecordingAudio.cpp", "engine/include/engine/Audio.h", "engine/Audio.h", true},
        {"engine/testing/RecordingAudio.cpp", "engine/testing/RecordingAudio.h", "RecordingAudio.h", true},
        // Up a layer, sideways between programs, into a backend or private code.
        {"engine/src/Node.cpp", "Classes/GameScene.h", "GameScene.h", false},
        {"Classes/GameApp.cpp", "frontend/Session.h", "Session.h", false},
        {"Classes/GameApp.cpp", "engine/backends/headless/HeadlessBackend.h", "HeadlessBackend.h", false},
        {"Classes/GameApp.cpp", "engine/src/FontRegistry.h", "FontRegistry.h", false},
        {"frontend/Session.cpp", "engine/backends/common/Letterbox.h", "Letterbox.h", false},
        {"frontend/Session.cpp", "tools/runner/Runner.h", "Runner.h", false},
        {"desktop/Desktop.cpp", "tools/runner/Runner.h", "Runner.h", false},
        {"tools/runner/Runner.cpp", "desktop/Desktop.h", "Desktop.h", false},
        {"engine/include/engine/Node.h", "engine/src/FontRegistry.h", "FontRegistry.h", false},
        {"engine/backends/headless/HeadlessBackend.h", "engine/backends/sdl/SdlCanvas.h", "SdlCanvas.h", false},
        {"Classes/GameApp.cpp", "tests/support/GameTestSupport.h", "GameTestSupport.h", false},
        // The testing library is for the tests and the headless runner only.
        {"Classes/GameScene.cpp", "engine/testing/RecordingAudio.h", "RecordingAudio.h", false},
        {"frontend/Session.cpp", "engine/testing/RecordingJavaHost.h", "RecordingJavaHost.h", false},
        {"desktop/Desktop.cpp", "engine/testing/RecordingAudio.h", "RecordingAudio.h", false},
        {"web/Page.cpp", "engine/testing/RecordingJavaHost.h", "RecordingJavaHost.h", false},
        {"android/AndroidSession.cpp", "engine/testing/RecordingAudio.h", "RecordingAudio.h", false},
        {"app/main.cpp", "engine/testing/RecordingAudio.h", "RecordingAudio.h", false},
        {"engine/src/Platform.cpp", "engine/testing/RecordingAudio.h", "RecordingAudio.h", false},
        {"engine/include/engine/Audio.h", "engine/testing/RecordingAudio.h", "RecordingAudio.h", false},
        {"engine/backends/headless/HeadlessBackend.h", "engine/testing/RecordingAudio.h", "RecordingAudio.h", false},
        {"engine/testing/RecordingAudio.cpp", "engine/src/FontRegistry.h", "FontRegistry.h", false},
        {"engine/testing/RecordingJavaHost.cpp", "Classes/HostBridge.h", "HostBridge.h", false},
        {"engine/testing/RecordingAudio.cpp", "engine/backends/sdl/SdlAudio.h", "SdlAudio.h", false},
        {"Classes/GameApp.cpp", "", "SDL.h", false},
        {"frontend/Session.cpp", "", "emscripten.h", false},
        {"engine/src/Log.cpp", "", "jni.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verdict(c.from, c.to, c.name).empty(), c.allowed)
            << c.from << " -> " << (*c.to ? c.to : c.name) << ": " << verdict(c.from, c.to, c.name);
}

} // namespace

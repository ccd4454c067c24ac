// End-to-end runs of the real game through `rotorfall --headless`.
//
//   scenario::Scenario run;                    // fresh temp folder, fresh install
//   run.seedChecked("GOLD_NUM", 500);          // a save file as the game would write it
//   auto r = run.run("at 5 press btn_store_en.png\nat 10 dump\n");
//   EXPECT_TRUE(r.logged("showProduct function"));
//   auto nodes = run.dump();                   // the dumped scene tree, parsed
//   EXPECT_EQ(run.savedInt("GOLD_NUM"), 0);    // the save file after the run
//
// Runs are spawned as a child process (its stdout is the game's log) or, with
// runInProcess, run in this process with hooks that reach the live platform.
#pragma once
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameApp.h"
#include "HostBridge.h"
#include "MyUtil.h"
#include "PlatformTestSupport.h"
#include "RecordingAudio.h"
#include "Runner.h"
#include "RunnerTestSupport.h"
#include "engine/Assets.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace scenario {

// One node line of a scene-tree dump (see engine/TreeDump.h).
struct DumpNode {
    uint64_t frame = 0;
    int depth = 0;
    std::string kind;
    std::optional<std::string> image, text;
    float x = 0, y = 0, wx = 0, wy = 0, w = 0, h = 0, sx = 1, sy = 1, rotation = 0;
    bool visible = true;
    int z = 0, opacity = 255, tag = -1;
    int parent = -1; // index of the parent line in the same dump, -1 for a root
};

namespace detail {

// Reads one JSON string literal starting at text[pos] == '"'.
inline bool readJsonString(const std::string& text, size_t& pos, std::string& out) {
    if (pos >= text.size() || text[pos] != '"') return false;
    ++pos;
    out.clear();
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == '"') return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= text.size()) return false;
        const char e = text[pos++];
        switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            if (pos + 4 > text.size()) return false;
            const unsigned cp = static_cast<unsigned>(std::stoul(text.substr(pos, 4), nullptr, 16));
            pos += 4;
            if (cp < 0x80) out += static_cast<char>(cp);
            else if (cp < 0x800) {
                out += static_cast<char>(0xC0 | (cp >> 6));
                out += static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (cp >> 12));
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (cp & 0x3F));
            }
            break;
        }
        default: out += e; break;
        }
    }
    return false;
}

// A flat JSON object: every value as its raw text (strings unquoted; null
// absent from `strings` and present in `raw` as "null").
struct FlatObject {
    std::map<std::string, std::string> raw;
    std::map<std::string, std::string> strings;
};

inline bool parseFlatObject(const std::string& line, FlatObject& out) {
    size_t pos = line.find('{');
    if (pos == std::string::npos) return false;
    ++pos;
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == ',')) ++pos;
        if (pos < line.size() && line[pos] == '}') return true;
        std::string key;
        if (!readJsonString(line, pos, key)) return false;
        if (pos >= line.size() || line[pos] != ':') return false;
        ++pos;
        if (pos < line.size() && line[pos] == '"') {
            std::string value;
            if (!readJsonString(line, pos, value)) return false;
            out.strings[key] = value;
            out.raw[key] = value;
        } else {
            const size_t end = line.find_first_of(",}", pos);
            if (end == std::string::npos) return false;
            out.raw[key] = line.substr(pos, end - pos);
            pos = end;
        }
    }
    return false;
}

inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

} // namespace detail

// Parses dump text; lines that are not node objects fail the test.
inline std::vector<DumpNode> parseDump(const std::string& text) {
    std::vector<DumpNode> nodes;
    std::vector<int> lastAtDepth; // per frame: last node index seen at each depth
    uint64_t frame = UINT64_MAX;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        detail::FlatObject o;
        if (!detail::parseFlatObject(line, o)) {
            ADD_FAILURE() << "not a dump line: " << line;
            continue;
        }
        DumpNode n;
        const auto num = [&](const char* k) { return o.raw.count(k) ? std::stod(o.raw[k]) : 0.0; };
        n.frame = static_cast<uint64_t>(num("frame"));
        n.depth = static_cast<int>(num("depth"));
        n.kind = o.strings["kind"];
        if (o.strings.count("image")) n.image = o.strings["image"];
        if (o.strings.count("text")) n.text = o.strings["text"];
        n.x = static_cast<float>(num("x"));
        n.y = static_cast<float>(num("y"));
        n.wx = static_cast<float>(num("wx"));
        n.wy = static_cast<float>(num("wy"));
        n.w = static_cast<float>(num("w"));
        n.h = static_cast<float>(num("h"));
        n.sx = static_cast<float>(num("sx"));
        n.sy = static_cast<float>(num("sy"));
        n.rotation = static_cast<float>(num("rotation"));
        n.visible = o.raw["visible"] == "true";
        n.z = static_cast<int>(num("z"));
        n.opacity = static_cast<int>(num("opacity"));
        n.tag = static_cast<int>(num("tag"));
        if (n.frame != frame || n.depth == 0) {
            frame = n.frame;
            lastAtDepth.clear();
        }
        if (n.depth > 0 && static_cast<size_t>(n.depth) <= lastAtDepth.size())
            n.parent = lastAtDepth[static_cast<size_t>(n.depth - 1)];
        lastAtDepth.resize(static_cast<size_t>(n.depth));
        lastAtDepth.push_back(static_cast<int>(nodes.size()));
        nodes.push_back(n);
    }
    return nodes;
}

// Nodes of one dumped frame; `parent` then indexes the returned list.
inline std::vector<DumpNode> atFrame(const std::vector<DumpNode>& nodes, uint64_t frame) {
    std::vector<DumpNode> out;
    int first = -1;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].frame != frame) continue;
        if (first < 0) first = static_cast<int>(i);
        out.push_back(nodes[i]);
        if (out.back().parent >= 0) out.back().parent -= first;
    }
    return out;
}

// The nodes of `nodes` showing `image` (sprites, and menu items by their shown look).
inline std::vector<const DumpNode*> withImage(const std::vector<DumpNode>& nodes, const std::string& image) {
    std::vector<const DumpNode*> out;
    for (const DumpNode& n : nodes)
        if (n.image && *n.image == image) out.push_back(&n);
    return out;
}

inline std::vector<const DumpNode*> withText(const std::vector<DumpNode>& nodes, const std::string& text) {
    std::vector<const DumpNode*> out;
    for (const DumpNode& n : nodes)
        if (n.text && *n.text == text) out.push_back(&n);
    return out;
}

// The hooks the `rotorfall` program gives the runner, for in-process runs.
inline runner::RunnerHooks gameHooks() {
    runner::RunnerHooks hooks;
    hooks.makeApp = [] { return std::unique_ptr<engine::Application>(new GameApp()); };
    hooks.grantGold = [] { requestGoldGrant(); };
    return hooks;
}

struct RunResult {
    int exitCode = -1;
    std::string out, err;

    std::vector<std::string> lines() const {
        std::vector<std::string> v;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) v.push_back(line);
        return v;
    }
    bool logged(const std::string& line) const { return count(line) > 0; }
    size_t count(const std::string& line) const {
        size_t n = 0;
        for (const std::string& l : lines()) n += l == line;
        return n;
    }
    // Index of the first log line equal to `line`, or -1.
    long indexOf(const std::string& line) const {
        const auto v = lines();
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == line) return static_cast<long>(i);
        return -1;
    }
};

// A temp folder holding the save file, the script and the dump of one or
// more runs, with the helpers to seed the save and read it back.
class Scenario {
public:
    std::string savePath() const { return mDir.file("store.txt"); }
    std::string dumpPath() const { return mDir.file("dump.jsonl"); }
    std::string scriptPath() const { return mDir.file("script.txt"); }

    // Entries written into the save file as the game would write them.
    void seedChecked(const std::string& key, int32_t value) {
        edit([&](engine::KeyValueStore& s) {
            s.setInt(key, value);
            s.setText(key + "_checksum", MyUtil::calChecksum(value, key));
        });
    }
    void seedInt(const std::string& key, int32_t value) {
        edit([&](engine::KeyValueStore& s) { s.setInt(key, value); });
    }
    void seedText(const std::string& key, const std::string& value) {
        edit([&](engine::KeyValueStore& s) { s.setText(key, value); });
    }

    // The save file after a run.
    engine::KeyValueStore saved() const { return engine::KeyValueStore(savePath()); }
    int32_t savedInt(const std::string& key) const { return saved().getInt(key); }
    std::string savedText(const std::string& key) const { return saved().getText(key); }
    // Whether a checked key holds `value` with its matching checksum entry.
    bool savedChecked(const std::string& key, int32_t value) const {
        const engine::KeyValueStore s = saved();
        return s.hasKey(key) && s.getInt(key) == value &&
               s.getText(key + "_checksum") == MyUtil::calChecksum(value, key);
    }

    // Options every run gets: headless, seed 1, English, this folder's files,
    // the generated assets; `extra` come last (e.g. {"--size", "791x565"}).
    std::vector<std::string> arguments(const std::vector<std::string>& extra) const {
        std::vector<std::string> a = {"--headless", "--seed",      "1",        "--lang",
                                      "en",         "--save",      savePath(), "--script",
                                      scriptPath(), "--dump-file", dumpPath(), "--assets",
                                      ROTORFALL_ASSET_DIR};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }

    // Spawns the runner with `script`; its stdout is the game's log.
    RunResult run(const std::string& script, const std::vector<std::string>& extra = {}) {
        platformtest::writeFile(scriptPath(), script);
        std::string command;
        for (const std::string& w : runnertest::runnerCommand()) command += detail::shellQuote(w) + " ";
        for (const std::string& a : arguments(extra)) command += " " + detail::shellQuote(a);
        const std::string outFile = mDir.file("stdout.txt"), errFile = mDir.file("stderr.txt");
        command += " >" + detail::shellQuote(outFile) + " 2>" + detail::shellQuote(errFile);
        RunResult r;
        const int status = std::system(command.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = platformtest::readFile(outFile);
        r.err = platformtest::readFile(errFile);
        // Every run plays on the generated tree, which has every asset the
        // game names: a missing one is a fault of the game or the generator.
        if (r.err.find("missing asset:") != std::string::npos)
            ADD_FAILURE() << "the run asked for an asset the tree lacks:\n" << r.err;
        return r;
    }

    // Runs the same game in this process: `hooks` may reach the live platform,
    // the recording host and the app (onStart / onFinish); the log is captured.
    RunResult runInProcess(const std::string& script, runner::RunnerHooks hooks,
                           const std::vector<std::string>& extra = {}) {
        platformtest::writeFile(scriptPath(), script);
        RunResult r;
        std::vector<std::string> captured;
        engine::setLogToStdout(false);
        engine::setLogSink([&captured](const std::string& line) { captured.push_back(line); });
        engine::setMissingAssetHook([](const std::string& name) {
            ADD_FAILURE() << "the run asked for an asset the tree lacks: " << name;
        });
        r.exitCode = runner::runRunner(arguments(extra), hooks);
        engine::setMissingAssetHook(nullptr);
        engine::setLogSink(nullptr);
        engine::setLogToStdout(true);
        for (const std::string& line : captured) r.out += line + "\n";
        return r;
    }

    std::vector<DumpNode> dump() const { return parseDump(platformtest::readFile(dumpPath())); }

private:
    void edit(const std::function<void(engine::KeyValueStore&)>& change) {
        engine::KeyValueStore s(savePath());
        change(s);
        ASSERT_TRUE(s.flush()) << "cannot write " << savePath();
    }

    platformtest::TempFolder mDir;
};

} // namespace scenario

// The runner's script language and command line: what is accepted, what is
// rejected (with its line number and exit code 2, before the first frame).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "Options.h"
#include "RunnerTestSupport.h"
#include "Script.h"

using frontend::ScriptCommand;

TEST(RunnerScript, ReadsEveryCommand) {
    const std::string text =
        "# a comment, then a blank line\n"
        "\n"
        "at 0 dump\n"
        "at 3 tap 568 320.5\n"
        "at 3   drag 100 100 300 -20 4\n"
        "at 7 press btn_start_en.png\n"
        "at 8 background\n"
        "at 9 foreground\n"
        "at 10 grant-gold\n"
        "  at 11 quit  \n"
        "at 12 leave-battle\n"
        "at 13 close\n";
    std::vector<ScriptCommand> script;
    frontend::ScriptError error;
    ASSERT_TRUE(frontend::parseScript(text, script, error)) << error.text();
    // Stops the test on a wrong count, since the indexing below would run past the end of the
    // vector.
    ASSERT_EQ(script.size(), 10u);
    EXPECT_EQ(script[0].kind, ScriptCommand::Kind::Dump);
    EXPECT_EQ(script[0].line, 3);
    EXPECT_EQ(script[1].kind, ScriptCommand::Kind::Tap);
    EXPECT_EQ(script[1].frame, 3u);
    EXPECT_FLOAT_EQ(script[1].y1, 320.5f);
    EXPECT_EQ(script[2].kind, ScriptCommand::Kind::Drag);
    // A negative coordinate is valid for a drag, which may end outside the screen.
    EXPECT_FLOAT_EQ(script[2].y2, -20.0f);
    EXPECT_EQ(script[2].steps, 4);
    EXPECT_EQ(script[3].image, "btn_start_en.png");
    EXPECT_EQ(script[4].kind, ScriptCommand::Kind::Background);
    EXPECT_EQ(script[5].kind, ScriptCommand::Kind::Foreground);
    EXPECT_EQ(script[6].kind, ScriptCommand::Kind::GrantGold);
    EXPECT_EQ(script[7].kind, ScriptCommand::Kind::Quit);
    EXPECT_EQ(script[7].line, 10);
    EXPECT_EQ(script[8].kind, ScriptCommand::Kind::LeaveBattle);
    EXPECT_EQ(script[9].kind, ScriptCommand::Kind::Close);
}

// One faulty script and the line the error must name, counted from 1 with comment lines included.
// The parser test and the executable test share these rows, so both are held to the same numbers.
struct BadScript {
    const char* label;
    std::string text;
    int line;
};

// Several rows put a good line or a comment first, so that a parser which answers 1 every time
// fails. The absurd frame is the largest unsigned 64-bit number: it fits the type and is refused
// all the same, though --seed accepts that value. The tap in frame 3 falls inside a drag that
// holds frames 0 to 4.
std::vector<BadScript> badScripts() {
    return {
        {"no 'at'", "tap 1 2\n", 1},
        {"frame missing", "at\n", 1},
        {"frame not a number", "at x tap 1 2\n", 1},
        {"negative frame", "at -1 tap 1 2\n", 1},
        {"absurd frame", "at 18446744073709551615 tap 1 2\n", 1},
        {"command missing", "at 5\n", 1},
        {"unknown command", "at 0 dump\nat 1 swipe 1 2\n", 2},
        {"tap short", "at 0 tap 1\n", 1},
        {"tap long", "at 0 tap 1 2 3\n", 1},
        {"tap not a number", "at 0 tap 1 y\n", 1},
        {"tap not finite", "at 0 tap nan 2\n", 1},
        {"drag zero steps", "at 0 drag 1 2 3 4 0\n", 1},
        {"drag fractional steps", "at 0 drag 1 2 3 4 2.5\n", 1},
        {"drag short", "# x\nat 0 drag 1 2 3 4\n", 2},
        {"press without image", "at 0 press\n", 1},
        {"quit with argument", "at 0 quit now\n", 1},
        {"close with argument", "at 0 dump\nat 1 close now\n", 2},
        {"frames backwards", "at 5 dump\nat 4 dump\n", 2},
        {"touch during drag", "at 0 drag 0 0 10 10 5\nat 3 tap 1 1\n", 2},
        {"wrong case", "AT 0 tap 1 2\n", 1},
    };
}

TEST(RunnerScript, RejectsBadLinesWithTheirNumber) {
    for (const BadScript& c : badScripts()) {
        std::vector<ScriptCommand> script;
        frontend::ScriptError error;
        EXPECT_FALSE(frontend::parseScript(c.text, script, error)) << c.label;
        EXPECT_EQ(error.line, c.line) << c.label;
        EXPECT_EQ(error.text().rfind("script line " + std::to_string(c.line) + ": ", 0), 0u)
            << c.label << ": " << error.text();
    }
}

// The other side of the "touch during drag" row: 5 steps from frame 0 leave frame 5 free.
TEST(RunnerScript, TouchAfterADragHasEndedIsFine) {
    std::vector<ScriptCommand> script;
    frontend::ScriptError error;
    EXPECT_TRUE(frontend::parseScript("at 0 drag 0 0 10 10 5\nat 5 tap 1 1\n", script, error))
        << error.text();
}

// The executable stops before its first frame: exit 2, the line on stderr,
// nothing on stdout (the game never started, so it logged nothing).
TEST(RunnerScript, ExecutableRejectsBadScriptBeforeTheFirstFrame) {
    platformtest::TempFolder dir;
    for (const BadScript& c : badScripts()) {
        const std::string path = dir.file("script.txt");
        platformtest::writeFile(path, c.text);
        const auto r = runnertest::runRotorfall(
            {"--headless", "--seed", "1", "--save", dir.file("store.txt"), "--script", path});
        EXPECT_EQ(r.exitCode, 2) << c.label << ": " << r.err;
        EXPECT_EQ(r.err.rfind("script line " + std::to_string(c.line) + ": ", 0), 0u)
            << c.label << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.label;
        // The cases share the folder, so a store left by one run makes the check fail for the
        // later cases too.
        EXPECT_FALSE(platformtest::fileExists(dir.file("store.txt"))) << c.label;
    }
}

// The script name "-" stands for standard input, which the second argument supplies.
TEST(RunnerScript, ScriptFromStandardInputIsCheckedToo) {
    platformtest::TempFolder dir;
    const auto r = runnertest::runRotorfall(
        {"--headless", "--seed", "1", "--save", dir.file("s.txt"), "--script", "-"},
        "at 0 dump\nat 2 bogus\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.rfind("script line 2: ", 0), 0u) << r.err;
}

TEST(RunnerScript, DumpWithoutDumpFileIsRejected) {
    platformtest::TempFolder dir;
    // Both lines parse; the second is refused because the options name no file to dump to. The tap
    // ahead of it shows that the error carries the dump's own line.
    platformtest::writeFile(dir.file("s"), "at 0 tap 1 1\nat 4 dump\n");
    const auto r = runnertest::runRotorfall(
        {"--headless", "--seed", "1", "--save", dir.file("store.txt"), "--script", dir.file("s")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.rfind("script line 2: ", 0), 0u) << r.err;
}

TEST(RunnerOptions, BadOptionsExitWithUsage) {
    // Besides malformed numbers, the rows hold a size that is well formed but has no width (0x640)
    // and an option whose value is missing because it comes last.
    const std::vector<std::vector<std::string>> bad = {
        {"--headless", "--size", "1136"},     {"--headless", "--size", "0x640"},
        {"--headless", "--seed", "-4"},       {"--headless", "--frames", "ten"},
        {"--headless", "--save"},             {"--headless", "--bogus"},
    };
    for (const auto& args : bad) {
        const auto r = runnertest::runRotorfall(args);
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_NE(r.err.find("usage: rotorfall"), std::string::npos) << r.err;
    }
}

TEST(RunnerOptions, ParsesEveryOption) {
    frontend::Options o;
    std::string error;
    // Uses the edge values on purpose: the seed is the top of the unsigned 64-bit range, which a
    // signed or floating-point conversion would spoil, and 0 frames must be kept as a given value.
    ASSERT_TRUE(frontend::parseOptions({"--headless", "--size", "960x640", "--seed", "18446744073709551615",
                                         "--save", "/tmp/s.txt", "--lang", "zh", "--frames", "0",
                                         "--script", "-", "--dump-file", "d.jsonl", "--bot",
                                         "--assets", "/a"},
                                        o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.size, engine::Size(960, 640));
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.savePath, "/tmp/s.txt");
    EXPECT_EQ(o.language, "zh");
    EXPECT_EQ(*o.frames, 0u);
    EXPECT_EQ(o.scriptPath, "-");
    EXPECT_EQ(o.dumpPath, "d.jsonl");
    EXPECT_TRUE(o.bot);
    EXPECT_EQ(o.assetDir, "/a");
    // A fresh object, because the first one is already filled. An option not given stays empty,
    // which differs from the explicit 0 frames above.
    frontend::Options defaults;
    ASSERT_TRUE(frontend::parseOptions({"--headless"}, defaults, error));
    EXPECT_EQ(defaults.size, engine::Size(1136, 640));
    EXPECT_FALSE(defaults.seed.has_value());
    EXPECT_FALSE(defaults.frames.has_value());
}

TEST(RunnerOptions, WindowOptionsAreReadButRefusedWithHeadless) {
    // The record and fast fields are compared when ok is true; a refused case needs just a
    // message.
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string record;
        bool fast;
    };
    // The two refusals with --headless put it once before and once after the window option, so the
    // conflict must be found in either order.
    const Case cases[] = {
        {{"--seed", "4", "--record", "s.txt", "--fast"}, true, "s.txt", true},
        {{"--script", "a", "--bot"}, true, "", false},
        {{"--record"}, false, "", false},
        {{"--headless", "--record", "x"}, false, "", false},
        {{"--fast", "--headless"}, false, "", false},
    };
    for (const Case& c : cases) {
        frontend::Options out;
        std::string error;
        EXPECT_EQ(frontend::parseOptions(c.args, out, error), c.ok) << c.args.size() << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(out.recordPath, c.record);
        EXPECT_EQ(out.fast, c.fast);
    }
}

TEST(RunnerOptions, DefaultStorePathAndLanguageFollowTheEnvironment) {
    // had tells an unset variable from one set to nothing, so that each can be put back as it was.
    struct Env { const char* name; std::string saved; bool had; };
    std::vector<Env> envs = {{"XDG_DATA_HOME", "", false}, {"HOME", "", false}, {"LANG", "", false}};
    // The values are copied before the first setenv, which may invalidate the pointers getenv
    // returned.
    for (Env& e : envs)
        if (const char* v = std::getenv(e.name)) { e.saved = v; e.had = true; }

    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    ::setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(frontend::defaultStorePath(), "/xdg/rotorfall/store.txt");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME counts as unset, so the path falls back to HOME.
    EXPECT_EQ(frontend::defaultStorePath(), "/home/pilot/.local/share/rotorfall/store.txt");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(frontend::defaultStorePath(), "/home/pilot/.local/share/rotorfall/store.txt");

    const std::pair<const char*, const char*> langs[] = {
        {"zh_CN.UTF-8", "zh"}, {"zh_TW", "zh"}, {"en_GB.UTF-8", "en"}, {"de_DE", "de"}, {"C", "en"}, {"POSIX", "en"}, {"", "en"}};
    for (const auto& [lang, code] : langs) {
        ::setenv("LANG", lang, 1);
        EXPECT_EQ(frontend::languageFromEnvironment(), code) << lang;
    }
    // Later tests in this process see the same environment. The checks above are EXPECTs, as an
    // ASSERT would return before this loop.
    for (const Env& e : envs) {
        if (e.had) ::setenv(e.name, e.saved.c_str(), 1);
        else ::unsetenv(e.name);
    }
}

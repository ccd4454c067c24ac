// The key-value store: its format survives any key and text, a crash during
// a flush never leaves an unreadable file, and an unreadable file is kept.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "PlatformTestSupport.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"

using engine::KeyValueStore;
using platformtest::TempFolder;

namespace {

// The closing line's checksum, from zlib itself.
std::string crcHex(const std::string& text) {
    char out[16];
    std::snprintf(out, sizeof out, "%08lx",
                  crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    return out;
}

// A version 2 file: `body` (header and entry lines) and its closing line.
std::string withClosing(const std::string& body) {
    const long entries = std::count(body.begin(), body.end(), '\n') - 1;
    return body + "end\t" + std::to_string(entries) + "\t" + crcHex(body) + "\n";
}

std::string changed(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string otherLastDigit(std::string text) {
    char& last = text[text.size() - 2]; // before the final newline
    last = last == '0' ? '1' : '0';
    return text;
}

std::string upperCrc(std::string text) {
    for (size_t i = text.rfind('\t'); i < text.size(); ++i)
        if (text[i] >= 'a' && text[i] <= 'f') text[i] = static_cast<char>(text[i] - 'a' + 'A');
    return text;
}

struct TextCase {
    const char* label;
    std::string key;
    std::string text;
};

std::vector<TextCase> awkwardTexts() {
    return {
        {"plain", "GOLD_NUM_checksum", "ab_12_cd_-7_ef_99"},
        {"tab", "key\twith tab", "a\tb\t"},
        {"newline", "key\nnewline", "line one\nline two\n"},
        {"backslash", "back\\slash", "C:\\path\\n not a newline\\"},
        {"escape look-alikes", "\\t\\n", "\\\\t"},
        {"carriage return", "cr\r", "\r\n\r"},
        {"empty key", "", "value of the empty key"},
        {"empty text", "empty", ""},
        {"chinese", "语言", "直升机 💥"},
        {"invalid utf-8", std::string("bad\xff\xfe", 5), std::string("\xc3\x28 \xed\xa0\x80 \xf5", 9)},
        {"control bytes", std::string("nul\0key", 7), std::string("\x01\x1b[0m\x7f\0", 8)},
    };
}

} // namespace

TEST(KeyValueStore, AbsentKeysReadAsZeroAndEmpty) {
    KeyValueStore store;
    EXPECT_EQ(store.getInt("never"), 0);
    EXPECT_EQ(store.getText("never"), "");
    EXPECT_FALSE(store.hasKey("never"));
    // An entry read as the other kind is absent for that kind.
    store.setText("t", "12");
    store.setInt("i", 7);
    EXPECT_EQ(store.getInt("t"), 0);
    EXPECT_EQ(store.getText("i"), "");
    store.setInt("t", 3); // a key changes kind when written as the other
    EXPECT_EQ(store.getInt("t"), 3);
    EXPECT_EQ(store.getText("t"), "");
    store.remove("t");
    EXPECT_FALSE(store.hasKey("t"));
    EXPECT_TRUE(store.flush()); // memory only: nothing to write, never fails
}

TEST(KeyValueStore, RoundTripKeepsEveryKeyAndText) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    {
        KeyValueStore store(path);
        for (const TextCase& c : awkwardTexts()) store.setText(c.key, c.text);
        store.setInt("min", INT32_MIN);
        store.setInt("max", INT32_MAX);
        store.setInt("zero", 0);
        ASSERT_TRUE(store.flush());
    }
    const std::string file = platformtest::readFile(path);
    EXPECT_EQ(file.rfind("rotorfall-store 2\n", 0), 0u) << file;
    // One line per entry: no raw newline escaped into the middle of a line.
    const size_t lines = static_cast<size_t>(std::count(file.begin(), file.end(), '\n'));
    const size_t entries = awkwardTexts().size() + 3;
    EXPECT_EQ(lines, 1 + entries + 1) << file;
    // The closing line: the entry count and the CRC-32 of all lines before it.
    const size_t closing = file.rfind("end\t");
    ASSERT_NE(closing, std::string::npos) << file;
    EXPECT_EQ(file.substr(closing), "end\t" + std::to_string(entries) + "\t" +
                                        crcHex(file.substr(0, closing)) + "\n");

    KeyValueStore again(path);
    EXPECT_EQ(again.loadProblem(), "");
    for (const TextCase& c : awkwardTexts()) EXPECT_EQ(again.getText(c.key), c.text) << c.label;
    EXPECT_EQ(again.getInt("min"), INT32_MIN);
    EXPECT_EQ(again.getInt("max"), INT32_MAX);
    EXPECT_TRUE(again.hasKey("zero"));
    EXPECT_EQ(again.serialize(), file); // reading and writing again changes nothing
}

TEST(KeyValueStore, WrittenFileIsValidUtf8ForAnyBytes) {
    KeyValueStore store;
    for (const TextCase& c : awkwardTexts()) store.setText(c.key, c.text);
    std::map<std::string, KeyValueStore::Entry> parsed;
    int badLine = -1;
    std::string why;
    ASSERT_TRUE(KeyValueStore::parse(store.serialize(), parsed, badLine, why)) << why;
    EXPECT_EQ(parsed.size(), awkwardTexts().size());
}

TEST(KeyValueStore, ReadsWhatAPersonWrites) {
    // Blank lines, CRLF line ends, and no newline at the end of the file.
    const std::string text = "rotorfall-store 1\r\n\ni\tGOLD_NUM\t-5\r\n\ns\tname\tLi \\t Wei";
    std::map<std::string, KeyValueStore::Entry> out;
    int badLine = -1;
    std::string why;
    ASSERT_TRUE(KeyValueStore::parse(text, out, badLine, why)) << why << " line " << badLine;
    EXPECT_EQ(out.at("GOLD_NUM").i, -5);
    EXPECT_EQ(out.at("name").s, "Li \t Wei");
}

// A file the game wrote before the closing line existed: it loads as it is,
// and the next save writes the current version with the same entries.
TEST(KeyValueStore, ReadsVersionOneAndVersionTwoWritesVersionTwo) {
    const std::string v1 =
        "rotorfall-store 1\n"
        "i\tGOLD_NUM\t1000800\n"
        "s\tGOLD_NUM_checksum\trf_1880698378_hl_404786810_kx_591248894\n"
        "s\tOWN_HELI\t#3,#1,\n";
    struct Case { const char* label; std::string text; };
    const std::vector<Case> cases = {
        {"version 1", v1},
        {"version 1 with a byte order mark", "\xEF\xBB\xBF" + v1},
        {"version 2", withClosing(changed(v1, "store 1", "store 2"))},
        {"version 2 with a byte order mark", "\xEF\xBB\xBF" + withClosing(changed(v1, "store 1", "store 2"))},
        {"version 2 with CRLF line ends",
         [&] {
             std::string crlf;
             for (char c : withClosing(changed(v1, "store 1", "store 2"))) crlf += c == '\n' ? "\r\n" : std::string(1, c);
             return crlf;
         }()},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string path = dir.file("store.txt");
        platformtest::writeFile(path, c.text);
        KeyValueStore store(path);
        EXPECT_EQ(store.loadProblem(), "") << c.label;
        EXPECT_EQ(platformtest::readFile(path), c.text) << c.label << ": reading changed the file";
        EXPECT_EQ(store.getInt("GOLD_NUM"), 1000800) << c.label;
        EXPECT_EQ(store.getText("GOLD_NUM_checksum"), "rf_1880698378_hl_404786810_kx_591248894") << c.label;
        EXPECT_EQ(store.getText("OWN_HELI"), "#3,#1,") << c.label;
        ASSERT_TRUE(store.flush()) << c.label;
        EXPECT_EQ(platformtest::readFile(path), withClosing(changed(v1, "store 1", "store 2"))) << c.label;
    }
}

// Without an end marker a cut between two lines reads as a shorter store;
// with the closing line every cut is unreadable, except the one that only
// drops the last newline.
TEST(KeyValueStore, EveryCutOfASaveIsUnreadable) {
    KeyValueStore source;
    for (const TextCase& c : awkwardTexts()) source.setText(c.key, c.text);
    source.setInt("GOLD_NUM", 1000800);
    source.setInt("level_of_3", 7);
    const std::string whole = source.serialize();
    for (size_t cut = 0; cut + 1 < whole.size(); ++cut) {
        std::map<std::string, KeyValueStore::Entry> out;
        int badLine = 0;
        std::string why;
        EXPECT_FALSE(KeyValueStore::parse(whole.substr(0, cut), out, badLine, why)) << "cut at " << cut;
    }
    std::map<std::string, KeyValueStore::Entry> out;
    int badLine = 0;
    std::string why;
    EXPECT_TRUE(KeyValueStore::parse(whole.substr(0, whole.size() - 1), out, badLine, why)) << why;
    EXPECT_EQ(out.size(), awkwardTexts().size() + 2);
}

TEST(KeyValueStore, EveryFlippedBitMakesTheFileUnreadable) {
    KeyValueStore source;
    source.setInt("GOLD_NUM", 1000800);
    source.setText("GOLD_NUM_checksum", "rf_1880698378_hl_404786810_kx_591248894");
    source.setText("OWN_HELI", "#3,#1,#12,");
    const std::string whole = source.serialize();
    for (size_t at = 0; at < whole.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string text = whole;
            text[at] = static_cast<char>(text[at] ^ (1 << bit));
            std::map<std::string, KeyValueStore::Entry> out;
            int badLine = 0;
            std::string why;
            EXPECT_FALSE(KeyValueStore::parse(text, out, badLine, why)) << "byte " << at << " bit " << bit;
        }
    }
}

struct BadText {
    const char* label;
    std::string text;
    int line;
};

std::vector<BadText> badTexts() {
    return {
        {"empty file", "", 1},
        {"wrong header", "rotorfall-store\ni\ta\t1\n", 1},
        {"other program", "[settings]\nvolume=3\n", 1},
        {"newer version", "rotorfall-store 3\ni\ta\t1\n", 1},
        {"unknown kind", "rotorfall-store 1\ni\ta\t1\nx\tb\t2\n", 3},
        {"missing value", "rotorfall-store 1\ni\tonly-key\n", 2},
        {"not a number", "rotorfall-store 1\ni\ta\t12abc\n", 2},
        {"plus sign", "rotorfall-store 1\ni\ta\t+1\n", 2},
        {"empty number", "rotorfall-store 1\ni\ta\t\n", 2},
        {"too big", "rotorfall-store 1\ni\ta\t2147483648\n", 2},
        {"raw tab in text", "rotorfall-store 1\ns\ta\tx\ty\n", 2},
        {"unknown escape", "rotorfall-store 1\ns\ta\t\\q\n", 2},
        {"dangling backslash", "rotorfall-store 1\ns\ta\tend\\\n", 2},
        {"short hex escape", "rotorfall-store 1\ns\ta\t\\x4\n", 2},
        {"duplicate key", "rotorfall-store 1\ni\ta\t1\ni\ta\t2\n", 3},
        {"invalid utf-8", "rotorfall-store 1\ni\ta\t1\ns\tb\t\xc3\x28\n", 3},
        {"overlong utf-8", "rotorfall-store 1\ns\t\xc0\xaf\tx\n", 2},
        {"surrogate", "rotorfall-store 1\ns\tk\t\xed\xa0\x80\n", 2},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1},
        {"truncated header", "rotorf", 1},
        // Version 2 ends in a closing line that counts the entries and holds
        // the CRC-32 of the lines before it.
        {"closing line missing", "rotorfall-store 2\ni\ta\t1\n", 3},
        {"cut in the closing line", withClosing("rotorfall-store 2\ni\ta\t1\n").substr(0, 26), 3},
        {"entry after the closing line", withClosing("rotorfall-store 2\ni\ta\t1\n") + "i\tb\t2\n", 4},
        {"closing line counts too many", "rotorfall-store 2\ni\ta\t1\nend\t2\t" +
                                             crcHex("rotorfall-store 2\ni\ta\t1\n") + "\n", 3},
        {"changed value", changed(withClosing("rotorfall-store 2\ni\ta\t17\n"), "17", "71"), 3},
        {"changed checksum", otherLastDigit(withClosing("rotorfall-store 2\ni\ta\t1\n")), 3},
        {"upper-case checksum", upperCrc(withClosing("rotorfall-store 2\ni\ta\t1\n")), 3},
        {"closing line in version 1", withClosing("rotorfall-store 1\ni\ta\t1\n"), 3},
    };
}

TEST(KeyValueStore, ParseRejectsBadTextNamingTheLine) {
    for (const BadText& c : badTexts()) {
        std::map<std::string, KeyValueStore::Entry> out;
        int badLine = -1;
        std::string why;
        EXPECT_FALSE(KeyValueStore::parse(c.text, out, badLine, why)) << c.label;
        EXPECT_EQ(badLine, c.line) << c.label;
        EXPECT_FALSE(why.empty()) << c.label;
    }
}

TEST(KeyValueStore, UnreadableFileIsMovedAsideAndStoreStartsEmpty) {
    for (const BadText& c : badTexts()) {
        // A newer game's file is left where it is (KeyValueStoreFiles.NewerVersionIsNeverMovedOrWritten).
        if (c.label == std::string("newer version")) continue;
        TempFolder dir;
        const std::string path = dir.file("store.txt");
        platformtest::writeFile(path, c.text);

        testing::internal::CaptureStderr();
        KeyValueStore store(path);
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(store.getInt("a"), 0) << c.label;
        EXPECT_FALSE(store.hasKey("a")) << c.label;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.label << ": " << err;
        EXPECT_NE(err.find(path), std::string::npos) << c.label << ": " << err;
        EXPECT_NE(err.find("line " + std::to_string(c.line)), std::string::npos) << c.label << ": " << err;
        EXPECT_EQ(err, store.loadProblem() + "\n");
        EXPECT_FALSE(platformtest::fileExists(path)) << c.label;
        EXPECT_EQ(platformtest::readFile(path + ".corrupt"), c.text) << c.label;

        // The game goes on and saves a fresh file; the kept one is untouched.
        store.setInt("GOLD_NUM", 5);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(KeyValueStore(path).getInt("GOLD_NUM"), 5);
        EXPECT_EQ(platformtest::readFile(path + ".corrupt"), c.text) << c.label;
    }
}

TEST(KeyValueStore, SecondUnreadableFileDoesNotReplaceTheFirst) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    platformtest::writeFile(path, "first junk");
    testing::internal::CaptureStderr();
    { KeyValueStore store(path); }
    platformtest::writeFile(path, "second junk");
    { KeyValueStore store(path); }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(platformtest::readFile(path + ".corrupt"), "first junk");
    EXPECT_EQ(platformtest::readFile(path + ".corrupt.1"), "second junk");
}

TEST(KeyValueStore, FlushCreatesMissingFoldersAndReportsFailure) {
    TempFolder dir;
    KeyValueStore nested(dir.file("a/b/c/store.txt"));
    nested.setInt("x", 1);
    EXPECT_TRUE(nested.flush());
    EXPECT_EQ(KeyValueStore(dir.file("a/b/c/store.txt")).getInt("x"), 1);

    // A file where a folder should be: the flush fails, the entries stay.
    platformtest::writeFile(dir.file("blocker"), "x");
    KeyValueStore blocked(dir.file("blocker/store.txt"));
    blocked.setInt("x", 2);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(blocked.flush());
    EXPECT_FALSE(blocked.flush());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err; // reported once, not per flush
    EXPECT_EQ(blocked.getInt("x"), 2);
    EXPECT_EQ(blocked.flushCount(), 2u);
}

// Waits (at most 5 s) until the folder watched by `watch` sees a file named
// `name` made, after dropping what it saw before.
namespace {
void waitForFileMade(int watch, const std::string& name) {
    alignas(inotify_event) char buffer[4096];
    while (::read(watch, buffer, sizeof buffer) > 0) {} // the watch does not block
    for (pollfd ready{watch, POLLIN, 0}; ::poll(&ready, 1, 5000) > 0;) {
        const ssize_t got = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && name == event->name) return;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}
} // namespace

// A child flushes generation after generation; each generation writes every
// key with a value derived from it, so a file mixing two generations shows.
// The child reports each finished flush on a pipe; the parent kills it with
// SIGKILL at a varying point of the following flushes and reads the file:
// every other time the moment the next flush has made its temporary file, so
// kills land inside flushes however slow or loaded the machine is.
TEST(KeyValueStore, KilledMidFlushLeavesOldOrNewStateEveryTime) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
    constexpr int kKeys = 40;
    constexpr int kIterations = 200;
    // Kills land wherever the child happens to be; on a slow or loaded machine
    // (a sanitizer build) many fall between flushes, so go on until one has
    // landed inside a flush, within a bound.
    constexpr int kMaxIterations = 5000;
    int lastGeneration = 0;
    int killedMidFlush = 0; // kills that left the temporary file behind
    for (int iteration = 0;
         iteration < kIterations || (killedMidFlush == 0 && iteration < kMaxIterations);
         ++iteration) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            KeyValueStore store(path);
            for (int generation = store.getInt("generation") + 1;; ++generation) {
                store.setInt("generation", generation);
                for (int k = 0; k < kKeys; ++k) {
                    store.setInt("n" + std::to_string(k), generation * 1000 + k);
                    store.setText("t" + std::to_string(k), "gen\t" + std::to_string(generation) +
                                                               std::string(k * 7, '\n'));
                }
                if (!store.flush()) ::_exit(3);
                const char done = 1;
                if (::write(pipeFds[1], &done, 1) != 1) ::_exit(0);
            }
        }
        ::close(pipeFds[1]);
        // Wait for a few finished flushes (1 to 4), then kill mid-way through
        // whatever the child is doing now.
        const int waitFor = 1 + iteration % 4;
        int acknowledged = 0;
        char byte;
        while (acknowledged < waitFor && ::read(pipeFds[0], &byte, 1) == 1) ++acknowledged;
        if (iteration % 2 == 1) waitForFileMade(watch, "store.txt.tmp");
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        ASSERT_EQ(acknowledged, waitFor) << "child stopped on its own, status " << status;
        if (platformtest::fileExists(path + ".tmp")) ++killedMidFlush;

        testing::internal::CaptureStderr();
        KeyValueStore store(path);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(store.loadProblem(), "") << "iteration " << iteration << ": " << err;
        ASSERT_FALSE(platformtest::fileExists(path + ".corrupt")) << "iteration " << iteration;
        const int generation = store.getInt("generation");
        // Every flush the child finished is on disk; at most the one after.
        ASSERT_GE(generation, lastGeneration + waitFor) << "iteration " << iteration;
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_EQ(store.getInt("n" + std::to_string(k)), generation * 1000 + k)
                << "iteration " << iteration << " key " << k;
            ASSERT_EQ(store.getText("t" + std::to_string(k)),
                      "gen\t" + std::to_string(generation) + std::string(k * 7, '\n'));
        }
        lastGeneration = generation;
    }
    ::close(watch);
    // The loop only proves something if kills did land inside flushes.
    EXPECT_GT(killedMidFlush, 0);
    RecordProperty("killedMidFlush", killedMidFlush);
}

// Whatever bytes the file holds, parse() answers without crashing, and what
// it accepts it writes back in a form it reads to the same entries.
TEST(KeyValueStore, ParseSurvivesMutatedFiles) {
    KeyValueStore source;
    for (const TextCase& c : awkwardTexts()) source.setText(c.key, c.text);
    source.setInt("GOLD_NUM", 1234567);
    const std::string valid = source.serialize();
    engine::seedRandom(20240601);
    for (int round = 0; round < 3000; ++round) {
        std::string text = valid;
        const int edits = 1 + static_cast<int>(engine::randomBits() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = engine::randomBits() % (text.size() + 1);
            switch (engine::randomBits() % 3) {
            case 0: if (at < text.size()) text[at] = static_cast<char>(engine::randomBits()); break;
            case 1: text.insert(at, 1, static_cast<char>(engine::randomBits())); break;
            default: text.resize(at); break;
            }
        }
        std::map<std::string, KeyValueStore::Entry> out;
        int badLine = 0;
        std::string why;
        if (!KeyValueStore::parse(text, out, badLine, why)) {
            EXPECT_GE(badLine, 1);
            continue;
        }
        KeyValueStore copy;
        for (const auto& [key, entry] : out) {
            if (entry.isInt) copy.setInt(key, entry.i);
            else copy.setText(key, entry.s);
        }
        std::map<std::string, KeyValueStore::Entry> again;
        ASSERT_TRUE(KeyValueStore::parse(copy.serialize(), again, badLine, why)) << why;
        ASSERT_EQ(again.size(), out.size());
        for (const auto& [key, entry] : out) {
            ASSERT_EQ(again.at(key).isInt, entry.isInt);
            ASSERT_EQ(again.at(key).i, entry.i);
            ASSERT_EQ(again.at(key).s, entry.s);
        }
    }
}

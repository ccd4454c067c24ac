// What the readers of outside input must do with any bytes, as checks shared
// by the fuzzers (which abort on a failure) and the tests that replay the
// committed corpora in the normal build. Each returns "" when the reader
// behaved, else what went wrong.
#pragma once
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "Script.h"
#include "engine/FrameCache.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Pictures.h"

namespace readerchecks {

// Store file: what is accepted survives being written and read again.
inline std::string checkStore(const std::string& text) {
    using engine::KeyValueStore;
    std::map<std::string, KeyValueStore::Entry> entries;
    int badLine = 0;
    std::string why;
    if (!KeyValueStore::parse(text, entries, badLine, why)) {
        if (badLine < 1 || why.empty()) return "rejected without a line and a reason";
        return "";
    }
    KeyValueStore copy;
    for (const auto& [key, e] : entries) {
        if (e.isInt) copy.setInt(key, e.i);
        else copy.setText(key, e.s);
    }
    std::map<std::string, KeyValueStore::Entry> again;
    if (!KeyValueStore::parse(copy.serialize(), again, badLine, why)) return "own output rejected: " + why;
    if (again.size() != entries.size()) return "entries lost when written again";
    for (const auto& [key, e] : entries) {
        const auto it = again.find(key);
        if (it == again.end() || it->second.isInt != e.isInt ||
            (e.isInt ? it->second.i != e.i : it->second.s != e.s))
            return "entry changed when written again: " + key;
    }
    return "";
}

namespace detail {
inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}
inline void spill(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
// A link the case stands on; a failure to make it is said (the case then
// reads a store that is not there, which must be as safe).
inline void makeLink(const char* target, const std::string& at) {
    if (::symlink(target, at.c_str()) != 0) std::perror(at.c_str());
}
inline mode_t typeAt(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}
inline void removeAll(const std::string& path) {
    if (DIR* dir = ::opendir(path.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") removeAll(path + "/" + name);
        }
        ::closedir(dir);
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
}
} // namespace detail

// Store on disk: the first byte says what sits at the store's path (a file
// holding the rest, a folder, a FIFO, a link to a file, a dangling link, a
// link loop, a file and a backup split at the first 0xFF byte); the store is
// loaded and saved. Nothing there may be lost or changed by the load: what
// was refused is untouched, an unreadable file is kept aside byte for byte,
// and what is saved reads back the same.
inline std::string checkStoreOnDisk(const std::string& input) {
    using engine::KeyValueStore;
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/rotorfall-storefiles-XXXXXX";
    if (!::mkdtemp(tmpl.data())) return "";
    const std::string dir = tmpl, path = dir + "/store.txt";
    const unsigned kind = input.empty() ? 0u : static_cast<unsigned char>(input[0]) % 7u;
    std::string bytes = input.empty() ? std::string() : input.substr(1), backup;
    switch (kind) {
    case 0: detail::spill(path, bytes); break;
    case 1: ::mkdir(path.c_str(), 0755); break;
    case 2: ::mkfifo(path.c_str(), 0644); break;
    case 3: detail::spill(dir + "/real.txt", bytes); detail::makeLink("real.txt", path); break;
    case 4: detail::makeLink("nowhere/real.txt", path); break;
    case 5: detail::makeLink("store.txt", path); break;
    default: {
        const size_t cut = bytes.find('\xff');
        if (cut != std::string::npos) {
            backup = bytes.substr(cut + 1);
            bytes.resize(cut);
        }
        detail::spill(path, bytes);
        detail::spill(path + ".bak", backup);
    }
    }
    const std::string file = kind == 3 ? dir + "/real.txt" : path;
    const mode_t before = detail::typeAt(path);
    std::string problem;
    {
        KeyValueStore store(path);
        const bool refused = kind == 1 || kind == 2 || kind == 5;
        if (store.pathRefused() != refused) problem = "refused a path it should not, or the other way round";
        else if (refused && detail::typeAt(path) != before) problem = "a refused path was changed";
        else if (refused && detail::typeAt(path + ".corrupt") != 0) problem = "a refused path was moved aside";
        else if (!refused && (kind == 0 || kind == 3 || kind == 6)) {
            std::map<std::string, KeyValueStore::Entry> entries;
            int line = 0;
            std::string why;
            const bool readable = KeyValueStore::parse(bytes, entries, line, why);
            if (readable && detail::slurp(file) != bytes) problem = "a readable file was changed by loading it";
            // A newer version's file stays where it is; any other unreadable one is moved aside.
            const bool keptInPlace = store.newerVersion() && detail::slurp(file) == bytes;
            if (!readable && !keptInPlace && detail::slurp(file + ".corrupt") != bytes)
                problem = "an unreadable file was not kept aside whole";
        }
        if (problem.empty() && !refused && !store.writable()) {
            // Saving is off (a newer game's file or backup, or a file that could not be
            // moved aside): nothing on disk is written over.
            const std::string mainBefore = detail::slurp(path), backupBefore = detail::slurp(path + ".bak");
            store.setInt("fuzz", 1);
            (void)store.flush();
            if (detail::slurp(path) != mainBefore || detail::slurp(path + ".bak") != backupBefore)
                problem = "a store with saving off wrote over its files";
        } else if (problem.empty() && !refused) {
            store.setInt("fuzz", 1);
            if (!store.flush()) problem = "a store that loaded could not save";
            else if (KeyValueStore(path).serialize() != store.serialize()) problem = "what was saved reads back otherwise";
        }
    }
    detail::removeAll(dir);
    return problem;
}

// Runner script: accepted frames in order; a rejection names a line of the text.
inline std::string checkScript(const std::string& text) {
    std::vector<frontend::ScriptCommand> script;
    frontend::ScriptError error;
    int lines = 1;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    if (!frontend::parseScript(text, script, error)) {
        if (error.line < 1 || error.line > lines || error.message.empty())
            return "rejected at line " + std::to_string(error.line) + " of " + std::to_string(lines);
        return "";
    }
    for (size_t i = 1; i < script.size(); ++i)
        if (script[i].frame < script[i - 1].frame) return "frames out of order";
    for (const auto& c : script) {
        if (c.line < 1 || c.line > lines) return "command without its line";
        if (c.kind == frontend::ScriptCommand::Kind::Drag && c.steps < 1) return "drag without steps";
    }
    return "";
}

// Frame sheet: frames with finite, non-negative rectangles; a rejection says
// why and leaves nothing behind.
inline std::string checkFrameSheet(const std::string& text) {
    std::vector<engine::SheetEntry> entries;
    std::string texture, error;
    if (!engine::parseFrameSheet(text, entries, texture, error)) {
        if (error.empty()) return "rejected without a reason";
        if (!entries.empty() || !texture.empty()) return "rejected but left entries behind";
        return "";
    }
    for (const auto& e : entries) {
        const engine::Rect& r = e.rect;
        for (float v : {r.origin.x, r.origin.y, r.size.width, r.size.height})
            if (!std::isfinite(v) || v < 0) return "frame " + e.name + " has a bad rectangle";
    }
    return "";
}

// Bitmap font: characters sorted by id, found again by id, on declared pages.
inline std::string checkBitmapFont(const std::string& text) {
    engine::BitmapFont font;
    std::string error;
    if (!engine::parseBitmapFont(text, font, error)) return error.empty() ? "rejected without a reason" : "";
    for (size_t i = 0; i < font.chars.size(); ++i) {
        const engine::BitmapFontChar& c = font.chars[i];
        if (i > 0 && font.chars[i - 1].id >= c.id) return "characters not sorted or repeated";
        if (font.find(c.id) != &c) return "character " + std::to_string(c.id) + " not found by id";
        if (c.page < 0 || static_cast<size_t>(c.page) >= font.pages.size()) return "character on no page";
    }
    return "";
}

// Picture: the check and the decoder agree. What decodes was found whole, at
// the size its header claims, with every pixel there; what is refused says why.
inline std::string checkPicture(const std::string& bytes) {
    const engine::PictureFacts facts = engine::inspectPicture(bytes);
    if (!facts.whole && facts.why.empty()) return "refused by the check without a reason";
    if (facts.whole && (facts.width < 1 || facts.height < 1)) return "whole without a size";
    engine::DecodedPicture picture;
    if (!engine::decodePicture(bytes, picture)) {
        if (picture.why.empty()) return "not decoded, without a reason";
        if (!picture.rgba.empty() || picture.width || picture.height) return "not decoded but left pixels behind";
        return "";
    }
    if (!facts.whole) return "decoded what the check refused (" + facts.why + ")";
    if (picture.width != facts.width || picture.height != facts.height)
        return "decoded at another size than the header's";
    if (picture.rgba.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
        return "decoded with pixels missing";
    return "";
}

} // namespace readerchecks

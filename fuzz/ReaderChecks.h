// What the readers of outside input must do with any bytes, as checks shared
// by the fuzzers (which abort on a failure) and the tests that replay the
// committed corpora in the normal build. Each returns "" when the reader
// behaved, else what went wrong.
#pragma once
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Script.h"
#include "engine/FrameCache.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"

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

} // namespace readerchecks

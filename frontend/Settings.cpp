/*
 * Converts the player's settings to and from a text file of [section] headings and "name = value"
 * lines. parseSettings() starts from defaultSettings() and hands each entry to readEntry(), which
 * checks the value before storing it, so a bad line costs only itself and is reported in one
 * summary. settingsText() writes the same names that readEntry() looks for, and the two must
 * change together. kActionNames ties them: its index is the action's number, its slot in the key
 * table and its bit in hintsUsed.
 */
#include "Settings.h"

#include <charconv>
#include <sstream>

namespace frontend {

namespace {

// The order must follow the Action values, and the words are what saved files contain: renaming
// one makes existing lines for it unknown.
constexpr const char* kActionNames[kActionCount] = {"fire",        "shield",    "special1", "special2", "special3",
                                                    "pause",       "mute",      "volume_down", "volume_up",
                                                    "fullscreen",  "up",        "down",     "left",     "right"};

const char* onOff(bool b) { return b ? "on" : "off"; }

std::string trim(const std::string& s) {
    // The '\r' lets files with Windows line endings read the same. For "  a b \r" the first kept
    // index is 2 and the last is 4, giving the three characters "a b".
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

bool readInt(const std::string& v, int64_t low, int64_t high, int64_t& out) {
    int64_t n = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n, 10);
    // The whole text must be the number: "12px" stops early, "+5" does not parse and a value too
    // big for 64 bits sets an error. `out` is untouched on failure.
    if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size() || n < low || n > high) return false;
    out = n;
    return true;
}

bool readBool(const std::string& v, bool& out) {
    if (v == "on") out = true;
    else if (v == "off") out = false;
    else return false;
    return true;
}

} // namespace

Command commandFor(Action a) {
    switch (a) {
    case Action::Fire: return Command::Fire;
    case Action::Shield: return Command::Shield;
    case Action::Special1: return Command::Special1;
    case Action::Special2: return Command::Special2;
    case Action::Special3: return Command::Special3;
    case Action::Pause: return Command::Pause;
    case Action::Mute: return Command::Mute;
    case Action::VolumeDown: return Command::VolumeDown;
    case Action::VolumeUp: return Command::VolumeUp;
    case Action::Fullscreen: return Command::Fullscreen;
    // Actions without a case of their own give None, which SessionInput::command() ignores.
    default: return Command::None;
    }
}

namespace {

int actionByName(const std::string& name) {
    for (int i = 0; i < kActionCount; ++i)
        if (name == kActionNames[i]) return i;
    return -1;
}

// One entry of the file into `s`: false when it is unknown or its value bad.
bool readEntry(const std::string& section, const std::string& key, const std::string& v, const KeyNames& names,
               Settings& s) {
    int64_t n = 0;
    // These helpers share `n` as scratch space and write the field only after the range check, so
    // a rejected value leaves the setting as it was.
    const auto step = [&](int& field) {
        if (!readInt(v, 0, Settings::kSteps, n)) return false;
        field = static_cast<int>(n);
        return true;
    };
    const auto size = [&](int& field) {
        if (!readInt(v, 0, 16384, n)) return false;
        field = static_cast<int>(n);
        return true;
    };
    // A known key returns from its own branch; an unknown key or section falls through to the
    // final false.
    if (section == "sound") {
        if (key == "master") return step(s.master);
        if (key == "music") return step(s.music);
        if (key == "effects") return step(s.effects);
        if (key == "mute") return readBool(v, s.muted);
    } else if (section == "screen") {
        if (key == "fullscreen") return readBool(v, s.fullscreen);
        if (key == "width") return size(s.windowWidth);
        if (key == "height") return size(s.windowHeight);
        if (key == "language") {
            if (v != "auto" && v != "en" && v != "zh") return false;
            s.language = v;
            return true;
        }
    } else if (section == "play") {
        if (key == "key_hints") return readBool(v, s.keyHints);
        if (key == "hold_to_fire") return readBool(v, s.holdToFire);
        if (key == "hints_used") {
            // Bits are gathered aside and stored only when every word is known, so one bad word
            // rejects the line whole. "fire shield" gives 1 | 2 = 3, repeated words change
            // nothing, and an empty value validly gives 0. The mask has room for 32 actions.
            uint32_t used = 0;
            std::istringstream words(v);
            for (std::string w; words >> w;) {
                const int a = actionByName(w);
                if (a < 0) return false;
                used |= 1u << a;
            }
            s.hintsUsed = used;
            return true;
        }
    } else if (section == "keys") {
        const int a = actionByName(key);
        // Without an isKey function no key name can be checked, so each line of this section is
        // refused and the default keys stay.
        if (a < 0 || !names.isKey || !names.isKey(v)) return false;
        s.keys[static_cast<size_t>(a)] = v;
        return true;
    } else if (section == "chest") {
        if (key == "last_grant") {
            if (!readInt(v, 0, INT64_MAX, n)) return false;
            s.lastChest = n;
            return true;
        }
    }
    return false;
}

} // namespace

const char* actionName(Action a) {
    const int i = static_cast<int>(a);
    // The range check also covers a number cast to Action from outside, which gets an empty name
    // instead of a read past the table.
    return i >= 0 && i < kActionCount ? kActionNames[i] : "";
}

Settings defaultSettings(const KeyNames& names) {
    Settings s;
    // With no defaultKey function the keys keep whatever a fresh Settings holds.
    for (int i = 0; i < kActionCount; ++i)
        if (names.defaultKey) s.keys[static_cast<size_t>(i)] = names.defaultKey(static_cast<Action>(i));
    return s;
}

std::string settingsText(const Settings& s) {
    std::ostringstream out;
    out << "# Rotorfall settings (the game's progress is kept elsewhere)\n"
        << "[sound]\nmaster = " << s.master << "\nmusic = " << s.music << "\neffects = " << s.effects
        << "\nmute = " << onOff(s.muted) << "\n\n[screen]\nfullscreen = " << onOff(s.fullscreen)
        << "\nwidth = " << s.windowWidth << "\nheight = " << s.windowHeight << "\nlanguage = " << s.language
        << "\n\n[play]\nkey_hints = " << onOff(s.keyHints) << "\nhold_to_fire = " << onOff(s.holdToFire)
        << "\nhints_used =";
    // No bits set leaves "hints_used =" with nothing after it, which readEntry() takes as zero.
    for (int i = 0; i < kActionCount; ++i)
        if (s.hintsUsed & (1u << i)) out << ' ' << kActionNames[i];
    out << "\n\n[keys]\n";
    for (int i = 0; i < kActionCount; ++i) out << kActionNames[i] << " = " << s.keys[static_cast<size_t>(i)] << '\n';
    out << "\n[chest]\nlast_grant = " << s.lastChest << '\n';
    return out.str();
}

Settings parseSettings(const std::string& text, const KeyNames& names, std::string& problem) {
    // Entries absent from the text keep their defaults, and when a name appears twice the later
    // valid line wins.
    Settings s = defaultSettings(names);
    problem.clear();
    int bad = 0, lineNo = 0;
    std::string section, first;
    std::istringstream in(text);
    for (std::string raw; std::getline(in, raw);) {
        // Blank and comment lines are counted too, so the reported number matches what an editor
        // shows.
        ++lineNo;
        const std::string line = trim(raw);
        // A comment must start its line; a '#' further along is part of the value.
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        std::string why;
        if (line.front() == '[') {
            if (line.back() == ']') {
                // Blanks inside the brackets are dropped, so "[ sound ]" selects "sound". The name
                // is not checked here: entries under an unknown section are refused one by one.
                section = trim(line.substr(1, line.size() - 2));
                continue;
            }
            why = "a section name without its ']'";
        } else if (const size_t eq = line.find('='); eq == std::string::npos) {
            why = "not 'name = value'";
        } else {
            // The split is at the first '=', so "a = b = c" has the key "a" and the value "b = c".
            const std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
            if (readEntry(section, key, value, names, s)) continue;
            why = "'" + key + " = " + value + "' is not a setting this game knows";
        }
        // Only the first bad line is described in full, and the rest are just counted.
        if (bad++ == 0) first = "line " + std::to_string(lineNo) + ": " + why;
    }
    if (bad > 0)
        problem = first + (bad > 1 ? " (and " + std::to_string(bad - 1) + " more)" : std::string()) +
                  "; those settings are back to their defaults";
    return s;
}

} // namespace frontend

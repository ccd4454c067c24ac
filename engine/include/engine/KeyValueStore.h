// The persistent key-value store.
//
// File format (UTF-8 text):
//   rotorfall-store 1
//   i<TAB>KEY<TAB>decimal
//   s<TAB>KEY<TAB>text          text with \\ \t \n escaped
// Keys are escaped the same way. Lines are sorted by key when written.
// Also written: \r for a carriage return and \xHH for a control byte or a
// byte that is not part of valid UTF-8, so any byte string survives and the
// file stays valid UTF-8. Blank lines and a CR before the newline are read.
//
// flush() writes FILE.tmp in the same folder, syncs it, renames it over FILE
// and syncs the folder: a process killed at any instant leaves the old file or
// the new one. A file that cannot be read (wrong header, bad line, invalid
// UTF-8) is moved aside to FILE.corrupt, never deleted; the store then starts
// empty and one line on stderr names the file and the line.
//
// Bumping the format: readers accept every version they know; a change that
// an older reader would misread takes the next version number in the header.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace engine {

class KeyValueStore {
public:
    // Empty path: memory only (flush does nothing).
    explicit KeyValueStore(std::string path = {});

    int32_t getInt(const std::string& key) const;          // absent: 0
    std::string getText(const std::string& key) const;     // absent: ""
    void setInt(const std::string& key, int32_t value);
    void setText(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void remove(const std::string& key);
    void clear();
    // Returns false when the file could not be written (the entries stay).
    bool flush();
    uint64_t flushCount() const { return mFlushes; }

    const std::string& path() const { return mPath; }
    // The line of stderr written when the file was unreadable ("" if none).
    const std::string& loadProblem() const { return mProblem; }
    // False when an unreadable file could not be moved aside: flush() then
    // refuses to write over it.
    bool writable() const { return !mReadOnly; }

    // The file text of the current entries, and its reader (for tests and
    // fuzzing). parse() returns false with the 1-based line in `badLine`.
    std::string serialize() const;
    struct Entry { bool isInt; int32_t i; std::string s; };
    static bool parse(const std::string& text, std::map<std::string, Entry>& out,
                      int& badLine, std::string& why);

private:
    void load();
    std::string mPath;
    std::map<std::string, Entry> mEntries;
    std::string mProblem;
    uint64_t mFlushes = 0;
    bool mReadOnly = false;          // the file could be neither read nor moved aside
    bool mReportedFlushError = false;
};

} // namespace engine

// The persistent key-value store.
//
// File format (UTF-8 text):
//   rotorfall-store 2
//   i<TAB>KEY<TAB>decimal
//   s<TAB>KEY<TAB>text          text with \\ \t \n escaped
//   end<TAB>COUNT<TAB>CRC
// Keys are escaped the same way. Lines are sorted by key when written.
// One rule decides what a field may hold raw, for the writer and the reader
// alike: valid UTF-8 without control bytes below 0x20 (DEL is plain text).
// The writer escapes exactly what falls outside it: \\ \t \n \r, and \xHH
// for any other control byte or a byte that is not part of valid UTF-8, so
// any byte string survives and the file stays valid UTF-8. The reader also
// takes \xHH for any byte, blank lines, a CR before the newline and a UTF-8
// byte order mark at the start.
// The closing line holds the number of entry lines and the CRC-32 (zlib's,
// eight lower-case hex digits) of every line before it, each taken without
// its CR and ended by "\n": a file cut short or with a changed byte is
// unreadable, never a shorter store. Version 1 files (no closing line) are
// still read; version 2 is written.
//
// One game per store: the store holds an advisory lock on FILE.lock for its
// whole life (StoreLock). A second game on the same file reads it but saves
// nothing, and says so in one line naming the holder.
//
// Only a regular file is ever read, replaced or moved aside. A store path
// naming a folder, a device, a FIFO or a socket is refused (pathRefused())
// after an lstat, without ever being opened: nothing is read or renamed and
// the program is expected to stop. A store that is a symbolic link stays
// one: the file it leads to is the store.
//
// flush() creates FILE.tmp beside the file (exclusively, never through a
// link; a stale regular FILE.tmp left by a crash is removed first), writes
// and syncs it, links the current FILE as FILE.bak.tmp (or, where the file
// system has no hard links, copies it there and syncs the copy), renames
// FILE.tmp over FILE, then FILE.bak.tmp over FILE.bak, and syncs the folder.
// A power cut at any instant leaves the old file or the new one, and a flush
// that returned true is on disk. A save that fails at any step leaves FILE
// and FILE.bak as they were. A store whose file would be over the read cap is
// not written at all (that file could never be read back).
// A file that cannot be read (wrong header, bad line, invalid UTF-8, wrong
// closing line, over 16 MiB) is moved aside to FILE.corrupt, never deleted,
// and FILE.bak is loaded in its place; with no readable backup the store
// starts empty. When it cannot be moved aside, the backup is still loaded
// and saving is off. A read error (the disk failing) leaves the file as it
// is: the store starts empty and saving is off for the rest of the run.
// A file of a newer format version than this build knows is never moved
// aside or written over: defaults, saving off ("saved by a newer version of
// Rotorfall"). Each of these writes one line (problemOutput()), also kept in
// loadProblem(); so does the first failed save after a working one.
//
// Bumping the format: readers accept every version they know; a change that
// an older reader would misread takes the next version number in the header,
// and an older reader then leaves such a file alone.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/StoreFiles.h"

namespace engine {

class KeyValueStore {
public:
    // Empty path: memory only (flush does nothing). `files` defaults to
    // StoreFiles::system() and must outlive the store.
    explicit KeyValueStore(std::string path = {}, StoreFiles* files = nullptr);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int32_t getInt(const std::string& key) const;          // absent: 0
    std::string getText(const std::string& key) const;     // absent: ""
    void setInt(const std::string& key, int32_t value);
    void setText(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void remove(const std::string& key);
    void clear();
    // Returns false when the file could not be written (the entries stay).
    // The store itself reports a failed save in one clear line, so a caller
    // with nothing else to do may drop the result (the game does).
    bool flush();
    uint64_t flushCount() const { return mFlushes; }

    const std::string& path() const { return mPath; }
    // The line of stderr written when the file was unreadable ("" if none).
    const std::string& loadProblem() const { return mProblem; }
    // False when saving is off: the file could not be read (a read error,
    // no permission) or could not be moved aside, it is of a newer version,
    // another game holds it, or the path is refused. flush() then never
    // writes over it.
    bool writable() const { return !mReadOnly; }
    // Another running game holds this store's lock.
    bool inUseElsewhere() const { return mInUse; }
    // The file was written by a newer version of the game.
    bool newerVersion() const { return mNewer; }
    // Whether the last flush() failed, and its line ("" after a good one).
    // Saving that stops working, and works again, shows here first.
    bool lastSaveFailed() const { return !mSaveProblem.empty(); }
    const std::string& saveProblem() const { return mSaveProblem; }

    // Where the store's lines go (load problems, the first failed save of a
    // run of failures, a backup not kept). Null: standard error.
    using ProblemOutput = void (*)(const std::string& line);
    static void setProblemOutput(ProblemOutput output);
    // True when the path names something that is not a regular file (or a
    // link to one): the store is empty, nothing was touched, and the program
    // should stop with loadProblem() as its message.
    bool pathRefused() const { return mRefused; }

    // The largest file read; a bigger one is unreadable.
    static constexpr size_t kMaxFileBytes = 16u << 20;
    // The format version written; every one up to it is read.
    static constexpr int kFormatVersion = 2;
    // The version in the header of a store text, or 0 when it has none.
    static int fileVersion(const std::string& text);

    // The file text of the current entries, and its reader (for tests and
    // fuzzing). parse() returns false with the 1-based line in `badLine`.
    std::string serialize() const;
    struct Entry { bool isInt; int32_t i; std::string s; };
    [[nodiscard]] static bool parse(const std::string& text, std::map<std::string, Entry>& out,
                      int& badLine, std::string& why);

private:
    void load();
    void loadBackup(std::string& said);
    void report(const std::string& line);
    void reportSaveProblem(const std::string& line);
    bool prepareBackup(std::string& bakTmp);
    bool copyForBackup(const std::string& to);
    void note(const std::string& line);
    void takeLock();
    std::string mPath;   // as given
    std::string mFile;   // the regular file it names, links followed
    StoreFiles* mFiles;
    std::map<std::string, Entry> mEntries;
    std::string mProblem;
    uint64_t mFlushes = 0;
    bool mReadOnly = false;          // saving is off for this run
    bool mRefused = false;
    bool mReportedFlushError = false;
    bool mReportedBackup = false;
    bool mInUse = false, mNewer = false;
    std::string mSaveProblem;
    std::shared_ptr<StoreLock> mLock;
};

} // namespace engine

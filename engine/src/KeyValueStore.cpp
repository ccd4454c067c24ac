// The key-value store: its text format, its reader and its crash-safe flush.
#include "engine/KeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

constexpr const char* kHeaderPrefix = "rotorfall-store ";
constexpr int kVersion = 1;

// Length of the valid UTF-8 sequence starting at s[i], or 0 if there is none
// (overlong forms, surrogates and code points past U+10FFFF are invalid).
size_t utf8SequenceLength(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t len;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
    else return 0;
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
    if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
    return len;
}

// Keys and texts are written so that a line never holds a raw tab, newline,
// carriage return or other control byte, and the file is always valid UTF-8:
// bytes that are not part of valid UTF-8 are written as \xHH and read back
// as the same byte, so any std::string survives a round trip.
void appendEscaped(std::string& out, const std::string& s) {
    static const char* kHex = "0123456789abcdef";
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
        case '\\': out += "\\\\"; ++i; continue;
        case '\t': out += "\\t"; ++i; continue;
        case '\n': out += "\\n"; ++i; continue;
        case '\r': out += "\\r"; ++i; continue;
        default: break;
        }
        const size_t len = c < 0x20 || c == 0x7F ? 0 : utf8SequenceLength(s, i);
        if (len == 0) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
        } else {
            out.append(s, i, len);
            i += len;
        }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unescape(const char* p, const char* end, std::string& out, std::string& why) {
    out.clear();
    while (p < end) {
        const char c = *p++;
        if (c != '\\') {
            if (static_cast<unsigned char>(c) < 0x20) {
                why = "raw control character";
                return false;
            }
            out += c;
            continue;
        }
        if (p == end) {
            why = "backslash at end of field";
            return false;
        }
        const char e = *p++;
        switch (e) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            const int hi = p < end ? hexDigit(p[0]) : -1;
            const int lo = p + 1 < end ? hexDigit(p[1]) : -1;
            if (hi < 0 || lo < 0) {
                why = "bad \\x escape";
                return false;
            }
            out += static_cast<char>(hi * 16 + lo);
            p += 2;
            break;
        }
        default:
            why = std::string("unknown escape \\") + e;
            return false;
        }
    }
    return true;
}

bool parseInt32(const char* p, const char* end, int32_t& out) {
    if (p == end || *p == '+') return false;
    const auto result = std::from_chars(p, end, out, 10);
    return result.ec == std::errc() && result.ptr == end;
}

bool parseHeader(const std::string& line, std::string& why) {
    const size_t prefix = std::strlen(kHeaderPrefix);
    int version = 0;
    if (line.compare(0, prefix, kHeaderPrefix) != 0 ||
        !parseInt32(line.data() + prefix, line.data() + line.size(), version)) {
        why = "not a rotorfall store (wrong header)";
        return false;
    }
    if (version < 1 || version > kVersion) {
        why = "unsupported store version " + std::to_string(version);
        return false;
    }
    return true;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string parentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// mkdir -p of the folder that holds `path`.
bool makeParentFolders(const std::string& path) {
    const std::string folder = parentFolder(path);
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/') continue;
        const std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot
    ::close(fd);
    return ok;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

KeyValueStore::KeyValueStore(std::string path) : mPath(std::move(path)) {
    if (!mPath.empty()) load();
}

int32_t KeyValueStore::getInt(const std::string& key) const {
    const auto it = mEntries.find(key);
    return it != mEntries.end() && it->second.isInt ? it->second.i : 0;
}

std::string KeyValueStore::getText(const std::string& key) const {
    const auto it = mEntries.find(key);
    return it != mEntries.end() && !it->second.isInt ? it->second.s : std::string();
}

void KeyValueStore::setInt(const std::string& key, int32_t value) {
    auto it = mEntries.find(key);
    if (it == mEntries.end()) {
        mEntries.emplace(key, Entry{true, value, {}});
        return;
    }
    it->second.isInt = true;
    it->second.i = value;
    it->second.s.clear();
}

void KeyValueStore::setText(const std::string& key, const std::string& value) {
    auto it = mEntries.find(key);
    if (it == mEntries.end()) {
        mEntries.emplace(key, Entry{false, 0, value});
        return;
    }
    it->second.isInt = false;
    it->second.i = 0;
    it->second.s = value;
}

bool KeyValueStore::hasKey(const std::string& key) const { return mEntries.count(key) != 0; }

void KeyValueStore::remove(const std::string& key) { mEntries.erase(key); }

void KeyValueStore::clear() { mEntries.clear(); }

std::string KeyValueStore::serialize() const {
    std::string out = kHeaderPrefix + std::to_string(kVersion) + "\n";
    for (const auto& [key, entry] : mEntries) {
        out += entry.isInt ? "i\t" : "s\t";
        appendEscaped(out, key);
        out += '\t';
        if (entry.isInt) out += std::to_string(entry.i);
        else appendEscaped(out, entry.s);
        out += '\n';
    }
    return out;
}

bool KeyValueStore::parse(const std::string& text, std::map<std::string, Entry>& out,
                          int& badLine, std::string& why) {
    out.clear();
    badLine = 0;
    why.clear();
    int lineNo = 0;
    size_t pos = 0;
    std::string key, value;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        badLine = lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back(); // edited on another system
        for (size_t i = 0; i < line.size();) {
            const size_t len = utf8SequenceLength(line, i);
            if (len == 0) {
                why = "invalid UTF-8";
                return false;
            }
            i += len;
        }
        if (lineNo == 1) {
            if (!parseHeader(line, why)) return false;
            continue;
        }
        if (line.empty()) continue; // a person may leave blank lines
        if (line.size() < 2 || (line[0] != 'i' && line[0] != 's') || line[1] != '\t') {
            why = "expected 'i<TAB>' or 's<TAB>'";
            return false;
        }
        const size_t tab = line.find('\t', 2);
        if (tab == std::string::npos) {
            why = "missing value";
            return false;
        }
        const char* base = line.data();
        if (!unescape(base + 2, base + tab, key, why)) return false;
        Entry entry{line[0] == 'i', 0, {}};
        const char* v = base + tab + 1;
        const char* vend = base + line.size();
        if (entry.isInt) {
            if (!parseInt32(v, vend, entry.i)) {
                why = "not a 32-bit decimal integer";
                return false;
            }
        } else if (!unescape(v, vend, entry.s, why)) {
            return false;
        }
        if (!out.emplace(key, std::move(entry)).second) {
            why = "key appears twice";
            return false;
        }
    }
    if (lineNo == 0) {
        badLine = 1;
        why = "empty file";
        return false;
    }
    badLine = 0;
    return true;
}

void KeyValueStore::load() {
    std::string text;
    const int fd = ::open(mPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return; // first run: nothing there
        mProblem = "store " + mPath + ": cannot open: " + std::strerror(errno) +
                   " (the file is left alone and not written)";
        mReadOnly = true;
        std::fprintf(stderr, "%s\n", mProblem.c_str());
        return;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);

    int badLine = 0;
    std::string why;
    if (parse(text, mEntries, badLine, why)) return;
    mEntries.clear();

    // Keep what could not be read: FILE.corrupt, or FILE.corrupt.N when an
    // earlier unreadable file already sits there.
    std::string aside = mPath + ".corrupt";
    for (int n = 1; fileExists(aside) && n < 1000; ++n) aside = mPath + ".corrupt." + std::to_string(n);
    const bool moved = !fileExists(aside) && ::rename(mPath.c_str(), aside.c_str()) == 0;
    if (moved) {
        syncFolder(parentFolder(mPath));
        mProblem = "store " + mPath + ": line " + std::to_string(badLine) + ": " + why +
                   "; moved aside to " + aside + ", starting with an empty store";
    } else {
        mReadOnly = true; // never overwrite what we could neither read nor keep
        mProblem = "store " + mPath + ": line " + std::to_string(badLine) + ": " + why +
                   "; could not move it aside, starting with an empty store that is not saved";
    }
    std::fprintf(stderr, "%s\n", mProblem.c_str());
}

bool KeyValueStore::flush() {
    ++mFlushes;
    if (mPath.empty()) return true;
    if (mReadOnly) return false;
    const std::string data = serialize();
    const std::string tmp = mPath + ".tmp";
    const auto fail = [&](const char* what) {
        const int err = errno;
        ::unlink(tmp.c_str());
        if (!mReportedFlushError) {
            std::fprintf(stderr, "store %s: cannot save (%s: %s)\n", mPath.c_str(), what,
                         std::strerror(err));
            mReportedFlushError = true;
        }
        return false;
    };
    if (!makeParentFolders(mPath)) return fail("create folder");
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open");
    if (!writeAll(fd, data) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return fail("write");
    }
    if (::close(fd) != 0) return fail("close");
    if (::rename(tmp.c_str(), mPath.c_str()) != 0) return fail("rename");
    if (!syncFolder(parentFolder(mPath))) return fail("sync folder");
    mReportedFlushError = false;
    return true;
}

} // namespace engine

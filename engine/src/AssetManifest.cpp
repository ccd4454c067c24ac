// Reading the asset tree's manifest.
#include "AssetManifest.h"

#include <charconv>
#include <mutex>
#include <zlib.h>

#include "engine/Assets.h"

namespace engine {

namespace {

// Keeps one process-wide copy of the parsed manifest and checks files against it. The first lookup
// reads and parses the text, and later ones reuse that result until forgetManifest drops it.
// Lookups and the drop take the same mutex, which must already be held when the copy is filled.
// readCheckedAsset joins the parts: it reads a file, finds its entry and compares checksums, and a
// file without an entry passes as it is.
struct Manifest {
    bool read = false;
    std::map<std::string, ManifestEntry> entries;
};

std::mutex& manifestLock() {
    static std::mutex lock;
    return lock;
}
Manifest& manifest() {
    static Manifest m;
    return m;
}

// Under the lock.
const Manifest& loaded() {
    Manifest& m = manifest();
    if (m.read) return m;
    // Set before the read, so a missing or unreadable manifest is not tried again on the next
    // lookup.
    m.read = true;
    std::string text;
    if (!readAsset(kManifestName, text)) return m;
    int badLine = 0;
    if (!parseManifest(text, m.entries, badLine)) {
        m.entries.clear();
        reportMissingAsset(kManifestName, "line " + std::to_string(badLine) +
                                              " cannot be read; the tree is taken as it is");
    }
    return m;
}

template <typename T>
bool readNumber(const std::string& field, T& value, int base) {
    if (field.empty()) return false;
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 with end at the
    // x; the comparison below refuses it.
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, base);
    return ec == std::errc() && end == field.data() + field.size();
}

} // namespace

bool parseManifest(const std::string& text, std::map<std::string, ManifestEntry>& out, int& badLine) {
    out.clear();
    badLine = 0;
    size_t pos = 0;
    int number = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::string fields[4];
        size_t from = 0;
        int count = 0;
        // A field closed by a tab leaves from at or below line.size(), while the last field sets
        // it to line.size() + 1. After four fields, from therefore shows whether a fifth follows.
        for (; count < 4 && from <= line.size(); ++count) {
            const size_t tab = line.find('\t', from);
            fields[count] = line.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
            from = tab == std::string::npos ? line.size() + 1 : tab + 1;
        }
        ManifestEntry e;
        // Width and height must both be zero or both be positive: 0 and 0 pass, 64 and 0 do not.
        // The checksum needs exactly eight hex digits, leading zeros included.
        const bool ok = count == 4 && from > line.size() && !fields[0].empty() &&
                        readNumber(fields[1], e.width, 10) && readNumber(fields[2], e.height, 10) &&
                        e.width >= 0 && e.height >= 0 && (e.width == 0) == (e.height == 0) &&
                        fields[3].size() == 8 && readNumber(fields[3], e.crc, 16);
        if (!ok) {
            out.clear();
            badLine = number;
            return false;
        }
        // A name listed twice keeps the entry of its later line.
        out[fields[0]] = e;
    }
    return true;
}

bool manifestEntry(const std::string& name, ManifestEntry& out) {
    std::lock_guard<std::mutex> hold(manifestLock());
    const Manifest& m = loaded();
    const auto it = m.entries.find(name);
    if (it == m.entries.end()) return false;
    out = it->second;
    return true;
}

std::map<std::string, ManifestEntry> manifestEntries() {
    std::lock_guard<std::mutex> hold(manifestLock());
    return loaded().entries;
}

void forgetManifest() {
    std::lock_guard<std::mutex> hold(manifestLock());
    manifest() = Manifest{};
}

uint32_t checksumOf(const std::string& bytes) {
    return static_cast<uint32_t>(crc32_z(0UL, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

bool matchesListing(const ManifestEntry& listed, const std::string& bytes, std::string& why) {
    if (checksumOf(bytes) == listed.crc) return true;
    why = "damaged (its checksum is not the manifest's)";
    return false;
}

bool readCheckedAsset(const std::string& name, std::string& out, std::string& why) {
    why.clear();
    // why stays empty when the file cannot be read and is filled when the checksum differs, so
    // callers can tell the two failures apart.
    if (!readAsset(name, out)) return false;
    ManifestEntry entry;
    if (!manifestEntry(name, entry) || matchesListing(entry, out, why)) return true;
    out.clear();
    return false;
}

} // namespace engine

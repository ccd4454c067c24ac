// The manifest the asset generator writes beside the tree ("manifest.txt"):
// what each file should be. Read once per asset tree; a tree without one
// (an older or hand-made tree) is taken as it is.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/Assets.h"

namespace engine {

struct ManifestEntry {
    int width = 0, height = 0; // 0 for a file that is not a picture
    uint32_t crc = 0;          // CRC-32 of the file's bytes
};

constexpr const char* kManifestName = "manifest.txt";

// What the manifest says of `name`; false when the tree has no manifest or
// it does not list the name.
bool manifestEntry(const std::string& name, ManifestEntry& out);
// Every file it lists (empty without a manifest).
std::map<std::string, ManifestEntry> manifestEntries();
// The asset root or reader changed: the next question reads the manifest again.
void forgetManifest();

// Parses a manifest's text; false at the first line that is not
// "name<TAB>width<TAB>height<TAB>crc32-hex" (or a comment), with its number.
bool parseManifest(const std::string& text, std::map<std::string, ManifestEntry>& out, int& badLine);

uint32_t checksumOf(const std::string& bytes);

// The check every loader makes of a file the manifest lists: false, with
// `why` as the missing-asset line gives it, when `bytes` are not the listed ones.
bool matchesListing(const ManifestEntry& listed, const std::string& bytes, std::string& why);
// readCheckedAsset, which holds a file to all of this, is in engine/Assets.h.

} // namespace engine

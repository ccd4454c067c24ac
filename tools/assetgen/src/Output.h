// The list of files the generator writes, and how pictures, sounds and plain
// files land in the output tree.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Paint.h"

namespace assetgen {

// Review groups of the contact sheets.
enum class Group { Helicopters, Effects, Pickups, Screens, Buttons, Other };
const char* groupName(Group g);

// One job: writes the file `name` (and maybe its companions) under the root.
struct Asset {
    std::string name;
    Group group;
    std::function<void(const std::string& root)> make;
};

class AssetList {
public:
    void add(std::string name, Group group, std::function<void(const std::string& root)> make);
    // Shorthand for the common case: one picture, drawn by `draw`, saved as PNG.
    void picture(std::string name, Group group, int w, int h, std::function<void(Picture&)> draw);
    const std::vector<Asset>& items() const { return mItems; }
private:
    std::vector<Asset> mItems;
};

// Every generator adds its files here.
void addHelicopters(AssetList& list);
void addEffects(AssetList& list);
void addPickups(AssetList& list);
void addScenery(AssetList& list);
void addHud(AssetList& list);
void addPanels(AssetList& list);
void addLevelSelect(AssetList& list);
void addSounds(AssetList& list);
void addShellFont(AssetList& list);

// Writers. Paths are relative to the root; folders are made as needed.
// They throw std::runtime_error on failure (the generator then fails the build).
std::string joinPath(const std::string& root, const std::string& name);
void savePng(const Picture& pic, const std::string& root, const std::string& name);
void saveJpeg(const Picture& pic, const std::string& root, const std::string& name, int quality);
void saveBytes(const std::string& root, const std::string& name, const std::string& bytes);
std::string readFile(const std::string& path);

// The manifest of the tree, beside it: one line per file written, with tabs
// between its name, width and height (0 for a file that is not a picture)
// and the CRC-32 of its bytes in hex; lines starting with '#' are comments.
// The engine reads it to know what each picture should be.
constexpr const char* kManifestName = "manifest.txt";
void writeManifest(const std::string& root);

} // namespace assetgen

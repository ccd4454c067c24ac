// Where asset files are found. Game code names assets relative to the root
// ("bg1.png", "fonts/Marker Felt.ttf", "res/startUI.plist").
#pragma once
#include <functional>
#include <string>

namespace engine {

void setAssetRoot(const std::string& dir);
const std::string& assetRoot();
// Full path of an asset (no check that it exists).
std::string assetPath(const std::string& name);
bool assetExists(const std::string& name);
// Whole file, or false when it cannot be read.
[[nodiscard]] bool readAsset(const std::string& name, std::string& out);
// Reads `name` and holds it to the tree's manifest (a file it does not list,
// or a tree without one, is taken as it is). False when the file cannot be
// read (`why` empty) or is not the manifest's (`why` says so; `out` left empty).
[[nodiscard]] bool readCheckedAsset(const std::string& name, std::string& out, std::string& why);
// Default root: $ROTORFALL_ASSETS, else the tree built beside the executable.
std::string defaultAssetRoot();

// Where asset bytes come from when they are not files under the root: a host
// that keeps them packed (an Android app's APK) hands them over by name.
// Given a name relative to the root, fills `bytes` and returns true, or false
// when there is no such asset. Set once before the first asset is read; an
// empty reader means files under the root again.
using AssetReader = std::function<bool(const std::string& name, std::string& bytes)>;
void setAssetReader(AssetReader reader);
bool hasAssetReader();

// Whether `root` holds an asset tree a game can start on: a folder that is
// not empty and holds `keyPicture` as a whole picture (with a host reader,
// only the picture is looked for). Empty when it does, else one line saying
// what is wrong, naming the folder and the file.
std::string assetTreeProblem(const std::string& root, const std::string& keyPicture);

// Every asset the game asked for and could not use is reported once on
// stderr as "missing asset: NAME", or "missing asset: NAME (WHY)" when the
// file is there but unusable, and to the hook, if set.
void reportMissingAsset(const std::string& name, const std::string& why = {});
void setMissingAssetHook(std::function<void(const std::string&)> hook);

} // namespace engine

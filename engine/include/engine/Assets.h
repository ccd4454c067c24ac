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
bool readAsset(const std::string& name, std::string& out);
// Default root: $ROTORFALL_ASSETS, else the tree built beside the executable.
std::string defaultAssetRoot();

// Every asset the game asked for and could not use is reported once on
// stderr as "missing asset: NAME", or "missing asset: NAME (WHY)" when the
// file is there but unusable, and to the hook, if set.
void reportMissingAsset(const std::string& name, const std::string& why = {});
void setMissingAssetHook(std::function<void(const std::string&)> hook);

} // namespace engine

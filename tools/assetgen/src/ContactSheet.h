// Review sheets: every picture of a group with its name under it.
#pragma once
#include <string>

#include "Output.h"

namespace assetgen {

// Reads the pictures back from `root` and writes DIR/<group>.png.
void writeContactSheets(const AssetList& list, const std::string& root, const std::string& dir);

} // namespace assetgen

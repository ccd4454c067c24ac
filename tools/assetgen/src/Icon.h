// The application icon of the desktop menus (not part of the game's asset tree).
#pragma once
#include <string>

namespace assetgen {

// Writes DIR/hicolor/{64x64,128x128,256x256}/apps/rotorfall.png and
// DIR/hicolor/scalable/apps/rotorfall.svg. Throws std::runtime_error on failure.
void writeIcons(const std::string& dir);

} // namespace assetgen

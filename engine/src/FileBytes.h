// A whole file's bytes, for the engine's readers of asset files.
#pragma once
#include <string>

namespace engine {

// False (and `out` empty) when the file cannot be opened or read to its end.
bool readFileBytes(const std::string& path, std::string& out);

} // namespace engine

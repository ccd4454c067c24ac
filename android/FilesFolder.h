// The app's files folder as the host hands it to nativeInit: the store
// lives there, so it must be a folder the app can write. Anything else
// (none given, an empty name, a file, a folder without write permission)
// means a run with saving off, said in one line.
#pragma once
#include <string>

namespace androidhost {

// "" when `folder` can hold the store, else the one line that says why not.
std::string filesFolderProblem(const std::string& folder, bool given);

} // namespace androidhost

// A host that answers from a RegistryJavaBridge and records every call made to
// it: "showRank(1,2,3,4)", "showAds2()".
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/RegistryJavaBridge.h"

namespace engine {

class RecordingJavaHost {
public:
    // Registers the given methods of `classPath` ("name" + signature pairs).
    void attach(RegistryJavaBridge& bridge, const std::string& classPath,
                const std::vector<std::pair<std::string, std::string>>& methods);
    const std::vector<std::string>& calls() const { return mCalls; }
    void clear() { mCalls.clear(); }
private:
    std::vector<std::string> mCalls;
};

} // namespace engine

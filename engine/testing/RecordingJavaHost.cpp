/*
 * Registers methods on a bridge whose only effect is to append the call, written as text, to one
 * list in order of arrival.
 */
#include "RecordingJavaHost.h"

namespace engine {

void RecordingJavaHost::attach(RegistryJavaBridge& bridge, const std::string& classPath,
                               const std::vector<std::pair<std::string, std::string>>& methods) {
    for (const auto& [name, signature] : methods) {
        // The name is copied because the callback outlives the loop. The callback also holds this,
        // so the host must outlive the registration.
        bridge.registerMethod(classPath, name, signature,
                              [this, name = name](const std::vector<int32_t>& args) {
                                  std::string call = name + "(";
                                  for (size_t i = 0; i < args.size(); ++i) {
                                      if (i) call += ',';
                                      call += std::to_string(args[i]);
                                  }
                                  mCalls.push_back(call + ")");
                              });
    }
}

} // namespace engine

// The Java bridge of a program without a Java VM (the desktop, the page, the
// headless runner): the host's static methods are functions registered by name
// and signature. Unregistered methods are not found.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/JavaBridge.h"

namespace engine {

class RegistryJavaBridge : public JavaBridge {
public:
    using Method = std::function<void(const std::vector<int32_t>& args)>;
    void registerMethod(const std::string& classPath, const std::string& method,
                        const std::string& signature, Method fn);
    void unregisterMethod(const std::string& classPath, const std::string& method,
                          const std::string& signature);
    [[nodiscard]] bool getStaticMethodInfo(StaticMethodInfo& info, const std::string& classPath,
                             const std::string& method, const std::string& signature) override;
    void callStaticVoid(const StaticMethodInfo& info) override;
    void callStaticVoid(const StaticMethodInfo& info, int32_t a, int32_t b, int32_t c,
                        int32_t d) override;
private:
    std::map<std::string, Method> mMethods; // key: class.method signature
};

} // namespace engine

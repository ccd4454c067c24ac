// The bridge to static methods of the host's Java classes. On Android it is
// JNI; on the desktop, the page and in the runner a registry of functions
// stands in (RegistryJavaBridge.h).
#pragma once
#include <cstdint>
#include <string>

namespace engine {

// What a lookup yields: the environment, the class and the method handle.
struct StaticMethodInfo {
    void* env = nullptr;
    void* classId = nullptr;
    void* methodId = nullptr;
};

class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    // False when the class or method does not exist. `classPath` uses
    // slashes ("org/lumora/cpp/AppActivity"); `signature` is a JNI signature.
    [[nodiscard]] virtual bool getStaticMethodInfo(StaticMethodInfo& info, const std::string& classPath,
                                     const std::string& method, const std::string& signature) = 0;
    virtual void callStaticVoid(const StaticMethodInfo& info) = 0;
    virtual void callStaticVoid(const StaticMethodInfo& info, int32_t a, int32_t b, int32_t c,
                                int32_t d) = 0;
};

} // namespace engine

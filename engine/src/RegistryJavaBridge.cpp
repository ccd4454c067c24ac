// The bridge of the programs without a Java VM: methods registered as functions.
#include "engine/RegistryJavaBridge.h"

namespace engine {

namespace {
std::string methodKey(const std::string& classPath, const std::string& method,
                      const std::string& signature) {
    return classPath + "." + method + signature;
}
} // namespace

void RegistryJavaBridge::registerMethod(const std::string& classPath, const std::string& method,
                                        const std::string& signature, Method fn) {
    mMethods[methodKey(classPath, method, signature)] = std::move(fn);
}

void RegistryJavaBridge::unregisterMethod(const std::string& classPath, const std::string& method,
                                          const std::string& signature) {
    mMethods.erase(methodKey(classPath, method, signature));
}

bool RegistryJavaBridge::getStaticMethodInfo(StaticMethodInfo& info, const std::string& classPath,
                                             const std::string& method,
                                             const std::string& signature) {
    info = {};
    const auto it = mMethods.find(methodKey(classPath, method, signature));
    if (it == mMethods.end()) return false;
    info.env = this;
    info.classId = this;
    info.methodId = &it->second;
    return true;
}

namespace {
// The handle is only trusted while the method is still registered, so a
// handle kept past unregisterMethod() calls nothing instead of freed memory.
template <class Map>
const RegistryJavaBridge::Method* findHandle(const Map& methods, const StaticMethodInfo& info) {
    for (const auto& [key, fn] : methods)
        if (&fn == info.methodId) return &fn;
    return nullptr;
}
} // namespace

void RegistryJavaBridge::callStaticVoid(const StaticMethodInfo& info) {
    if (const Method* fn = findHandle(mMethods, info); fn && *fn) (*fn)({});
}

void RegistryJavaBridge::callStaticVoid(const StaticMethodInfo& info, int32_t a, int32_t b,
                                        int32_t c, int32_t d) {
    if (const Method* fn = findHandle(mMethods, info); fn && *fn) (*fn)({a, b, c, d});
}

} // namespace engine

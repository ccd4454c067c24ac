// The registry bridge and the recording host used on the desktop and in tests.
#include "engine/JavaBridge.h"

namespace engine {

namespace {
// The key runs the parts together, so class "a/B", method "f" and signature "()V" give "a/B.f()V".
// With the signature in it, overloads of one name are separate entries.
std::string methodKey(const std::string& classPath, const std::string& method,
                      const std::string& signature) {
    return classPath + "." + method + signature;
}
} // namespace

void RegistryJavaBridge::registerMethod(const std::string& classPath, const std::string& method,
                                        const std::string& signature, Method fn) {
    // Registering the same three parts again replaces the function stored under that key.
    mMethods[methodKey(classPath, method, signature)] = std::move(fn);
}

void RegistryJavaBridge::unregisterMethod(const std::string& classPath, const std::string& method,
                                          const std::string& signature) {
    mMethods.erase(methodKey(classPath, method, signature));
}

bool RegistryJavaBridge::getStaticMethodInfo(StaticMethodInfo& info, const std::string& classPath,
                                             const std::string& method,
                                             const std::string& signature) {
    // Cleared before the lookup, so a failed one leaves no handle from an earlier call in `info`.
    info = {};
    const auto it = mMethods.find(methodKey(classPath, method, signature));
    if (it == mMethods.end()) return false;
    info.env = this;
    info.classId = this;
    // The handle is the address of the function inside the map; findHandle() later looks for that
    // same address.
    info.methodId = &it->second;
    return true;
}

namespace {
// The handle is only trusted while the method is still registered, so a
// handle kept past unregisterMethod() calls nothing instead of freed memory.
template <class Map>
const RegistryJavaBridge::Method* findHandle(const Map& methods, const StaticMethodInfo& info) {
    // Compares addresses only and never reads through the handle. The cost is a walk over the
    // registered methods on each call.
    for (const auto& [key, fn] : methods)
        if (&fn == info.methodId) return &fn;
    return nullptr;
}
} // namespace

void RegistryJavaBridge::callStaticVoid(const StaticMethodInfo& info) {
    // A method registered with an empty function is skipped like an unknown handle. This form
    // passes an empty argument list.
    if (const Method* fn = findHandle(mMethods, info); fn && *fn) (*fn)({});
}

void RegistryJavaBridge::callStaticVoid(const StaticMethodInfo& info, int32_t a, int32_t b,
                                        int32_t c, int32_t d) {
    if (const Method* fn = findHandle(mMethods, info); fn && *fn) (*fn)({a, b, c, d});
}

void RecordingJavaHost::attach(RegistryJavaBridge& bridge, const std::string& classPath,
                               const std::vector<std::pair<std::string, std::string>>& methods) {
    for (const auto& [name, signature] : methods) {
        // The function captures this host, so the host must outlive its registrations in the
        // bridge. The name is copied because the loop's reference ends with `methods`.
        bridge.registerMethod(classPath, name, signature,
                              [this, name = name](const std::vector<int32_t>& args) {
                                  std::string call = name + "(";
                                  for (size_t i = 0; i < args.size(); ++i) {
                                      // Commas go between arguments only: four values are recorded
                                      // as "name(1,2,3,4)", none as "name()".
                                      if (i) call += ',';
                                      call += std::to_string(args[i]);
                                  }
                                  mCalls.push_back(call + ")");
                              });
    }
}

} // namespace engine

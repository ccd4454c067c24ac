// The bridge to static methods of the host's Java classes. On Android it is
// JNI; on the desktop and in tests a registry of functions stands in.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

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
    virtual bool getStaticMethodInfo(StaticMethodInfo& info, const std::string& classPath,
                                     const std::string& method, const std::string& signature) = 0;
    virtual void callStaticVoid(const StaticMethodInfo& info) = 0;
    virtual void callStaticVoid(const StaticMethodInfo& info, int32_t a, int32_t b, int32_t c,
                                int32_t d) = 0;
};

// Methods registered as functions. Unregistered methods are not found.
class RegistryJavaBridge : public JavaBridge {
public:
    using Method = std::function<void(const std::vector<int32_t>& args)>;
    void registerMethod(const std::string& classPath, const std::string& method,
                        const std::string& signature, Method fn);
    void unregisterMethod(const std::string& classPath, const std::string& method,
                          const std::string& signature);
    bool getStaticMethodInfo(StaticMethodInfo& info, const std::string& classPath,
                             const std::string& method, const std::string& signature) override;
    void callStaticVoid(const StaticMethodInfo& info) override;
    void callStaticVoid(const StaticMethodInfo& info, int32_t a, int32_t b, int32_t c,
                        int32_t d) override;
private:
    std::map<std::string, Method> mMethods; // key: class.method signature
};

// A registry host that records every call: "showRank(1,2,3,4)", "showAds2()".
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

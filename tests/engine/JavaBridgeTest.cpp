// The registry bridge: methods are found by class, name and signature only.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingJavaHost.h"
#include "engine/RegistryJavaBridge.h"

namespace {
// Written with slashes, as JNI names classes. The lookup table below shows that the dotted
// spelling of the same class is not found.
const char* kHost = "org/lumora/cpp/AppActivity";
}

TEST(JavaBridge, FindsOnlyTheExactClassMethodAndSignature) {
    engine::RegistryJavaBridge bridge;
    std::vector<std::vector<int32_t>> calls;
    bridge.registerMethod(kHost, "showRank", "(IIII)V",
                          [&](const std::vector<int32_t>& a) { calls.push_back(a); });
    struct Lookup { const char* cls; const char* method; const char* sig; bool found; };
    // The first row matches the registration. The next four each differ from it in one part: the
    // signature, the case of one letter, the class, and dots in place of slashes. The last row
    // asks for a method that was not registered.
    const Lookup lookups[] = {
        {kHost, "showRank", "(IIII)V", true},
        {kHost, "showRank", "()V", false},
        {kHost, "showrank", "(IIII)V", false},
        {"org/lumora/cpp/Other", "showRank", "(IIII)V", false},
        {"org.lumora.cpp.AppActivity", "showRank", "(IIII)V", false},
        {kHost, "showAds2", "()V", false},
    };
    for (const Lookup& l : lookups) {
        engine::StaticMethodInfo info;
        info.methodId = &calls; // a lookup that fails must not leave a handle behind
        EXPECT_EQ(bridge.getStaticMethodInfo(info, l.cls, l.method, l.sig), l.found)
            << l.cls << " " << l.method << l.sig;
        EXPECT_EQ(info.methodId != nullptr, l.found);
        // Only the first row gets here, so exactly one call is recorded. The negative number and
        // 2147483647, the largest int32_t, show that sign and full width survive the trip.
        if (l.found) bridge.callStaticVoid(info, 1, -2, 3, 2147483647);
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<int32_t>{1, -2, 3, 2147483647}));
}

TEST(JavaBridge, HandleOfAnUnregisteredMethodCallsNothing) {
    engine::RegistryJavaBridge bridge;
    int called = 0;
    bridge.registerMethod(kHost, "showAds2", "()V", [&](const std::vector<int32_t>&) { ++called; });
    engine::StaticMethodInfo info;
    ASSERT_TRUE(bridge.getStaticMethodInfo(info, kHost, "showAds2", "()V"));
    bridge.callStaticVoid(info);
    // The handle in info was taken while the method was registered and is used again afterwards.
    // That second call must do nothing, so the counter stays at 1.
    bridge.unregisterMethod(kHost, "showAds2", "()V");
    bridge.callStaticVoid(info);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(bridge.getStaticMethodInfo(info, kHost, "showAds2", "()V"));
}

TEST(JavaBridge, RecordingHostRecordsEachCallWithItsArguments) {
    engine::RegistryJavaBridge bridge;
    engine::RecordingJavaHost host;
    // Only the listed pairs are registered on the bridge, which is why the lookup of showAds2
    // fails below.
    host.attach(bridge, kHost, {{"showRank", "(IIII)V"}, {"hideAds2", "()V"}});
    engine::StaticMethodInfo rank, hide, missing;
    ASSERT_TRUE(bridge.getStaticMethodInfo(rank, kHost, "showRank", "(IIII)V"));
    ASSERT_TRUE(bridge.getStaticMethodInfo(hide, kHost, "hideAds2", "()V"));
    EXPECT_FALSE(bridge.getStaticMethodInfo(missing, kHost, "showAds2", "()V"));
    bridge.callStaticVoid(rank, 0, 0, 0, 1);
    bridge.callStaticVoid(hide);
    bridge.callStaticVoid(rank, 10, 20, -30, 40);
    // Calls to both methods land in one list in call order, each written as the name with its
    // arguments, without spaces.
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"showRank(0,0,0,1)", "hideAds2()",
                                                      "showRank(10,20,-30,40)"}));
    host.clear();
    EXPECT_TRUE(host.calls().empty());
}

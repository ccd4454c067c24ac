#include "Runner.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>

#include "HeadlessBackend.h"
#include "HostBridge.h"
#include "RecordingAudio.h"
#include "Session.h"
#include "Startup.h"

namespace runner {

namespace {

constexpr uint64_t kFramesWithoutScript = 600;

// The last frame the script needs stepped, counting the tail of its drags.
uint64_t scriptEnd(const std::vector<frontend::ScriptCommand>& script) {
    uint64_t end = 0;
    for (const frontend::ScriptCommand& c : script) {
        uint64_t last = c.frame;
        if (c.kind == frontend::ScriptCommand::Kind::Drag) last += static_cast<uint64_t>(c.steps);
        if (last > end) end = last;
    }
    return end + 1;
}

// Steps the world and draws it to nowhere.
class HeadlessDriver : public frontend::Driver {
public:
    explicit HeadlessDriver(engine::SceneManager& scenes) : mBackend(scenes) {}
    void stepWorld() override { mBackend.frame(); }

private:
    engine::HeadlessBackend mBackend;
};

frontend::Session::Setup sessionSetup(const frontend::Options& options,
                                      std::vector<frontend::ScriptCommand> script, std::ofstream& dump) {
    frontend::Session::Setup setup;
    setup.lastFrame = options.frames ? *options.frames
                      : script.empty() ? kFramesWithoutScript
                                       : scriptEnd(script);
    setup.script = std::move(script);
    setup.dump = dump.is_open() ? &dump : nullptr;
    setup.bot = options.bot;
    return setup;
}

// The game on a platform with the recording host, from start-up to the end.
int playHeadless(const frontend::Options& options, const RunnerHooks& hooks, frontend::Session::Setup setup) {
    auto bridge = std::make_unique<engine::RegistryJavaBridge>();
    engine::RecordingJavaHost host;
    host.attach(*bridge, kHostActivityClass, hostActivityMethods());

    engine::Platform platform(frontend::platformOptions(options), std::make_unique<engine::RecordingAudio>(),
                              std::move(bridge));
    if (platform.store().pathRefused()) return 1; // the store said why, in one line
    HeadlessDriver driver(platform.scenes());
    std::unique_ptr<engine::Application> app = hooks.makeApp();
    frontend::Session session(platform, *app, hooks, std::move(setup), driver);

    (void)app->surfaceAttributes();
    app->startUp();
    RunnerContext context{platform, host, session.input().touches(), *app};
    if (hooks.onStart) hooks.onStart(context);
    while (!session.over()) session.step();
    if (hooks.onFinish) hooks.onFinish(context);
    return session.status();
}

} // namespace

int runRunner(const std::vector<std::string>& args, const RunnerHooks& hooks) {
    frontend::Options options;
    if (const std::optional<int> done = frontend::takeOptions(args, options)) return *done;
    if (!options.headless) {
        std::fprintf(stderr, "rotorfall: this build has no window; run with --headless\n");
        return 1;
    }
    return runHeadless(options, hooks);
}

int runHeadless(const frontend::Options& options, const RunnerHooks& hooks) {
    // Everything that can be wrong with the input is found before frame 0.
    std::vector<frontend::ScriptCommand> script;
    if (const int failed = frontend::loadScript(options, script)) return failed;
    std::ofstream dump;
    if (const int failed = frontend::prepareRun(options, script, hooks, dump)) return failed;

    const int status = playHeadless(options, hooks, sessionSetup(options, std::move(script), dump));
    std::fflush(stdout);
    return status;
}

} // namespace runner

// Any bytes as a runner script: the reader answers without crashing; a
// script it accepts has its frames in order, and a rejected one names a line
// of the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<runner::ScriptCommand> script;
    runner::ScriptError error;
    int lines = 1;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    if (!runner::parseScript(text, script, error)) {
        if (error.line < 1 || error.line > lines || error.text().empty()) std::abort();
        return 0;
    }
    for (size_t i = 1; i < script.size(); ++i)
        if (script[i].frame < script[i - 1].frame) std::abort();
    for (const auto& c : script)
        if (c.line < 1 || c.line > lines || (c.kind == runner::ScriptCommand::Kind::Drag && c.steps < 1))
            std::abort();
    return 0;
}

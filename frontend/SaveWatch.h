// Watches the store for saving that stops working in the middle of a run (a
// full disk, a folder gone read-only) and that works again, so a shell can
// tell the player in its own way: the window's title and a notice, the page.
#pragma once
#include <string>

namespace engine { class KeyValueStore; }

namespace frontend {

class SaveWatch {
public:
    static constexpr const char* kStopped = "Saving has stopped working: progress from now on is not kept";
    static constexpr const char* kWorksAgain = "Saving works again";

    explicit SaveWatch(const engine::KeyValueStore& store);

    // Once a frame: kStopped or kWorksAgain at the frame saving changed, "" else.
    std::string poll();
    // Saving is off or failing right now.
    bool failing() const { return mFailing; }
    // The window's title: `name`, with " (`offWords`)" after it while saving fails.
    std::string title(const std::string& name, const std::string& offWords) const;

private:
    const engine::KeyValueStore& mStore;
    bool mFailing;
};

} // namespace frontend

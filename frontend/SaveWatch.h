// Watches the store for saving that stops working in the middle of a run (a
// full disk, a folder gone read-only) and that works again, so a shell can
// tell the player in its own way: the window's title and a notice, the page,
// the phone's overlay.
#pragma once
#include <string>

#include "ShellText.h"

namespace engine { class KeyValueStore; }

namespace frontend {

enum class SaveNews { None, Stopped, WorksAgain };

class SaveWatch {
public:
    explicit SaveWatch(const engine::KeyValueStore& store);

    // Once a frame: Stopped or WorksAgain at the frame saving changed, None else.
    SaveNews poll();
    // The notice for `news` in `language` ("" for None).
    static std::string words(SaveNews news, Language language);
    // Saving is off or failing right now.
    bool failing() const { return mFailing; }
    // The window's title: `name`, with " (`offWords`)" after it while saving fails.
    std::string title(const std::string& name, const std::string& offWords) const;

private:
    const engine::KeyValueStore& mStore;
    bool mFailing;
};

} // namespace frontend

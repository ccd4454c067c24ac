#include "SaveWatch.h"

#include "engine/KeyValueStore.h"

namespace frontend {

namespace {
bool savingFails(const engine::KeyValueStore& store) { return !store.writable() || store.lastSaveFailed(); }
} // namespace

// Saving that is off from the start is the start-up's to tell (its line and
// the title); only a change during the run is news.
SaveWatch::SaveWatch(const engine::KeyValueStore& store) : mStore(store), mFailing(savingFails(store)) {}

SaveNews SaveWatch::poll() {
    const bool failing = savingFails(mStore);
    if (failing == mFailing) return SaveNews::None;
    mFailing = failing;
    return failing ? SaveNews::Stopped : SaveNews::WorksAgain;
}

std::string SaveWatch::words(SaveNews news, Language language) {
    switch (news) {
    case SaveNews::Stopped: return text(Text::SaveStopped, language);
    case SaveNews::WorksAgain: return text(Text::SaveWorksAgain, language);
    case SaveNews::None: break;
    }
    return {};
}

std::string SaveWatch::title(const std::string& name, const std::string& offWords) const {
    return mFailing ? name + " (" + offWords + ")" : name;
}

} // namespace frontend

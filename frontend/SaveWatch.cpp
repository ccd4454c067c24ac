#include "SaveWatch.h"

#include "engine/KeyValueStore.h"

namespace frontend {

namespace {
bool savingFails(const engine::KeyValueStore& store) { return !store.writable() || store.lastSaveFailed(); }
} // namespace

// Saving that is off from the start is the start-up's to tell (its line and
// the title); only a change during the run is news.
SaveWatch::SaveWatch(const engine::KeyValueStore& store) : mStore(store), mFailing(savingFails(store)) {}

std::string SaveWatch::poll() {
    const bool failing = savingFails(mStore);
    if (failing == mFailing) return {};
    mFailing = failing;
    return failing ? kStopped : kWorksAgain;
}

std::string SaveWatch::title(const std::string& name, const std::string& offWords) const {
    return mFailing ? name + " (" + offWords + ")" : name;
}

} // namespace frontend

#include "FrameValidator.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/SceneManager.h"

namespace engine {

namespace {

constexpr std::size_t kMaxNodes = 1000000;

std::string describe(const Node* n) {
    std::string d = n->kindName();
    if (!n->getName().empty()) d += " \"" + n->getName() + "\"";
    if (n->getTag() != -1) d += " tag " + std::to_string(n->getTag());
    return d;
}
} // namespace

std::string FrameValidator::firstBrokenInvariant(const SceneManager& scenes) {
    for (const Node* root : {static_cast<const Node*>(scenes.mRunning.get()),
                             static_cast<const Node*>(scenes.mNext.get())}) {
        if (!root) continue;
        if (std::string fault = checkTree(root); !fault.empty()) return fault;
    }
    if (std::string fault = checkActions(scenes); !fault.empty()) return fault;
    return checkUpdates(scenes);
}

std::string FrameValidator::checkTree(const Node* root) {
    if (root->mParent) return "a scene has a parent: " + describe(root->mParent);
    // Reused from frame to frame, so a validating build allocates nothing
    // here once the lists have grown to the size of the world.
    static std::vector<const Node*> open, seen;
    open.clear();
    seen.clear();
    open.push_back(root);
    seen.push_back(root);
    while (!open.empty()) {
        const Node* n = open.back();
        open.pop_back();
        for (const RefPtr<Node>& child : n->mChildren) {
            const Node* c = child.get();
            if (!c) return "a null child under " + describe(n);
            if (c->mParent != n)
                return describe(c) + " is a child of " + describe(n) + " but names " +
                       (c->mParent ? describe(c->mParent) : std::string("no parent")) + " as its parent";
            if (c->mRunning != n->mRunning)
                return describe(c) + (c->mRunning ? " runs under a stopped " : " is stopped under a running ") +
                       describe(n);
            seen.push_back(c);
            open.push_back(c);
        }
        if (seen.size() > kMaxNodes) return "the tree holds more than a million nodes (a cycle?)";
    }
    std::sort(seen.begin(), seen.end());
    if (auto twice = std::adjacent_find(seen.begin(), seen.end()); twice != seen.end())
        return describe(*twice) + " is in the tree twice";
    return {};
}

std::string FrameValidator::checkActions(const SceneManager& scenes) {
    const auto& entries = scenes.mActions;
    const auto size = static_cast<int32_t>(entries.size());
    static std::vector<const Node*> targets;
    static std::vector<char> onAChain;
    targets.clear();
    for (int32_t i = 0; i < size; ++i) {
        const auto& e = entries[static_cast<size_t>(i)];
        if (e.dead) continue;
        const auto at = [i] { return "action entry " + std::to_string(i); }; // only when broken
        if (!e.target || !e.action) return at() + " has no target or no action";
        if (!e.action->scheduled) return at() + " runs but its action is not marked scheduled";
        if (e.action->entryIndex != i)
            return at() + " holds an action that names entry " + std::to_string(e.action->entryIndex);
        if (e.target->mScheduler != &scenes)
            return at() + ": its target " + describe(e.target) + " names another scheduler";
        targets.push_back(e.target);
    }
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    onAChain.assign(entries.size(), 0);
    for (const Node* t : targets) {
        int live = 0, last = -1, steps = 0;
        for (int32_t i = t->mFirstActionEntry; i >= 0; i = entries[static_cast<size_t>(i)].nextOfTarget) {
            if (i >= size) return "the action chain of " + describe(t) + " leaves the table at " + std::to_string(i);
            if (++steps > size) return "the action chain of " + describe(t) + " runs in a circle";
            const auto& e = entries[static_cast<size_t>(i)];
            last = i;
            if (e.dead) continue;
            if (e.target != t)
                return "action entry " + std::to_string(i) + " of " + describe(e.target) + " is on the chain of " +
                       describe(t);
            if (onAChain[static_cast<size_t>(i)]) return "action entry " + std::to_string(i) + " is on two chains";
            onAChain[static_cast<size_t>(i)] = 1;
            ++live;
        }
        if (live != t->mActionEntries)
            return describe(t) + " counts " + std::to_string(t->mActionEntries) + " running actions, its chain holds " +
                   std::to_string(live);
        if (last != t->mLastActionEntry)
            return "the action chain of " + describe(t) + " ends at " + std::to_string(last) + ", not at its last entry " +
                   std::to_string(t->mLastActionEntry);
    }
    for (int32_t i = 0; i < size; ++i) {
        const auto& e = entries[static_cast<size_t>(i)];
        if (!e.dead && !onAChain[static_cast<size_t>(i)])
            return "action entry " + std::to_string(i) + " of " + describe(e.target) + " is on no chain";
    }
    return {};
}

std::string FrameValidator::checkUpdates(const SceneManager& scenes) {
    static std::vector<const Node*> seen;
    seen.clear();
    for (const Node* n : scenes.mUpdates) {
        if (!n) continue;
        if (!n->mUpdateScheduled) return describe(n) + " is on the update list but not marked scheduled";
        if (n->mScheduler != &scenes) return describe(n) + " is on the update list of another scheduler";
        seen.push_back(n);
    }
    std::sort(seen.begin(), seen.end());
    if (auto twice = std::adjacent_find(seen.begin(), seen.end()); twice != seen.end())
        return describe(*twice) + " is on the update list twice";
    return {};
}

} // namespace engine

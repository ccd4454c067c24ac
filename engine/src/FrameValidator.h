// The invariants of a scene manager's world between two frames, checked after
// every frame by a validating build (ROTORFALL_VALIDATE) and by the tests.
#pragma once
#include <string>

namespace engine {

class Node;
class SceneManager;

class FrameValidator {
public:
    // Empty when every invariant holds, else the first broken one in words.
    // The running and the pending scene's trees: every child names its parent
    // as its parent, no node is reached twice, a running tree runs throughout.
    // The action slots: every running one is scheduled, knows its own slot,
    // is in the running order once and on its target's chain, and knows
    // whether its target runs; an ended one is free; no slot is on two
    // chains; a node's count of actions is the length of its chain; every
    // frame loop knows its place in the table and whether its sprite runs,
    // and every place without a loop is free.
    // The update list: every node on it is marked scheduled and is on it once.
    static std::string firstBrokenInvariant(const SceneManager& scenes);

private:
    static std::string checkTree(const Node* root);
    static std::string checkActions(const SceneManager& scenes);
    static std::string checkUpdates(const SceneManager& scenes);
};

} // namespace engine

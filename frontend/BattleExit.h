// Leaving a battle from the shell (the pause menu's "Leave battle", a window
// or tab closed mid-battle): the battle ends as it ends by itself, its
// crystals and score saved exactly as then, and the result screen opens.
#pragma once

namespace engine { class Node; }

namespace frontend {

// True when `scene` is a battle still running.
bool inBattle(engine::Node* scene);
// Ends the battle `scene` holds; false (and nothing done) when it holds none.
bool leaveBattle(engine::Node* scene);

} // namespace frontend

// The browser's stand-in for the game's Android host activity
// ("org/lumora/cpp/AppActivity"): its seven static methods are registered in
// the engine's Java bridge and shown by the page (rotorfall.js) over the
// canvas: a leaderboard panel for showRank, a product panel with a button
// that grants crystals while the store is open, a notice for share and rate.
// The page has no ads; showAds2 and hideAds2 are answered and do nothing.
#pragma once

namespace engine { class RegistryJavaBridge; }

namespace web {

void attachPageHost(engine::RegistryJavaBridge& bridge);

} // namespace web

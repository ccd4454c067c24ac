// The desktop stand-in for the game's Android host activity
// ("org/lumora/cpp/AppActivity"): its seven static methods are registered in
// the engine's Java bridge, and what they show is drawn by the host over the
// game, never by the game itself.
//
//   showRank(best, total, gold, level)  a leaderboard panel with the four
//                                       figures; a click or Esc closes it
//   showProduct / hideProduct           a small panel (shown while the store
//                                       is open) with the daily crystal chest:
//                                       its button grants crystals once a day
//                                       (frontend/DailyChest.h)
//   shareGame                           share text to the clipboard + notice
//   rateGame                            a thank-you notice
//   showAds2 / hideAds2                 answered; the desktop has no ads
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <SDL.h>

#include "DailyChest.h"
#include "HostActivity.h"
#include "Letterbox.h"
#include "Settings.h"
#include "ShellText.h"

namespace engine { class RegistryJavaBridge; }

namespace desktop {

class TextPainter;

class DesktopHost final : public frontend::HostActivity {
public:
    static constexpr const char* kHostClass = "org/lumora/cpp/AppActivity";
    static constexpr const char* kShareText =
        "I'm flying in Rotorfall - a helicopter shooter. Can you beat my score?";
    static constexpr uint64_t kNoticeMs = 2500;

    // `grantCrystals` is what the product button does (the game's gold grant);
    // `clockMs` times the notices (SDL's clock when not given).
    explicit DesktopHost(std::function<void()> grantCrystals,
                         std::function<uint64_t()> clockMs = nullptr);

    // Where the chest's last opening is kept and the player's clock (seconds
    // since 1970); until given, in memory and the system's clock.
    void keepChestIn(frontend::SettingsKeeper& settings, std::function<int64_t()> wallSeconds = nullptr);
    void setLanguage(frontend::Language language) { mLanguage = language; }

    void attach(engine::RegistryJavaBridge& bridge);
    void detach(engine::RegistryJavaBridge& bridge);

    // The host methods themselves (also what the bridge calls).
    void showRank(int best, int total, int gold, int level) override;
    void showAds2() override {} // the desktop has no advertising
    void hideAds2() override {}
    void showProduct() override { mProductOpen = true; }
    void hideProduct() override { mProductOpen = false; }
    void shareGame() override;
    void rateGame() override;

    // A left click at output pixel (px, py). True when a host panel took it
    // (it must then not reach the game).
    bool click(float px, float py, const engine::backends::Letterbox& box);
    // Esc: true when it closed a panel (and so is not the game's back key).
    bool escape();
    // True while a panel covers the game and takes every click.
    bool isModal() const { return mRankOpen; }

    void draw(TextPainter& painter, const engine::backends::Letterbox& box);

    bool rankOpen() const { return mRankOpen; }
    bool productOpen() const { return mProductOpen; }
    const std::array<int, 4>& rankFigures() const { return mRank; }
    // The notice on screen now, or "".
    std::string notice() const;
    // Shows `text` as a notice for kNoticeMs.
    void notify(std::string text);

    // The product panel and its button, in output pixels for this letterbox.
    static SDL_Rect productPanel(const engine::backends::Letterbox& box);
    static SDL_Rect productButton(const engine::backends::Letterbox& box);

private:

    std::function<void()> mGrant;
    std::function<uint64_t()> mClock;
    frontend::SettingsKeeper mOwnChest;
    frontend::SettingsKeeper* mChest = &mOwnChest;
    std::function<int64_t()> mWallClock;
    frontend::Language mLanguage = frontend::Language::English;
    bool mRankOpen = false, mProductOpen = false;
    std::array<int, 4> mRank{};
    std::string mNotice;
    uint64_t mNoticeUntil = 0;
};

} // namespace desktop

/*
 * Keeps what the game asks its host to show (a rank panel, a daily chest panel, a short notice)
 * and paints it over the game. Calls from the bridge set flags and figures, draw() shows them, and
 * click() and escape() take input before the game does. Drawing and hit tests use the same product
 * rectangles, laid out in world points and turned into output pixels by the letterbox. Two clocks
 * are at work: milliseconds for the notices, wall seconds for the chest.
 */
#include "DesktopHost.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "TextPainter.h"

namespace desktop {

namespace {

using engine::backends::Letterbox;

// A rectangle given in world points measured from the top-left corner of the
// visible area, in output pixels.
SDL_Rect worldRect(const Letterbox& box, float x, float y, float w, float h) {
    // The casts drop the fraction: with offsetX 100 and scale 1.5, a point at x 11 lands on pixel
    // 116, from 116.5.
    return {static_cast<int>(box.offsetX + x * box.scale), static_cast<int>(box.offsetY + y * box.scale),
            static_cast<int>(w * box.scale), static_cast<int>(h * box.scale)};
}

bool inside(const SDL_Rect& r, float px, float py) {
    return px >= r.x && py >= r.y && px < r.x + r.w && py < r.y + r.h;
}

// The panels are laid out for a world 640 points high; on a lower one they
// shrink with it, as the game's own screens do, so they keep clear of them.
float panelScale(const Letterbox& box) { return std::min(1.0f, box.world.height / 640.0f); }

std::string withSeparators(int v) {
    // Widened before the sign is turned, since the lowest int has no positive int counterpart.
    std::string digits = std::to_string(v < 0 ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: 1234567 gets one at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

constexpr SDL_Color kInk{255, 255, 255, 255};
constexpr SDL_Color kGold{255, 214, 90, 255};
constexpr SDL_Color kDim{200, 210, 225, 255};
constexpr SDL_Color kPanel{18, 30, 52, 235};
constexpr SDL_Color kEdge{255, 196, 60, 255};

} // namespace

DesktopHost::DesktopHost(std::function<void()> grantCrystals, std::function<uint64_t()> clockMs)
    : mGrant(std::move(grantCrystals)), mClock(std::move(clockMs)) {
    if (!mClock) mClock = [] { return static_cast<uint64_t>(SDL_GetTicks64()); };
    keepChestIn(mOwnChest);
}

void DesktopHost::keepChestIn(frontend::SettingsKeeper& settings, std::function<int64_t()> wallSeconds) {
    // Only the address is kept, so the keeper must outlive its use by this host. A call without
    // wallSeconds puts the system's clock back.
    mChest = &settings;
    mWallClock = wallSeconds ? std::move(wallSeconds) : [] { return static_cast<int64_t>(std::time(nullptr)); };
}

void DesktopHost::attach(engine::RegistryJavaBridge& bridge) { frontend::attachHostActivity(bridge, *this); }

void DesktopHost::detach(engine::RegistryJavaBridge& bridge) { frontend::detachHostActivity(bridge); }

void DesktopHost::showRank(int best, int total, int gold, int level) {
    // The order must match kRows in draw(), which pairs labels and figures by index.
    mRank = {best, total, gold, level};
    mRankOpen = true;
}

void DesktopHost::shareGame() {
    using frontend::Text;
    if (SDL_SetClipboardText(frontend::text(Text::ShareText, mLanguage)) == 0)
        notify(frontend::text(Text::ShareCopied, mLanguage));
    else
        notify(frontend::text(Text::ShareFailed, mLanguage));
}

void DesktopHost::rateGame() { notify(frontend::text(frontend::Text::RateThanks, mLanguage)); }

void DesktopHost::notify(std::string text) {
    // One notice at a time: a new one replaces the old and starts its own full kNoticeMs.
    mNotice = std::move(text);
    mNoticeUntil = mClock() + kNoticeMs;
}

std::string DesktopHost::notice() const {
    // The text stays stored after its time; the clock alone hides it. Set at 1000 ms, it shows up
    // to 3499 ms.
    return !mNotice.empty() && mClock() < mNoticeUntil ? mNotice : std::string();
}

// Top centre: clear of the store's back button, gold and arrows.
SDL_Rect DesktopHost::productPanel(const Letterbox& box) {
    const float k = panelScale(box);
    return worldRect(box, box.world.width / 2 - 160 * k, 6 * k, 320 * k, 92 * k);
}

SDL_Rect DesktopHost::productButton(const Letterbox& box) {
    const float k = panelScale(box);
    // Must stay within productPanel(): unscaled, it spans 46 to 90 points down against the panel's
    // 6 to 98.
    return worldRect(box, box.world.width / 2 - 110 * k, 46 * k, 220 * k, 44 * k);
}

bool DesktopHost::click(float px, float py, const Letterbox& box) {
    // The rank panel is asked first because it covers everything; a click closes it wherever it
    // lands and is kept from the game.
    if (mRankOpen) {
        mRankOpen = false;
        return true;
    }
    if (mProductOpen) {
        if (inside(productButton(box), px, py)) {
            // The grant hangs on open() succeeding, so a chest that is still waiting gives nothing
            // but a notice.
            if (frontend::DailyChest::open(*mChest, mWallClock())) {
                if (mGrant) mGrant();
                notify(frontend::text(frontend::Text::ChestGranted, mLanguage));
            } else {
                notify(frontend::text(frontend::Text::ChestNotYet, mLanguage));
            }
            return true;
        }
        // Beside the button the panel still swallows the click; outside the panel it goes on to
        // the game.
        return inside(productPanel(box), px, py);
    }
    return false;
}

bool DesktopHost::escape() {
    // The product panel does not close here: it follows the game's showProduct and hideProduct
    // calls.
    if (!mRankOpen) return false;
    mRankOpen = false;
    return true;
}

void DesktopHost::draw(TextPainter& p, const Letterbox& box) {
    const float s = box.scale;
    const auto px = [&](float points) { return static_cast<int>(points * s + 0.5f); };
    const float W = box.world.width, H = box.world.height;

    if (mProductOpen && !mRankOpen) {
        const float k = panelScale(box);
        const SDL_Rect panel = productPanel(box);
        p.fill(panel, kPanel);
        p.frame(panel, kEdge, px(2) > 0 ? px(2) : 1);
        using frontend::Text;
        p.drawCentred(frontend::text(Text::ChestTitle, mLanguage), px(21 * k), panel.x + panel.w / 2.0f,
                      panel.y + px(22 * k), kGold);
        const SDL_Rect button = productButton(box);
        const int64_t wait = frontend::DailyChest::secondsUntilOpen(mChest->values(), mWallClock());
        p.fill(button, wait == 0 ? SDL_Color{236, 150, 30, 255} : SDL_Color{70, 80, 100, 255});
        p.frame(button, SDL_Color{255, 236, 170, 255}, px(2) > 0 ? px(2) : 1);
        std::string label = frontend::text(Text::ChestOpen, mLanguage);
        if (wait > 0) {
            char line[128];
            std::snprintf(line, sizeof line, frontend::text(Text::ChestNextIn, mLanguage),
                          frontend::DailyChest::waitText(wait, mLanguage).c_str());
            label = line;
        }
        p.drawCentred(label, px((wait == 0 ? 22 : 17) * k), button.x + button.w / 2.0f, button.y + button.h / 2.0f,
                      kInk);
    }

    if (mRankOpen) {
        p.fill(worldRect(box, 0, 0, W, H), SDL_Color{0, 0, 0, 150});
        // Laid out 560 x 390; smaller where the world is lower or narrower.
        const float k = std::min({1.0f, (H - 20) / 390.0f, (W - 20) / 560.0f});
        // On a wide world 215 points high k is 195 / 390 = 0.5, so the panel is 280 by 195 points,
        // with 10 left free above and below.
        const float pw = 560 * k, ph = 390 * k, x0 = (W - pw) / 2, y0 = (H - ph) / 2;
        const SDL_Rect panel = worldRect(box, x0, y0, pw, ph);
        p.fill(panel, kPanel);
        p.frame(panel, kEdge, px(3) > 0 ? px(3) : 1);
        using frontend::Text;
        p.drawCentred(frontend::text(Text::Leaderboard, mLanguage), px(44 * k), box.offsetX + W / 2 * s, box.offsetY + (y0 + 48 * k) * s, kGold);
        static constexpr Text kRows[4] = {Text::BestScore, Text::TotalScore, Text::Crystals, Text::HeliLevel};
        for (int i = 0; i < 4; ++i) {
            const float cy = box.offsetY + (y0 + (118 + i * 58) * k) * s;
            p.drawLeft(frontend::text(kRows[i], mLanguage), px(28 * k), box.offsetX + (x0 + 50 * k) * s, cy, kDim);
            p.drawRight(withSeparators(mRank[i]), px(30 * k), box.offsetX + (x0 + pw - 50 * k) * s, cy, kInk);
        }
        p.drawCentred(frontend::text(Text::CloseHint, mLanguage), px(18 * k), box.offsetX + W / 2 * s,
                      box.offsetY + (y0 + ph - 26 * k) * s, kDim);
    }

    // Drawn last, so a notice stays readable above either panel.
    const std::string text = notice();
    if (!text.empty()) {
        const SDL_Rect bar = worldRect(box, W / 2 - 300, H - 150, 600, 52);
        p.fill(bar, SDL_Color{10, 14, 24, 220});
        p.frame(bar, kEdge, 1);
        p.drawCentred(text, px(24), bar.x + bar.w / 2.0f, bar.y + bar.h / 2.0f, kInk);
    }
}

} // namespace desktop

// The game in a real window: a script visits every screen and takes a
// screenshot of each. The pictures must show something, differ from one
// another, and the battle's buttons must be drawn where the scene tree says.
// A copy of the screenshots stays in desktop-screenshots/ of the test's
// working folder (the build tree's tests/ folder under ctest) for people.
#include <filesystem>
#include <set>

#include "WindowSupport.h"

namespace desktoptest {
namespace {

struct Stop {
    const char* name;
    uint64_t frame;
    const char* shows;      // a button only this screen has
};

// Frames chosen with room to spare: the unarmed player goes down well before
// the game-over stop.
const Stop kStops[] = {
    {"entry", 10, "btn_resume_en.png"},   {"levelselect", 40, "btn_back_en.png"},
    {"battle", 132, "btn_fire.png"},      {"gameover", 480, "ic_share_en.png"},
    {"store", 510, "next.png"},           {"upgrade", 540, "btn_upgrade_en.png"},
};

std::string tourScript(const std::string& shots) {
    std::vector<std::pair<uint64_t, std::string>> lines = {
        {12, "press btn_start_en.png"},  {42, "press btn_back_en.png"},
        {60, "press btn_resume_en.png"}, {72, "press btn_fire.png"},
        {78, "press btn_fire.png"},      {84, "press btn_bigfire2.png"},
        {90, "press btn_fire.png"},      {96, "drag 300 300 420 360 20"},
        {118, "press btn_fire.png"},     {124, "press btn_fire.png"},
        {482, "press btn_store_en.png"}, {512, "press btn_upgrade_en.png"},
        {542, "quit"},
    };
    for (const Stop& stop : kStops) {
        lines.push_back({stop.frame, "screenshot " + shots + "/" + stop.name + ".png"});
        lines.push_back({stop.frame, "dump"});
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::ostringstream s;
    for (const auto& [frame, command] : lines) s << "at " << frame << ' ' << command << '\n';
    return s.str();
}

class WindowTour : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!haveWindowDisplay()) return;
        // Each run reads its own pictures (ctest may run these tests side
        // by side), then leaves a copy where people look.
        dir = new platformtest::TempFolder;
        shots = dir->path();
        platformtest::writeFile(dir->file("tour.txt"), tourScript(shots));
        status = runGame("--fast --seed 5 --lang en --save '" + dir->file("store.txt") + "' --script '" +
                             dir->file("tour.txt") + "' --dump-file '" + dir->file("dump.json") + "'",
                         dir->file("log.txt"), true);
        const auto kept = std::filesystem::current_path() / "desktop-screenshots";
        std::error_code ec;
        std::filesystem::create_directories(kept, ec);
        for (const Stop& stop : kStops)
            std::filesystem::copy_file(shot(stop), kept / (std::string(stop.name) + ".png"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override {
        if (!haveWindowDisplay()) GTEST_SKIP() << "no display and no xvfb-run";
        ASSERT_EQ(status, 0) << platformtest::readFile(dir->file("log.txt.err"));
    }
    static std::string shot(const Stop& s) { return shots + "/" + s.name + ".png"; }

    static inline platformtest::TempFolder* dir = nullptr;
    static inline std::string shots;
    static inline int status = -1;
};

TEST_F(WindowTour, EveryScreenIsReachedAndShowsAPicture) {
    for (const Stop& stop : kStops) {
        bool found = false;
        for (DumpLine& d : dumpAt(dir->file("dump.json"), stop.frame))
            found |= d["kind"] == "menu-item" && d["image"] == stop.shows;
        EXPECT_TRUE(found) << stop.name << ": the scene at frame " << stop.frame << " has no " << stop.shows;

        Picture p;
        ASSERT_TRUE(p.load(shot(stop))) << shot(stop);
        EXPECT_EQ(p.w, 1136);
        EXPECT_EQ(p.h, 640);
        std::set<uint32_t> colours;
        for (size_t i = 0; i < p.px.size(); i += 97) colours.insert(p.px[i] & 0xf0f0f0u);
        EXPECT_GT(colours.size(), 40u) << stop.name << " looks blank";
    }
}

TEST_F(WindowTour, TheScreensDifferFromOneAnother) {
    std::vector<Picture> pictures(std::size(kStops));
    for (size_t i = 0; i < pictures.size(); ++i) ASSERT_TRUE(pictures[i].load(shot(kStops[i])));
    for (size_t a = 0; a < pictures.size(); ++a) {
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            size_t differ = 0;
            for (size_t i = 0; i < pictures[a].px.size(); ++i)
                differ += colourDistance(pictures[a].px[i], pictures[b].px[i]) > 24;
            EXPECT_GT(differ, pictures[a].px.size() / 20) << kStops[a].name << " vs " << kStops[b].name;
        }
    }
}

TEST_F(WindowTour, BattleButtonsAreDrawnWhereTheSceneTreePutsThem) {
    const Stop& battle = kStops[2];
    Picture screen;
    ASSERT_TRUE(screen.load(shot(battle)));
    const std::vector<DumpLine> tree = dumpAt(dir->file("dump.json"), battle.frame);
    int checked = 0;
    for (DumpLine d : tree) {
        if (d["kind"] != "menu-item" || d["visible"] != "true") continue;
        const float wx = std::stof(d["wx"]), wy = std::stof(d["wy"]), scale = std::stof(d["sx"]);
        // A cool-down pie over the button changes its look: leave that one out.
        bool covered = false;
        for (DumpLine p : tree)
            covered |= p["kind"] == "progress" && p["visible"] == "true" && std::abs(std::stof(p["wx"]) - wx) < 2 &&
                       std::abs(std::stof(p["wy"]) - wy) < 2;
        if (covered) continue;
        Picture look;
        ASSERT_TRUE(look.load(std::string(ROTORFALL_ASSET_DIR) + "/" + d["image"])) << d["image"];
        int matching = 0, samples = 0;
        for (float fx : {0.5f, 0.3f, 0.7f}) {
            for (float fy : {0.5f, 0.3f, 0.7f}) {
                const uint32_t want = look.at(static_cast<int>(fx * look.w), static_cast<int>(fy * look.h));
                if ((want >> 24) < 250) continue; // see-through here: the background shows
                const int sx = static_cast<int>(wx + (fx - 0.5f) * look.w * scale);
                const int sy = static_cast<int>(640 - wy + (fy - 0.5f) * look.h * scale);
                ++samples;
                matching += colourDistance(screen.at(sx, sy), want) <= 40;
            }
        }
        ASSERT_GT(samples, 3) << d["image"];
        EXPECT_GE(matching, samples - 1) << d["image"] << " is not drawn at (" << wx << ", " << wy << ")";
        ++checked;
    }
    EXPECT_GE(checked, 4) << "fire, shield and the locks at least";
}

} // namespace
} // namespace desktoptest

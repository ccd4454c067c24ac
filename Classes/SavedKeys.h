// Every key the game keeps in the persistent key-value store, in one place.
//
// Checked keys (through MyUtil::setInt/getInt, each with a checksum entry under
// key + CHECKSUM_SUFFIX) are 32-bit integers whose readers pass default 0,
// except "level_of_%d", whose default is the kind's default level.
//
//   GOLD_NUM                  crystals (gold)
//   KEY_TOTAL                 sum of all battle scores (saturates at 2147483647)
//   KEY_SCORE                 score of the last battle
//   KEY_BEST                  best battle score
//   KEY_NEW_BEST              1 when the last battle set a new best
//   COMPLETED_MISSION_COUNT   missions completed (the level select reads it plainly)
//   START_MISSION_INDEX       zero-based mission where the next battle starts
//   SELECT_HELI               kind the player flies, 0..15
//   level_of_%d               zero-based upgrade level of kind %d, 0..39
//   UPGRADE_HELI_INDEX        kind the upgrade scene shows, 0..15
//
// Plain keys (no checksum):
//   OWN_HELI                      text: one item "#%d," per bought kind, in order
//                                 of purchase, no other separator or terminator
//                                 ("#3,#1,#12,"). Kind 0 is owned from the start
//                                 and never listed. Absent reads as "".
//   KEY_STORE_SCENE_NEED_REFRESH  integer 0/1, default 1: the store re-reads the gold
#pragma once
#include <cstdint>
#include <string>

struct SavedKeys {
    static constexpr const char* GOLD_NUM = "GOLD_NUM";
    static constexpr const char* KEY_TOTAL = "KEY_TOTAL";
    static constexpr const char* KEY_SCORE = "KEY_SCORE";
    static constexpr const char* KEY_BEST = "KEY_BEST";
    static constexpr const char* KEY_NEW_BEST = "KEY_NEW_BEST";
    static constexpr const char* COMPLETED_MISSION_COUNT = "COMPLETED_MISSION_COUNT";
    static constexpr const char* START_MISSION_INDEX = "START_MISSION_INDEX";
    static constexpr const char* SELECT_HELI = "SELECT_HELI";
    static constexpr const char* OWN_HELI = "OWN_HELI";
    static constexpr const char* UPGRADE_HELI_INDEX = "UPGRADE_HELI_INDEX";
    static constexpr const char* KEY_STORE_SCENE_NEED_REFRESH = "KEY_STORE_SCENE_NEED_REFRESH";

    // Where the checksum text of a checked key lives: key + this suffix.
    static constexpr const char* CHECKSUM_SUFFIX = "_checksum";

    // Default of the plain refresh flag: a fresh install refreshes once.
    static constexpr int32_t STORE_REFRESH_DEFAULT = 1;
    // Total and score saturate here instead of going negative.
    static constexpr int32_t SCORE_CAP = 2147483647;

    // "level_of_%d" for a helicopter kind.
    static std::string levelOf(int heli);
    // The default level of a kind (its _playerApperance record); 0 for a kind
    // outside 0..15.
    static int32_t defaultLevelOf(int heli);
    // The saved upgrade level of a kind as the stats table is indexed with it:
    // "level_of_%d" read checked with the kind's default, held to 0..39: a
    // value edited outside the table (with a forged checksum) can neither
    // index outside it nor be paid for again and again without moving. The
    // battle, the store and the upgrade screen all read the level so.
    static int32_t tableLevelOf(int heli);
    // The "OWN_HELI" item of a kind: "#%d,". Ownership is tested by
    // StoreScene::inOwnList.
    static std::string ownItem(int heli);
};

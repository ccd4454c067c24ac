// The yardstick of a battle frame: the same work per object as the battle's
// own step, written as plain arrays a hand-tuned loop would use.
//
// It copies a BattleStage's world (where every enemy, missile and pickup is,
// their scaled sizes, the player) and then steps it on its own: every missile
// moves and advances its animation frame, those off screen are dropped, the
// live ones are bucketed in a grid (a counting sort by cell, the cells as
// narrow as the battle's for as many missiles over as wide a box), every enemy
// advances its frame, asks the grid for the missiles near it, sorts them into
// pool order and makes the same box test (distances truncated to whole
// points); a hit starts an explosion that plays its frames and then frees the
// missile. Pickups drift, bounce, animate, are drawn to the player within the
// magnet's reach and are collected on contact. The player "fires" inside the
// frame: free missile slots are refilled, first a volley beside the player,
// then single shots over the left of the screen, as BattleStage does. The
// ratio of the battle's frame to this one is the cost of going through nodes
// and actions instead of arrays.
#pragma once
#include <cstdint>
#include <vector>

namespace benchsupport {

class BattleStage;

class FlatBattle {
public:
    explicit FlatBattle(const BattleStage& stage);
    void step();
    int missilesInFlight() const;

private:
    struct Missle {
        float x, y, vx;
        float halfW, halfH;
        uint16_t frame, clock; // animation frame shown, steps since launch
        int16_t boom;          // explosion steps left; 0 flying, < 0 free
    };
    struct Enemy {
        float x, y, halfW, halfH;
        int32_t life;
        uint16_t frame, clock;
    };
    struct Token {
        float x, y, vx, vy;
        uint16_t frame, clock;
        bool live;
    };
    void refill();
    void launch(Missle& m, float x, float y);
    void buildGrid();
    void hitEnemy(Enemy& e);
    void stepTokens();
    double nextRandom();

    std::vector<Missle> mMissles;
    std::vector<Enemy> mEnemies;
    std::vector<Token> mTokens;
    int mWanted = 0; // missiles to keep in flight
    float mWidth = 0, mHeight = 0, mScale = 1;
    float mInsetX = 0, mInsetY = 0;
    float mPlayerX = 0, mPlayerY = 0, mPlayerHalfW = 0, mPlayerHalfH = 0;
    float mMissleHalfW = 0, mMissleHalfH = 0, mMissleSpeed = 0;
    float mMagnet = 0;
    int mVolley = 8;
    uint64_t mRandom = 0x9E3779B97F4A7C15ULL;

    // The grid: cells of live missiles over the box they span, pool order
    // within a cell, shaped as the battle's own grid is.
    int columnOf(float x) const { return cellOf((x - mLeft) * mInverseCell, mColumns); }
    int rowOf(float y) const { return cellOf((y - mBottom) * mInverseCell, mRows); }
    static int cellOf(float place, int cells) {
        if (!(place > 0)) return 0;
        return place < static_cast<float>(cells - 1) ? static_cast<int>(place) : cells - 1;
    }
    float mCellLargest = 48, mInverseCell = 1 / 48.0f;
    float mLeft = 0, mRight = 0, mBottom = 0, mTop = 0;
    int mColumns = 0, mRows = 0;
    std::vector<uint32_t> mCellStart, mCellOf, mOrder;
    std::vector<uint32_t> mCandidates;
};

} // namespace benchsupport

// A pickup dropped by a shot-down enemy: it drifts, bounces off the right,
// top and bottom edges of the screen and is collected by the player's
// helicopter. The battle scene keeps every token it made and reuses them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/Actions.h"
#include "engine/Sprite.h"

class SpriteToken : public engine::Sprite {
public:
    enum TokenType : int32_t {
        TOKEN_LIFE = 0,
        TOKEN_GOLD = 1,
        TOKEN_MISSLE = 2,
    };

    // A token showing `frame` with a random drift, or null when the frame
    // cannot be shown. Takes two random draws (x then y speed).
    static engine::RefPtr<SpriteToken> createWithSpriteFrame(engine::SpriteFrame* frame);
    // Storage of their own (NodeStorage.cpp): pickups lie one after another
    // in the order made, each on whole cache lines.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // A drift step for the draw r in [0, 1): r x 5 - 2.5, but 2.5 when that
    // is less than one point either way.
    static float driftStep(double r);

    // One step of drift; the scene calls it for tokens in play.
    using engine::Node::update;
    void update();

    // Flies to `to` in `seconds` (the magnet's pull). A flight of the same
    // length already under way is started over towards `to` instead of a
    // second one joining it: the newer flight ends no earlier and moves the
    // token after the older one every step, so the older one would never
    // show. The flight is the node's move (Node::startMove), data kept in
    // its place among the running actions, so pulling the token every frame
    // makes nothing new.
    void flyTo(float seconds, engine::Vec2 to);

    float mSpeedX = 0;
    float mSpeedY = 0;
    float mBoundWidth = 0;  // right wall: the visible width at creation
    float mBoundHeight = 0; // top wall: the visible height at creation
    bool mSpeedScaled = false;
    TokenType mType = TOKEN_LIFE;

protected:
    SpriteToken() = default;

private:
    float mFlightSeconds = 0; // the length of its latest flight
};

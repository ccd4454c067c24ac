#include "SpriteHelicopter.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

#include "GameUtils.h"
#include "engine/Actions.h"
#include "engine/Contract.h"
#include "engine/FrameCache.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"

using engine::Color4F;
using engine::DrawingNode;
using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr Color4F kBarBlack{0, 0, 0, 1};
constexpr Color4F kBarWhite{1, 1, 1, 1};
constexpr Color4F kLifeRed{1, 0, 0, 1};
constexpr Color4F kEnergyBlue{0, 0.61f, 1, 1};

constexpr int kShieldFrameCount = 6;
constexpr int kShieldSoundEvery = 120; // frames between two shield hums
constexpr int kMaxVolley = 12;         // reuse slots of a normal volley

void setNodesVisible(std::initializer_list<DrawingNode*> nodes, bool visible) {
    for (DrawingNode* n : nodes)
        if (n) n->setVisible(visible);
}

void placeNodes(std::initializer_list<DrawingNode*> nodes, Vec2 at) {
    for (DrawingNode* n : nodes)
        if (n) n->setPosition(at);
}

// Offsets of the missiles of a volley of n, in units of the spacing, slot by slot.
// Null for a count outside the table (a single missile is launched then).
const float* volleyOffsets(int n) {
    static constexpr float k1[] = {0};
    static constexpr float k2[] = {-0.5f, 0.5f};
    static constexpr float k3[] = {1, 0, -1};
    static constexpr float k4[] = {-1.5f, -0.5f, 0.5f, 1.5f};
    static constexpr float k5[] = {2, 1, 0, -1, -2};
    static constexpr float k6[] = {2.5f, 1.5f, 0.5f, -0.5f, -1.5f, -2.5f};
    static constexpr float k7[] = {3, 2, 1, 0, -1, -2, -3};
    static constexpr float k8[] = {3.5f, 2.5f, 1.5f, 0.5f, -0.5f, -1.5f, -2.5f, -3.5f};
    static constexpr float k9[] = {4, 3, 2, 1, 0, -1, -2, -3, -4};
    static constexpr float k10[] = {4.5f, 3.5f, 2.5f, 1.5f, 0.5f, -0.5f, -1.5f, -2.5f, -3.5f, -4.5f};
    static constexpr const float* table[] = {nullptr, k1, k2, k3, k4, k5, k6, k7, k8, k9, k10};
    return (n >= 1 && n <= 10) ? table[n] : nullptr;
}

} // namespace

// --- Creation ----------------------------------------------------------------

RefPtr<SpriteHelicopter> SpriteHelicopter::create(const char* file) {
    if (file == nullptr) return nullptr;
    RefPtr<SpriteHelicopter> heli(new SpriteHelicopter());
    if (!heli->initWithFile(file)) return nullptr;
    initInternal(heli.get());
    return heli;
}

RefPtr<SpriteHelicopter> SpriteHelicopter::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (frame == nullptr) return nullptr;
    RefPtr<SpriteHelicopter> heli(new SpriteHelicopter());
    if (!heli->initWithFrame(frame)) return nullptr;
    initInternal(heli.get());
    return heli;
}

void SpriteHelicopter::initInternal(SpriteHelicopter* heli) {
    heli->mCrashed = false;
    heli->mAimedMissleCount = 0;
    heli->mLifeBarBack = DrawingNode::create();
    heli->mLifeBarFrame = DrawingNode::create();
    heli->mLifeBarFill = DrawingNode::create();
    heli->mEnergyBarBack = DrawingNode::create();
    heli->mEnergyBarFrame = DrawingNode::create();
    heli->mEnergyBarFill = DrawingNode::create();
    heli->mShieldOn = false;
    heli->mMisslePower = 1;

    auto& frames = engine::frameCache();
    heli->mShield = engine::Sprite::createWithFrame(frames.frame("shield1.png"));
    heli->mShield->setVisible(false);

    heli->mShieldAnimFrames.clear();
    char name[32];
    for (int i = 1; i <= kShieldFrameCount; ++i) {
        std::snprintf(name, sizeof name, "shield%d.png", i);
        heli->mShieldAnimFrames.emplace_back(frames.frame(name));
    }
}

SpriteHelicopter::~SpriteHelicopter() = default;

// --- Shield ----------------------------------------------------------------------

void SpriteHelicopter::launchShield() {
    engine::audio().playEffect("skill3.mp3");
    // Deliberate: a shield relaunched while still on would otherwise stack a second
    // endless animation on the same sprite.
    mShield->stopAllActions();
    MyUtil::playAnimDoReverse(mShield.get(), mShieldAnimFrames, 0.15f, true);
    mShield->setVisible(true);
    mShieldTick = 0;
    mShieldOn = true;
}

void SpriteHelicopter::stopShield() {
    mShield->stopAllActions();
    mShield->setVisible(false);
}

// --- Per-frame steps -----------------------------------------------------------

void SpriteHelicopter::updateHeliOnly() {
    if (mMoveType == 1) {
        setPositionX(getPositionX() + mSpeedX);
    } else if (mMoveType == 3) {
        setPosition(getPositionX() + mSpeedX, getPositionY() + mSpeedY);
    }

    const float x = getPositionX();
    const float s = getScale();
    const float top = getPositionY() + getContentSize().height * s / 2;
    const Vec2 lifeBarAt(x, top + (mMoveType == 3 ? 22 : 10) * s);
    if (mLifeBarPlace == LifeBarPlace::Placed) {
        placeNodes({mLifeBarBack.get(), mLifeBarFrame.get(), mLifeBarFill.get()}, lifeBarAt);
    } else {
#if defined(ROTORFALL_VALIDATE_BARS)
        for (const DrawingNode* n : {mLifeBarBack.get(), mLifeBarFrame.get(), mLifeBarFill.get()})
            if (n && n->isVisible())
                engine::contractBroken("a life bar shows that its helicopter hid and no longer moves",
                                       __FILE__, __LINE__);
#endif
        mLifeBarAt = lifeBarAt;
        mLifeBarPlace = LifeBarPlace::HiddenMoved;
    }
    if (mMoveType == 3)
        placeNodes({mEnergyBarBack.get(), mEnergyBarFrame.get(), mEnergyBarFill.get()},
                   Vec2(x, top + 10 * s));

    updateBossEnergyBar();

    if (!mShieldOn) return;
    mShield->setPosition(getPosition());
    if (mShieldTick >= mShieldTime) {
        stopShield();
        mShieldOn = false;
        return;
    }
    mShieldTick += 1;
    const double t = mShieldTick;
    const double total = mShieldTime;
    if (t > 0.8 * total) {
        mShield->setOpacity(130);
    } else if (t > 0.65 * total) {
        mShield->setOpacity(150);
    } else if (t > 0.5 * total) {
        mShield->setOpacity(200);
    }
    if (mShieldTick % kShieldSoundEvery == 0) engine::audio().playEffect("skill3.mp3");
}

void SpriteHelicopter::updateHeliAndMissle() {
    updateHeliAndMissle([](uint32_t, const MissleHot&) {});
}

float SpriteHelicopter::stepWidth() const { return GameUtils::getVisibleWidth(); }

// --- The missiles' hot state --------------------------------------------------------

void SpriteHelicopter::markHotMisslesMade() {
    const engine::SceneManager& frames = engine::sceneManager();
    mHotFrame = frames.frameCount();
    mHotInUpdates = frames.inUpdatePass();
}

void SpriteHelicopter::copyHotMissles() {
    mHot.resize(mMissleList.size());
    for (size_t i = 0; i < mMissleList.size(); ++i) mHot[i].copy(*mMissleList[i]);
    markHotMisslesMade();
}

bool SpriteHelicopter::hotMisslesCurrent() const {
    const engine::SceneManager& frames = engine::sceneManager();
    return mHotInUpdates && frames.inUpdatePass() && mHotFrame == frames.frameCount() &&
           mHot.size() == mMissleList.size();
}

const std::vector<MissleHot>& SpriteHelicopter::hotMissles() {
    if (!hotMisslesCurrent()) copyHotMissles();
    return mHot;
}

std::string SpriteHelicopter::hotMisslesFault() const {
    if (!hotMisslesCurrent()) return {};
    // Bit for bit, so that a position that is not a number agrees with itself.
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (size_t i = 0; i < mMissleList.size(); ++i) {
        MissleHot node;
        node.copy(*mMissleList[i]);
        const MissleHot& hot = mHot[i];
        const char* field = nullptr;
        if (node.visible != hot.visible) field = "visible";
        else if (!node.visible) continue;
        else if (!same(node.x, hot.x) || !same(node.y, hot.y)) field = "position";
        else if (!same(node.width, hot.width) || !same(node.height, hot.height)) field = "size";
        else if (node.boomed != hot.boomed) field = "boomed";
        else if (node.penetrate != hot.penetrate) field = "penetrate";
        else if (node.canAim != hot.canAim) field = "canAim";
        if (field != nullptr)
            return "missile " + std::to_string(i) + " of the pool: its hot state's " + field +
                   " differs from the node";
    }
    return {};
}

// --- Bars ------------------------------------------------------------------------

float SpriteHelicopter::barWidth() const { return getContentSize().width * getScale() / 2; }

float SpriteHelicopter::barHeight() const { return 8 + 6 * getScale(); }

void SpriteHelicopter::drawBarFrame(DrawingNode* back, DrawingNode* frame) const {
    const float w = barWidth();
    const float h = barHeight();
    back->clear();
    back->drawSolidRect(Vec2(-w / 2, h / 2), Vec2(w / 2, -h / 2), kBarBlack);
    frame->clear();
    frame->drawSolidRect(Vec2(-w / 2 + 2, h / 2 - 2), Vec2(w / 2 - 2, -h / 2 + 2), kBarWhite);
}

void SpriteHelicopter::updateLifeBar() {
    if (!mLifeBarBack) return;
    // Deliberate: mMaxLife <= 0 would divide by zero; such a helicopter has no bar to show.
    if (mLife <= 0 || mLife == mMaxLife || mMaxLife <= 0) {
        hideLifeBar();
        return;
    }
    showLifeBar();
    drawBarFrame(mLifeBarBack.get(), mLifeBarFrame.get());

    const float w = barWidth();
    const float h = barHeight();
    const int32_t v = std::max(mLife, 0);
    const float fraction = static_cast<float>(v) / static_cast<float>(mMaxLife);
    const float left =
        static_cast<float>((-w / 2 + 4) + (1.0 - static_cast<double>(fraction)) * (w - 8));
    const float right = w / 2 - 4;
    mLifeBarFill->clear();
    if (left != right)
        mLifeBarFill->drawSolidRect(Vec2(left, h / 2 - 4), Vec2(right, -h / 2 + 4), kLifeRed);
}

void SpriteHelicopter::showLifeBar() {
    if (mLifeBarPlace == LifeBarPlace::HiddenMoved)
        placeNodes({mLifeBarBack.get(), mLifeBarFrame.get(), mLifeBarFill.get()}, mLifeBarAt);
    mLifeBarPlace = LifeBarPlace::Placed;
    setNodesVisible({mLifeBarBack.get(), mLifeBarFrame.get(), mLifeBarFill.get()}, true);
}

void SpriteHelicopter::hideLifeBar() {
    setNodesVisible({mLifeBarBack.get(), mLifeBarFrame.get(), mLifeBarFill.get()}, false);
    if (mLifeBarPlace == LifeBarPlace::Placed) mLifeBarPlace = LifeBarPlace::HiddenUnmoved;
}

void SpriteHelicopter::updateBossEnergyBar() {
    if (mMoveType != 3 || !mEnergyBarBack) return;
    if (!isVisible() || mCrashed) {
        setNodesVisible({mEnergyBarBack.get(), mEnergyBarFrame.get(), mEnergyBarFill.get()},
                        false);
        return;
    }
    drawBarFrame(mEnergyBarBack.get(), mEnergyBarFrame.get());

    const float w = barWidth();
    const float h = barHeight();
    const double e = std::max(mEnergy, 0);
    // A boss without a cool-down is always ready: a full bar, not a division by zero.
    const double fraction = mBigFireCDTime > 0 ? e / mBigFireCDTime : 1.0;
    const float empty = static_cast<float>((-w / 2 + 4) + (1.0 - fraction) * (w - 8));
    const float right = w / 2 - 4;
    mEnergyBarFill->clear();
    if (empty != right) {
        const float left = -w / 2 + 4;
        mEnergyBarFill->drawSolidRect(Vec2(left, h / 2 - 4), Vec2(left + (right - empty), -h / 2 + 4),
                                      kEnergyBlue);
    }
    setNodesVisible({mEnergyBarBack.get(), mEnergyBarFrame.get(), mEnergyBarFill.get()}, true);
}

// --- Damage and crash -------------------------------------------------------------

void SpriteHelicopter::onMissleHit(int damage, const MyUtil::FrameList& crashFrames,
                                   const CrashCall& afterCrash, bool playHitSound) {
    // Deliberate, saturating: a helicopter rammed for many frames must not wrap around to
    // a huge positive life.
    const int64_t life = static_cast<int64_t>(mLife) - damage;
    mLife = static_cast<int32_t>(std::clamp<int64_t>(life, INT32_MIN, INT32_MAX));
    if (mLife <= 0) {
        crash(crashFrames, afterCrash);
    } else if (playHitSound) {
        // One past the length a string keeps inline: made once, not per hit.
        static const std::string kHitSound = "missle_crash.mp3";
        engine::audio().playEffect(kHitSound);
    }
    updateLifeBar();
}

void SpriteHelicopter::crash(const MyUtil::FrameList& crashFrames, const CrashCall& afterCrash) {
    engine::audio().playEffect("crash.mp3");
    stopAllActions();
    auto hide = engine::CallBack::create([this] { crashCallBack(); });
    RefPtr<engine::CallBack> after;
    if (afterCrash) after = engine::CallBack::create(afterCrash);
    MyUtil::playAnim(this, crashFrames, 0.05f, false, hide.get(), after.get());
    mCrashed = true;
}

void SpriteHelicopter::crashCallBack() {
    setVisible(false);
    hideLifeBar();
    if (mMoveType == 3)
        setNodesVisible({mEnergyBarBack.get(), mEnergyBarFrame.get(), mEnergyBarFill.get()},
                        false);
}

// --- Missiles ------------------------------------------------------------------------

bool SpriteHelicopter::isMissleAvailable(SpriteMissle* m) const {
    return m != nullptr && isMissleAvailable(*m, GameUtils::getVisibleWidth());
}

int SpriteHelicopter::fillReuseSlotsFromNodes(SpriteMissle** slots, int count, float visibleWidth) const {
    int filled = 0;
    for (const RefPtr<SpriteMissle>& m : mMissleList) {
        if (filled >= count) break;
        if (isMissleAvailable(*m, visibleWidth)) slots[filled++] = m.get();
    }
    return filled;
}

bool SpriteHelicopter::hotStandsBetweenFrames() const {
    // The frame count moves on after the frame's actions: one past the
    // frame whose updates made it, outside any updates.
    const engine::SceneManager& frames = engine::sceneManager();
    return mHotInUpdates && !frames.inUpdatePass() && frames.frameCount() == mHotFrame + 1 &&
           mHot.size() == mMissleList.size();
}

int SpriteHelicopter::fillReuseSlots(SpriteMissle** slots, int count) const {
    const float visibleWidth = GameUtils::getVisibleWidth();
    if (count <= 0) return 0;
    if (!hotStandsBetweenFrames()) return fillReuseSlotsFromNodes(slots, count, visibleWidth);
    // Between a frame's updates and the next, a missile changes only by its
    // actions (its flight's frames, its explosion, which ends hidden, and a
    // steering curve) and by a launch, which copies it into the hot state:
    // - one the updates left hidden is hidden still, and one they left
    //   exploding is exploding or hidden: free, as they were;
    // - one left shown, not exploding, unsteerable, its centre on the
    //   screen, has not moved: taken still, whatever frame it shows now.
    // Only the others' nodes are read.
    const bool takeExploding = mMissleList.size() > kPoolTakesOverExplosions;
    int filled = 0;
    for (size_t i = 0; i < mHot.size() && filled < count; ++i) {
        const MissleHot& h = mHot[i];
        if (!h.visible || (h.boomed && takeExploding)) {
            slots[filled++] = mMissleList[i].get();
        } else if (h.boomed || h.canAim || !(h.x >= 0 && h.x <= visibleWidth)) {
            SpriteMissle& m = *mMissleList[i];
            if (isMissleAvailable(m, visibleWidth)) slots[filled++] = &m;
        }
    }
#if defined(ROTORFALL_VALIDATE_MISSLES)
    SpriteMissle* walked[256];
    const int checked = std::min(count, static_cast<int>(std::size(walked)));
    const int found = fillReuseSlotsFromNodes(walked, checked, visibleWidth);
    if (found != std::min(filled, checked) || !std::equal(walked, walked + found, slots))
        engine::contractBroken("the free missiles read from the hot state differ from the nodes'", __FILE__,
                               __LINE__);
#endif
    return filled;
}

float SpriteHelicopter::volleyCentreY() const {
    return static_cast<float>(static_cast<double>(getPositionY()) -
                              static_cast<double>(getContentSize().height) * getScale() / 4.0);
}

SpriteMissle* SpriteHelicopter::addMissle(SpriteMissle* reuse, const MyUtil::FrameList& frames,
                                          float x, float y, int damage, bool canAim,
                                          bool penetrate) {
    // Deliberate: with no frame to show, launching would leave an invisible, unanimated shot.
    if (frames.empty()) return nullptr;
    engine::SpriteFrame* shown = frames[engine::randomBits() % frames.size()].get();

    ++mMissleStamp;
    SpriteMissle* m = reuse;
    if (m != nullptr) {
        // The flight's loop shows its first frame at once, so `shown` is
        // only the frame a new missile is made with; the draw is kept.
        m->setPosition(x, y);
        m->stopAllActions();
        MyUtil::playAnim(m, frames, 0.04f, true);
    } else {
        RefPtr<SpriteMissle> made = SpriteMissle::createWithSpriteFrame(shown);
        m = made.get();
        m->setPosition(x, y);
        m->mPoolIndex = static_cast<uint32_t>(mMissleList.size());
        mMissleList.push_back(made);
        if (engine::Node* parent = getParent()) parent->addChild(m, 1);
        MyUtil::playAnim(m, frames, 0.04f, true);
    }

    m->mDamage = damage;
    m->mInitDamage = damage;
    m->mPenetrate = penetrate;
    m->mCanAim = canAim;
    m->mAimed = false;
    m->setLocalOrder(1);
    m->setRotation(0);
    m->mBoomed = false;
    m->setVisible(true);
    m->setScale(getScale());

    const float s = getScale();
    const bool forward = mMoveType == 0; // the player fires right, everyone else left
    m->mSpeedX = forward ? 6 * s : -6 * s;
    if (penetrate) {
        m->setLocalOrder(3);
        m->mSpeedX = forward ? 10 * s : -10 * s;
    }
    const size_t i = m->mPoolIndex;
    if (mHot.size() + 1 == mMissleList.size() && i + 1 == mMissleList.size()) mHot.emplace_back();
    if (i < mHot.size() && mMissleList[i].get() == m) {
        mHot[i].copy(*m);
    } else {
        // Not one of this pool's (a caller's own): made afresh when next read.
        mHotInUpdates = false;
    }
    return m;
}

void SpriteHelicopter::fire(const MyUtil::FrameList& playerFrames,
                            const MyUtil::FrameList& bossFrames) {
    engine::audio().playEffect("fire.mp3");

    static const MyUtil::FrameList kNoFrames;
    const MyUtil::FrameList& frames =
        mMoveType == 0 ? playerFrames : (mMoveType == 3 ? bossFrames : kNoFrames);
    if (frames.empty()) return; // regular enemies never fire; nothing could be shown

    const float x = getPositionX();
    const float y0 = volleyCentreY();
    const float s = getScale();
    auto pickHeight = [&frames] {
        return static_cast<double>(frames[engine::randomBits() % frames.size()]->rect().size.height);
    };
    float d = static_cast<float>(pickHeight() * s * 1.5);
    if (mMissleNumber > 7) d = static_cast<float>(pickHeight() * s * 1.3);

    if (mMisslePayload < mMissleNumber) return;
    mMisslePayload -= mMissleNumber;

    SpriteMissle* slots[kMaxVolley] = {};
    fillReuseSlots(slots, std::clamp(mMissleNumber, 0, kMaxVolley));

    const bool canAim = mMoveType == 3;
    const int n = mMissleNumber;
    const float* offsets = volleyOffsets(n);
    if (offsets == nullptr || n == 1) {
        addMissle(slots[0], frames, x, y0, mMisslePower, false, false);
        return;
    }
    for (int i = 0; i < n; ++i) {
        // A half-spacing offset is a fractional constant: worked in double, the
        // y stored as a float. Whole offsets are plain float products.
        const float k = offsets[i];
        const float y = k == static_cast<float>(static_cast<int>(k))
                            ? y0 + k * d
                            : static_cast<float>(y0 + static_cast<double>(k) * d);
        addMissle(slots[i], frames, x, y, mMisslePower, canAim, false);
    }
}

// --- Special attacks ---------------------------------------------------------------
// All three launch piercing missiles through addMissle with the attack's own
// power and never touch the missile payload.

namespace {

// The frames of the attack being launched: one list kept between attacks and
// emptied after each, so a special attack mid-battle does not reach the heap.
MyUtil::FrameList& attackFrames() {
    static MyUtil::FrameList frames;
    return frames;
}

// The named frames of the cache, in order; null entries are left out.
template <class Names>
const MyUtil::FrameList& cachedFrames(const Names& names) {
    MyUtil::FrameList& frames = attackFrames();
    frames.clear();
    for (const char* name : names)
        if (name != nullptr)
            frames.emplace_back(engine::frameCache().frame(name));
    return frames;
}
const MyUtil::FrameList& cachedFrames(std::initializer_list<const char*> names) {
    return cachedFrames<std::initializer_list<const char*>>(names);
}
// Lets go of the frames the last attack looked up (its missiles hold their own).
void releaseCachedFrames() { attackFrames().clear(); }

// Spacing of an attack: the scaled height of a named frame times `factor`.
float spacingOf(const char* frameName, float scale, double factor) {
    const double height = engine::frameCache().frame(frameName)->rect().size.height;
    return static_cast<float>(height * scale * factor);
}

struct BossLook {
    const char* frames[4]; // unused entries stay null
    const char* spacingFrame;
};

// The boss's seven looks of special attack 1, by boss number mod 7.
const BossLook& bossLook(int bossNumber) {
    static const BossLook looks[7] = {
        {{"bbf101.png", "bbf102.png", "bbf103.png", "bbf104.png"}, "bbf101.png"},
        {{"bbbf11.png", "bbbf12.png", "bbbf13.png", "bbbf14.png"}, "bbbf11.png"},
        {{"bbbf31.png", "bbbf32.png"}, "bbbf31.png"},
        {{"bbbf21.png", "bbbf22.png", "bbbf23.png"}, "bbbf21.png"},
        {{"bbbf71.png", "bbbf72.png", "bbbf73.png"}, "bbbf71.png"},
        {{"bbf51.png", "bbf52.png", "bbf53.png", "bbf54.png"}, "bbf51.png"},
        {{"bbf111.png", "bbf112.png", "bbf113.png", "bbf114.png"}, "bbf111.png"},
    };
    int k = bossNumber % 7;
    if (k < 0) k += 7; // deliberate: a negative boss number still picks one of the seven
    return looks[k];
}

} // namespace

void SpriteHelicopter::bigFire() {
    engine::audio().playEffect("skill1.mp3");
    const float x = getPositionX();
    const float y0 = volleyCentreY();
    const float s = getScale();

    if (mMoveType == 0) {
        const MyUtil::FrameList& frames = cachedFrames({"bf31.png", "bf32.png", "bf33.png"});
        const float d = spacingOf("bf33.png", s, 1.2);
        SpriteMissle* slots[7] = {};
        fillReuseSlots(slots, 7);
        for (int i = 0; i < 7; ++i)
            addMissle(slots[i], frames, x, y0 + static_cast<float>(3 - i) * d, mBigFirePower,
                      false, true);
        releaseCachedFrames();
        return;
    }

    // Boss missiles fly left: the middle one leads, the outer two trail by d/2.
    const BossLook& look = bossLook(mBossNumber);
    const MyUtil::FrameList& frames = cachedFrames(look.frames);
    const float d = spacingOf(look.spacingFrame, s, 1.1);
    SpriteMissle* slots[3] = {};
    fillReuseSlots(slots, 3);
    addMissle(slots[0], frames, x + d / 2, y0 + d, mBigFirePower, false, true);
    addMissle(slots[1], frames, x, y0, mBigFirePower, false, true);
    addMissle(slots[2], frames, x + d / 2, y0 - d, mBigFirePower, false, true);
    releaseCachedFrames();
}

void SpriteHelicopter::bigFire2() {
    engine::audio().playEffect("skill2.mp3");
    // Only the player has this attack; anyone else gets no frames and so
    // launches nothing.
    const MyUtil::FrameList& frames = cachedFrames(
        mMoveType == 0 ? std::initializer_list<const char*>{"bf21.png", "bf22.png", "bf23.png", "bf24.png"}
                       : std::initializer_list<const char*>{});
    SpriteMissle* slot[1] = {};
    fillReuseSlots(slot, 1);
    addMissle(slot[0], frames, getPositionX(), volleyCentreY(), mBigFire2Power, false, true);
    releaseCachedFrames();
}

void SpriteHelicopter::bigFire3() {
    engine::audio().playEffect("skill2.mp3");
    const MyUtil::FrameList& frames = cachedFrames(
        mMoveType == 0 ? std::initializer_list<const char*>{"bbf91.png", "bbf92.png", "bbf93.png", "bbf94.png"}
                       : std::initializer_list<const char*>{});
    const float x = getPositionX();
    const float y0 = volleyCentreY();
    const float d = spacingOf("bbf91.png", getScale(), 1.3);
    // The player's missiles fly right: the middle one leads.
    SpriteMissle* slots[3] = {};
    fillReuseSlots(slots, 3);
    addMissle(slots[0], frames, x - d / 2, y0 + d, mBigFire3Power, false, true);
    addMissle(slots[1], frames, x, y0, mBigFire3Power, false, true);
    addMissle(slots[2], frames, x - d / 2, y0 - d, mBigFire3Power, false, true);
    releaseCachedFrames();
}

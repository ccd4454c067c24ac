// Nodes, scenes, layers and colour layers: geometry, the child list and the
// running state that decides whether actions and updates step.
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/Actions.h"
#include "engine/Canvas.h"
#include "engine/Contract.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"

namespace engine {

namespace {
int gLiveNodes = 0;
uint32_t gArrivals = 0;

// Children whose place is pending, parked while a list is merged (one list
// for all: sorting never calls out, so it cannot be re-entered).
std::vector<RefPtr<Node>>& parkedChildren() {
    static std::vector<RefPtr<Node>> parked;
    return parked;
}
} // namespace

int Node::liveNodeCount() { return gLiveNodes; }

Node::Node() { ++gLiveNodes; }

Node::~Node() {
    --gLiveNodes;
    if (mScheduler) {
        if (mActionEntries > 0 || mLooping) mScheduler->removeActions(this);
        if (mFrameLoop >= 0) mScheduler->releaseLoopPlace(this);
        if (mUpdateScheduled) mScheduler->unscheduleUpdate(this);
    }
    for (auto& c : mChildren) c->mParent = nullptr;
}

RefPtr<Node> Node::create() {
    RefPtr<Node> n(new Node());
    return n->init() ? n : nullptr;
}

Affine Node::localToParent() const {
    // Clockwise on screen means negative in the usual counter-clockwise sense.
    float cs = 1, sn = 0;
    if (mRotation == 0) {
        // What cos and sin give for -0 and +0, sign of the zero included.
        sn = std::signbit(mRotation) ? 0.0f : -0.0f;
    } else {
        const double rad = -static_cast<double>(mRotation) * std::numbers::pi / 180.0;
        cs = static_cast<float>(std::cos(rad));
        sn = static_cast<float>(std::sin(rad));
    }
    Affine t;
    t.a = cs * mScaleX;
    t.b = sn * mScaleX;
    t.c = -sn * mScaleY;
    t.d = cs * mScaleY;
    const float ax = mAnchor.x * mContentSize.width, ay = mAnchor.y * mContentSize.height;
    t.tx = mPosition.x - (t.a * ax + t.c * ay);
    t.ty = mPosition.y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::localToWorld() const {
    Affine t = localToParent();
    for (const Node* p = mParent; p; p = p->mParent) t = t.then(p->localToParent());
    return t;
}

Vec2 Node::worldPosition() const {
    if (!mParent) return mPosition;
    return mParent->localToWorld().apply(mPosition);
}

Vec2 Node::toLocal(Vec2 world) const {
    const Affine t = localToWorld();
    const float det = t.a * t.d - t.b * t.c;
    if (det == 0.0f) return {0, 0}; // a zero scale collapses the node: nothing is inside it
    const float x = world.x - t.tx, y = world.y - t.ty;
    return {(t.d * x - t.c * y) / det, (-t.b * x + t.a * y) / det};
}

bool Node::isVisibleOnScreen() const {
    for (const Node* n = this; n; n = n->mParent)
        if (!n->mVisible) return false;
    return true;
}

void Node::addChild(Node* child) { addChild(child, child ? child->mLocalOrder : 0); }

void Node::addChild(Node* child, int order) { addChild(child, order, child ? child->mTag : -1); }

void Node::addChild(Node* child, int order, int tag) {
    if (!child || child == this) return;
    if (child->mParent) {
        std::fprintf(stderr, "node: addChild of a node that already has a parent (ignored)\n");
        return;
    }
    child->mLocalOrder = order;
    child->mTag = tag;
    child->mArrival = ++gArrivals;
    child->mParent = this;
    child->mPlacePending = true;
    mChildrenUnsorted = true;
    mChildren.push_back(RefPtr<Node>(child));
    if (mRunning) child->onEnter();
}

void Node::removeChild(Node* child) {
    if (!child || child->mParent != this) return;
    auto it = std::find_if(mChildren.begin(), mChildren.end(),
                           [child](const RefPtr<Node>& n) { return n.get() == child; });
    if (it == mChildren.end()) return;
    RefPtr<Node> hold = *it; // released last, after the list no longer names it
    mChildren.erase(it);
    child->mPlacePending = false;
    if (child->mRunning) child->onExit();
    child->cleanupRecursive(false);
    child->mParent = nullptr;
}

void Node::removeAllChildren() {
    // Detach the whole list first so call-outs cannot see a half-cleared list.
    std::vector<RefPtr<Node>> old;
    old.swap(mChildren);
    mChildrenUnsorted = false;
    for (auto& c : old) {
        c->mPlacePending = false;
        if (c->mRunning) c->onExit();
        c->cleanupRecursive(false);
        c->mParent = nullptr;
    }
    old.clear();
    if (mChildren.empty()) mChildren.swap(old); // keep the capacity
}

void Node::removeFromParent() {
    if (mParent) mParent->removeChild(this);
}

Node* Node::getChildByTag(int tag) const {
    sortChildren();
    for (auto& c : mChildren)
        if (c->mTag == tag) return c.get();
    return nullptr;
}

void Node::setLocalOrder(int order) {
    mLocalOrder = order;
    if (!mParent) return;
    // A new arrival: after every sibling of the same order, as if added now.
    mArrival = ++gArrivals;
    mPlacePending = true;
    mParent->mChildrenUnsorted = true;
}

void Node::sortChildren() const {
    if (!mChildrenUnsorted) return;
    mChildrenUnsorted = false;
    // The children not pending are still in (order, arrival) order; the
    // pending ones are taken out, sorted among themselves and merged back.
    auto& parked = parkedChildren();
    ENGINE_ASSERT(parked.empty(), "children sorted while another list is being merged");
    parked.clear();
    size_t kept = 0;
    for (size_t i = 0; i < mChildren.size(); ++i) {
        if (mChildren[i]->mPlacePending) {
            mChildren[i]->mPlacePending = false;
            parked.push_back(std::move(mChildren[i]));
        } else {
            if (kept != i) mChildren[kept] = std::move(mChildren[i]);
            ++kept;
        }
    }
    const auto before = [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        return a->mLocalOrder != b->mLocalOrder ? a->mLocalOrder < b->mLocalOrder
                                                : a->mArrival < b->mArrival;
    };
    std::sort(parked.begin(), parked.end(), before);
    // Merge from the back into the list grown to its full length again.
    size_t out = mChildren.size();
    size_t a = kept, b = parked.size();
    while (b > 0) {
        if (a > 0 && before(parked[b - 1], mChildren[a - 1])) {
            mChildren[--out] = std::move(mChildren[--a]);
        } else {
            mChildren[--out] = std::move(parked[--b]);
        }
    }
    parked.clear();
}

void Node::onEnter() {
    mRunning = true;
    if (mScheduler && (mActionEntries > 0 || mLooping)) mScheduler->targetRunning(this, true);
    sortChildren();
    for (size_t i = 0; i < mChildren.size(); ++i) {
        Node* c = mChildren[i].get();
        if (!c->mRunning) c->onEnter();
    }
}

void Node::onExit() {
    mRunning = false;
    if (mScheduler && (mActionEntries > 0 || mLooping)) mScheduler->targetRunning(this, false);
    sortChildren();
    for (size_t i = 0; i < mChildren.size(); ++i) {
        Node* c = mChildren[i].get();
        if (c->mRunning) c->onExit();
    }
}

void Node::setRunningRecursive(bool running) {
    if (running && !mRunning) onEnter();
    else if (!running && mRunning) onExit();
}

void Node::cleanupRecursive(bool dropTouch) {
    stopAllActions();
    unscheduleUpdate();
    if (dropTouch) clearTouchListener();
    sortChildren();
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->cleanupRecursive(dropTouch);
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    RefPtr<Action> run(action);
    // One action object runs in one place; a second run gets its own copy.
    if (action->scheduled) run = action->clone();
    sceneManager().addAction(this, run.get());
    return run.get();
}

void Node::stopRunningActions() { mScheduler->removeActions(this); }

void Node::stopAction(Action* action) {
    if (mScheduler && mActionEntries > 0 && action && action->target() == this)
        mScheduler->removeAction(action);
}

bool Node::restartAction(Action* action) {
    return mScheduler && mActionEntries > 0 && action && action->target() == this &&
           mScheduler->restartAction(action);
}

void Node::startMove(float seconds, Vec2 to) { sceneManager().addMove(this, seconds, to); }

bool Node::restartMove(Vec2 to) { return mScheduler && mMoveEntry >= 0 && mScheduler->restartMove(this, to); }

int Node::runningActionCount() const { return mActionEntries + (mLooping ? 1 : 0); }

void Node::scheduleUpdate() {
    if (!mUpdateScheduled) sceneManager().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    if (mUpdateScheduled && mScheduler) mScheduler->unscheduleUpdate(this);
    mUpdateScheduled = false;
}

void Node::setTouchListener(const TouchListener& listener) {
    if (mTouch) *mTouch = listener;
    else mTouch = std::make_unique<TouchListener>(listener);
    mHasTouch = true;
}

void Node::clearTouchListener() {
    mHasTouch = false;
    // Kept, emptied: a listener may clear itself while it is being called.
    if (mTouch) *mTouch = TouchListener{};
}

void Node::visit(Canvas& canvas, const Affine& parentWorld, float parentOpacity) {
    if (!mVisible) return;
    const Affine world = localToParent().then(parentWorld);
    const float opacity = parentOpacity * (static_cast<float>(mOpacity) / 255.0f);
    draw(canvas, world, opacity);
    sortChildren();
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->visit(canvas, world, opacity);
}

// --- Scene, Layer, ColorLayer ----------------------------------------------

Scene::Scene() {
    mAnchor = {0, 0};
    // Made now, laid out now: everything built for it from here on reads
    // the size it takes.
    if (Platform::installed()) mVisibleSize = mContentSize = sceneManager().visibleSizeForNewScene();
}

RefPtr<Scene> Scene::create() {
    RefPtr<Scene> s(new Scene());
    return s->init() ? s : nullptr;
}

Layer::Layer() { mAnchor = {0, 0}; }

bool Layer::init() {
    if (!Node::init()) return false;
    if (Platform::installed()) mContentSize = sceneManager().visibleSize();
    return true;
}

RefPtr<Layer> Layer::create() {
    RefPtr<Layer> l(new Layer());
    return l->init() ? l : nullptr;
}

RefPtr<ColorLayer> ColorLayer::create(Color4B color) {
    RefPtr<ColorLayer> l(new ColorLayer(color));
    return l->init() ? l : nullptr;
}

void ColorLayer::draw(Canvas& canvas, const Affine& world, float opacity) {
    const Vec2 corners[4] = {world.apply({0, 0}), world.apply({mContentSize.width, 0}),
                             world.apply({mContentSize.width, mContentSize.height}),
                             world.apply({0, mContentSize.height})};
    Color4B c = mFill;
    c.a = static_cast<uint8_t>(std::lround(static_cast<float>(mFill.a) * opacity));
    canvas.fillQuad(corners, c);
}

} // namespace engine

// The scene graph: nodes, scenes, layers and colour layers.
//
// A node's position names the point of its parent's space where the node's
// anchor sits. Sprites, labels and menu items are anchored at their centre;
// scenes, layers, menus, colour layers and drawing nodes at their bottom-left
// corner (their position is the origin of their children's space). A child's
// space is its parent's content box with the origin at the bottom-left corner.
//
// Rotation is in degrees, clockwise on screen. Opacity is 0..255 and multiplies
// down the tree. Children are kept sorted by drawing order; equal orders keep
// insertion order. Children draw after (over) their parent.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Touch.h"
#include "engine/Types.h"

namespace engine {

class Action;
class Canvas;
class Scene;
class SceneManager;

class Node : public RefCounted {
public:
    static RefPtr<Node> create();
    ~Node() override;

    // Set-up hook of every node kind; subclasses call the base first.
    [[nodiscard]] virtual bool init() { return true; }

    // --- Geometry -------------------------------------------------------
    void setPosition(Vec2 p) { mPosition = p; }
    void setPosition(float x, float y) { mPosition = {x, y}; }
    Vec2 getPosition() const { return mPosition; }
    float getPositionX() const { return mPosition.x; }
    float getPositionY() const { return mPosition.y; }
    void setPositionX(float x) { mPosition.x = x; }
    void setPositionY(float y) { mPosition.y = y; }

    void setScale(float s) { mScaleX = mScaleY = s; }
    void setScaleX(float s) { mScaleX = s; }
    void setScaleY(float s) { mScaleY = s; }
    // The uniform scale; meaningful when x and y scale agree (returns x).
    float getScale() const { return mScaleX; }
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }

    void setRotation(float degrees) { mRotation = degrees; }
    float getRotation() const { return mRotation; }

    void setContentSize(Size s) { mContentSize = s; }
    Size getContentSize() const { return mContentSize; }

    // (0,0) bottom-left .. (1,1) top-right of the content box.
    void setAnchor(Vec2 a) { mAnchor = a; }
    Vec2 getAnchor() const { return mAnchor; }

    // Parent space <- local space, and screen <- local space.
    Affine localToParent() const;
    Affine localToWorld() const;
    Vec2 toWorld(Vec2 local) const { return localToWorld().apply(local); }
    Vec2 worldPosition() const; // the anchor point on screen
    Vec2 toLocal(Vec2 world) const;

    // --- Look -------------------------------------------------------------
    void setVisible(bool v) { mVisible = v; }
    bool isVisible() const { return mVisible; }
    // Visible itself and every ancestor visible.
    bool isVisibleOnScreen() const;

    virtual void setOpacity(uint8_t o) { mOpacity = o; }
    uint8_t getOpacity() const { return mOpacity; }
    void setColor(Color3B c) { mColor = c; }
    Color3B getColor() const { return mColor; }

    // --- Tree -------------------------------------------------------------
    // The parent keeps the child: a handle may be given, a temporary too.
    void addChild(Node* child);
    void addChild(Node* child, int order);
    void addChild(Node* child, int order, int tag);
    template <class T>
    void addChild(const RefPtr<T>& child) { addChild(child.get()); }
    template <class T>
    void addChild(const RefPtr<T>& child, int order) { addChild(child.get(), order); }
    template <class T>
    void addChild(const RefPtr<T>& child, int order, int tag) { addChild(child.get(), order, tag); }
    // Removing stops the child's actions and updates (and its subtree's).
    void removeChild(Node* child);
    void removeAllChildren();
    void removeFromParent();
    Node* getParent() const { return mParent; }
    const std::vector<RefPtr<Node>>& getChildren() const {
        sortChildren();
        return mChildren;
    }
    Node* getChildByTag(int tag) const;

    void setLocalOrder(int order); // re-sorts within the parent
    int getLocalOrder() const { return mLocalOrder; }
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }
    void setName(std::string n) { mName = std::move(n); }
    const std::string& getName() const { return mName; }

    // In the running scene (actions and updates run only then).
    bool isRunning() const { return mRunning; }
    virtual void onEnter();
    virtual void onExit();

    // --- Actions ----------------------------------------------------------
    // Actions and updates step once per frame, in whole frames of the fixed
    // frame interval, while the node is running.
    // The node keeps the action while it runs (a handle may be given).
    Action* runAction(Action* action);
    template <class T>
    Action* runAction(const RefPtr<T>& action) { return runAction(action.get()); }
    // Costs a test and nothing more on a node with nothing running.
    void stopAllActions() {
        if (mScheduler && (mActionEntries > 0 || mLooping)) stopRunningActions();
    }
    void stopAction(Action* action);
    // Starts `action`, one of this node's running actions, over from its
    // beginning as if it had just been run, keeping its place among the
    // running actions. False, and nothing done, when it does not run on this
    // node or the actions are being stepped right now.
    bool restartAction(Action* action);
    // Moves the node to `to` in `seconds` exactly as a MoveTo run now would,
    // step by step, with no action object: the move is kept as data among
    // the running actions, counts as one and stops with them.
    void startMove(float seconds, Vec2 to);
    // Starts the node's latest move over towards `to` from where the node
    // stands, keeping its place among the running actions (as restartAction
    // on that MoveTo with a new destination). False, and nothing done, when
    // that move has ended or was stopped, or the actions are being stepped
    // right now.
    bool restartMove(Vec2 to);
    int runningActionCount() const;

    // --- Per-frame update -------------------------------------------------
    // After scheduleUpdate() the node's update() runs once every frame, in the
    // order nodes were scheduled, before actions step.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

    // --- Touch ------------------------------------------------------------
    // A node may carry one touch listener (replaces an earlier one).
    void setTouchListener(const TouchListener& listener);
    void clearTouchListener();
    const TouchListener* getTouchListener() const { return mHasTouch ? mTouch.get() : nullptr; }

    // --- Drawing ----------------------------------------------------------
    // Draws this node's own content; the tree walk is in visit().
    virtual void draw(Canvas& canvas, const Affine& world, float opacity) {
        (void)canvas; (void)world; (void)opacity;
    }
    void visit(Canvas& canvas, const Affine& parentWorld, float parentOpacity);

    // Nodes alive right now (a debug counter for leak tests).
    static int liveNodeCount();

    // Kind as the tree dump names it: "node", "scene", "layer", "sprite", ...
    virtual const char* kindName() const { return "node"; }
    // The file or frame name it shows now, or null.
    virtual const char* shownImage() const { return nullptr; }
    virtual const char* shownText() const { return nullptr; }

protected:
    Node();

    friend class Scene;
    friend class SceneManager;
    friend class FrameValidator; // reads the tree after a frame (ROTORFALL_VALIDATE)
    void setRunningRecursive(bool running);
    // A frame loop of its scene manager plays on it (Sprite::loopFrames).
    bool loopsFrames() const { return mLooping; }
    // Puts children added or reordered since the last call in their place.
    // Adding and reordering only mark the child, so a frame that reorders
    // many children pays for one merge, not one search per child.
    void sortChildren() const;
    // Stops actions and updates of this node and its subtree; with
    // `dropTouch` also forgets their touch listeners (a scene being replaced).
    void cleanupRecursive(bool dropTouch);

    // The fields come in three groups, each on a cache line of its own in a
    // node made on a line's start (as the battle's storage of helicopters,
    // missiles and pickups makes them): what only the tree's walks and the
    // drawing read; what a launch, a hit or a reorder changes (the parent's
    // list, the scene manager's places); and, as the node's last bytes, what
    // a battle frame's passes read of every node in it (the step and hit
    // tests read the box and visibility, the frame loops write the size,
    // beside a sprite's frame), so that the kind's own first fields follow
    // on the next line.
    int mTag = -1;
    std::string mName;
    // Apart from the node: few nodes have one, and a battle walks thousands
    // of nodes a frame, which are the smaller for it.
    std::unique_ptr<TouchListener> mTouch;
    Vec2 mAnchor{0.5f, 0.5f};

    mutable std::vector<RefPtr<Node>> mChildren; // sorted by (order, arrival) once sortChildren() ran
    Node* mParent = nullptr;
    int mLocalOrder = 0;
    uint32_t mArrival = 0; // tie-break for equal orders

private:
    void stopRunningActions();
    // The scene manager's bookkeeping of this node (it alone writes them).
    int32_t mFirstActionEntry = -1;     // its chain of entries there (valid while mActionEntries > 0)
    int32_t mLastActionEntry = -1;
    int32_t mFrameLoop = -1;            // its place in the table of frame loops there, kept while it lives
    int32_t mMoveEntry = -1;            // the entry of its latest move there, while that runs

protected:
    uint8_t mOpacity = 255;
    Color3B mColor;
    bool mHasTouch = false;
    mutable bool mChildrenUnsorted = false;
    bool mPlacePending = false; // added or reordered, not yet in its place in the parent's list

private:
    bool mUpdateScheduled = false;
    // --- read of every node by a battle frame's passes ---
    SceneManager* mScheduler = nullptr; // where this node's actions/update are registered
    int mActionEntries = 0;             // live action entries of this node there

protected:
    float mRotation = 0;
    float mScaleX = 1, mScaleY = 1;
    Size mContentSize;
    bool mVisible = true;
    bool mRunning = false;

private:
    bool mLooping = false; // its frame loop there runs (Sprite::loopFrames)

protected:
    Vec2 mPosition;
};

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    const char* kindName() const override { return "scene"; }
    // The visible size the scene was made for (the scene manager's
    // requested one at that moment); it keeps it for its whole life.
    Size visibleSize() const { return mVisibleSize; }
protected:
    Scene();
private:
    Size mVisibleSize;
};

// A full-screen container; game screens derive from it.
class Layer : public Node {
public:
    static RefPtr<Layer> create();
    [[nodiscard]] bool init() override;
    const char* kindName() const override { return "layer"; }
protected:
    Layer();
};

// A layer filled with one colour over the whole visible area.
class ColorLayer : public Layer {
public:
    static RefPtr<ColorLayer> create(Color4B color);
    void draw(Canvas& canvas, const Affine& world, float opacity) override;
    const char* kindName() const override { return "color-layer"; }
    Color4B fill() const { return mFill; }
protected:
    explicit ColorLayer(Color4B c) : mFill(c) {}
    Color4B mFill;
};

} // namespace engine

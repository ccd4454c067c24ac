// Textures, sprite frames and sprites.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"

namespace engine {

// One picture file. Width and height come from the file itself; the pixels are
// decoded only by a backend that draws. `backendHandle` belongs to the drawing
// backend (null until it has uploaded the picture).
class Texture : public RefCounted {
public:
    const std::string& path() const { return mPath; }  // as named by the game
    const std::string& filePath() const { return mFilePath; } // on disk
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    void* backendHandle = nullptr;
    void (*releaseHandle)(void*) = nullptr;
    ~Texture() override;

    // Pixels as RGBA8, top row first; supplied for generated textures such as
    // rasterized labels (empty for textures loaded from files).
    const std::vector<uint8_t>& pixels() const { return mPixels; }
    uint32_t generation() const { return mGeneration; } // bumps when pixels change
    // A checkerboard standing in for a picture that could not be had.
    bool isPlaceholder() const { return mPlaceholder; }
    // The file's bytes as the cache read them to check it, when the cache
    // keeps them (TextureCache::keepFileBytes): handed to the first backend
    // that decodes the picture, so a host's file is read once. Empty after.
    std::string takeFileBytes() { return std::exchange(mFileBytes, std::string()); }

private:
    friend class TextureCache;
    friend class TextLabel;
    friend class BitmapFontLabel;
    std::string mPath, mFilePath, mFileBytes;
    int mWidth = 0, mHeight = 0;
    std::vector<uint8_t> mPixels;
    uint32_t mGeneration = 0;
    bool mPlaceholder = false;
};

// A rectangle of a texture, in the texture's pixels (origin top-left).
class SpriteFrame : public RefCounted {
public:
    static RefPtr<SpriteFrame> create(Texture* texture, Rect rect, std::string name = {});
    static RefPtr<SpriteFrame> create(const RefPtr<Texture>& texture, Rect rect, std::string name = {}) {
        return create(texture.get(), rect, std::move(name));
    }
    Texture* texture() const { return mTexture.get(); }
    Rect rect() const { return mRect; }
    const std::string& name() const { return mName; }
private:
    RefPtr<Texture> mTexture;
    Rect mRect;
    std::string mName;
};

class FrameAnimation;

class Sprite : public Node {
public:
    ~Sprite() override;
    // From an image file (loaded once per file and shared) or a frame. A
    // file or frame name that cannot be had gives a sprite showing the
    // placeholder (see TextureCache::texture); only a null frame gives null.
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> createWithFrame(SpriteFrame* frame);
    static RefPtr<Sprite> createWithFrame(const RefPtr<SpriteFrame>& frame) { return createWithFrame(frame.get()); }
    static RefPtr<Sprite> createWithFrameName(const std::string& frameName);

    // Set-up of a sprite made by a subclass's own factory.
    [[nodiscard]] bool initWithFile(const std::string& file);
    [[nodiscard]] bool initWithFrame(SpriteFrame* frame);

    // Shows another frame; the content size becomes the frame's size.
    void setFrame(SpriteFrame* frame) {
        if (frame == mFrame) return;
        if (loopsFrames()) frameSetWhileLooping();
        mOwnFrame = frame;
        mFrame = frame;
        if (frame) mContentSize = frame->rect().size;
    }
    void setFrame(const RefPtr<SpriteFrame>& frame) { setFrame(frame.get()); }
    SpriteFrame* getFrame() const { return mFrame; }

    // Plays `frames` over and over, `delay` seconds a frame: the same frames
    // on the same steps as a repeated frame animation, but kept as a frame
    // index the scene manager advances from its clock, with no action
    // object. It counts as one running action and stops with the others. A
    // sprite keeps one such loop; a second one started while the first runs
    // runs as a repeated action beside it. The animation is kept, and shared
    // with sprites looping alike (SceneManager::sharedAnimation), so looping
    // the same frames at the same delay again makes nothing new.
    void loopFrames(const std::vector<RefPtr<SpriteFrame>>& frames, float delay);

    // Plays `animation` once and then calls `played` with this sprite: the
    // same frames on the same steps as PlayFrames, and the call in the same
    // step and at the same place among the other actions' steps and calls
    // as a Sequence of that PlayFrames and a CallBack run now. Kept as data
    // by the scene manager, with no action object. It counts as one running
    // action while it plays (its call included) and stops with the others;
    // stopped, it makes no call. The scene manager keeps the animation.
    void playFramesOnce(FrameAnimation* animation, void (*played)(Sprite&));

    void setFlippedX(bool f) { mFlipX = f; }
    bool isFlippedX() const { return mFlipX; }

    void draw(Canvas& canvas, const Affine& world, float opacity) override;
    const char* kindName() const override { return "sprite"; }
    const char* shownImage() const override;

private:
    friend class SceneManager;
    friend class FrameValidator;
    // A frame of its loop's animation (never null), which that keeps alive;
    // otherwise as setFrame.
    void showLoopFrame(SpriteFrame* frame) {
        if (frame == mFrame) return;
        putLoopFrame(frame);
    }
    // The same, where the loop knows it shows another frame now: the sprite
    // is written, not read.
    void putLoopFrame(SpriteFrame* frame) {
        mFrame = frame;
        mContentSize = frame->rect().size;
    }
    // Its loop then compares before its next change (SceneManager::loopFrameSet).
    void frameSetWhileLooping();

protected:
    Sprite();
    RefPtr<SpriteFrame> mOwnFrame;
    RefPtr<FrameAnimation> mLoopAnimation;
    // What it shows. Kept alive by mOwnFrame, or, while it shows a frame its
    // loop chose, by mLoopAnimation: the loop swaps frames without counting
    // references on frames shared by a battle's thousands of loops. Last of
    // the sprite's own fields, so that in the kinds a battle steps by the
    // thousand (helicopters, missiles, pickups) the loop's write of it goes
    // to the cache line their own step has just read.
    SpriteFrame* mFrame = nullptr;
    bool mFlipX = false;
};

} // namespace engine

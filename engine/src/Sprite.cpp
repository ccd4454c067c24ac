// Textures, frames and sprites.
#include "engine/Sprite.h"

#include <cmath>

#include "engine/Actions.h"
#include "engine/Assets.h"
#include "engine/Canvas.h"
#include "engine/FrameCache.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"

namespace engine {

// A texture without a release function or a backend handle has nothing to give back and is
// destroyed without a call.
Texture::~Texture() {
    if (releaseHandle && backendHandle) releaseHandle(backendHandle);
}

// Gives null for a null texture, so callers must check the result. An empty name is replaced by
// the texture's path.
RefPtr<SpriteFrame> SpriteFrame::create(Texture* texture, Rect rect, std::string name) {
    if (!texture) return nullptr;
    RefPtr<SpriteFrame> f(new SpriteFrame());
    f->mTexture = texture;
    f->mRect = rect;
    f->mName = name.empty() ? texture->path() : std::move(name);
    return f;
}

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

// If the scene manager does not take the loop, an endless action plays the same animation instead,
// and mLoopAnimation keeps what it held before the call.
void Sprite::loopFrames(const std::vector<RefPtr<SpriteFrame>>& frames, float delay) {
    RefPtr<FrameAnimation> animation = sceneManager().sharedAnimation(frames, delay, mLoopAnimation.get());
    if (!sceneManager().addFrameLoop(this, animation.get())) {
        runAction(RepeatForever::create(PlayFrames::create(animation.get()).get()).get());
        return;
    }
    // A frame the last loop showed is kept by the sprite itself once that
    // loop's animation may go (a loop of no frames shows none of its own).
    if (mFrame != mOwnFrame.get()) mOwnFrame = mFrame;
    // This drops the sprite's reference to the previous animation, so it has to stay after the
    // step that keeps the shown frame.
    mLoopAnimation = std::move(animation);
}

void Sprite::frameSetWhileLooping() { SceneManager::loopFrameSet(this); }

void Sprite::playFramesOnce(FrameAnimation* animation, void (*played)(Sprite&)) {
    if (animation) sceneManager().addFramePlay(this, animation, played);
}

// The RefPtr holds the new sprite before it is initialised, so a failed init frees it on return
// and the caller gets null.
RefPtr<Sprite> Sprite::create(const std::string& file) {
    RefPtr<Sprite> s(new Sprite());
    return s->initWithFile(file) ? s : nullptr;
}

RefPtr<Sprite> Sprite::createWithFrame(SpriteFrame* frame) {
    RefPtr<Sprite> s(new Sprite());
    return s->initWithFrame(frame) ? s : nullptr;
}

RefPtr<Sprite> Sprite::createWithFrameName(const std::string& frameName) {
    return createWithFrame(frameCache().frame(frameName));
}

bool Sprite::initWithFile(const std::string& file) {
    if (!Node::init()) return false;
    Texture* texture = textureCache().texture(file);
    setFrame(SpriteFrame::create(texture, Rect(0, 0, static_cast<float>(texture->width()),
                                               static_cast<float>(texture->height())),
                                 file).get());
    return true;
}

// A null frame fails here, which is how createWithFrame() comes to return null for one.
bool Sprite::initWithFrame(SpriteFrame* frame) {
    if (!Node::init() || !frame) return false;
    setFrame(frame);
    return true;
}

const char* Sprite::shownImage() const { return mFrame ? mFrame->name().c_str() : nullptr; }

// The content size sets the drawn quad and the frame's rect sets the part of the texture, so the
// two may differ in size and the image is stretched. Corners run from (0,0) through (w,0) and
// (w,h) to (0,h). Opacity must lie in 0 to 1 to fit the alpha byte: 0.5 gives 127.5, which rounds
// to 128.
void Sprite::draw(Canvas& canvas, const Affine& world, float opacity) {
    if (!mFrame) return;
    const float w = mContentSize.width, h = mContentSize.height;
    const Vec2 corners[4] = {world.apply({0, 0}), world.apply({w, 0}), world.apply({w, h}),
                             world.apply({0, h})};
    if (canvas.whollyOutside(corners)) return;
    const Color4B tint{mColor.r, mColor.g, mColor.b,
                       static_cast<uint8_t>(std::lround(255.0f * opacity))};
    canvas.drawImage(mFrame->texture(), mFrame->rect(), corners, tint, mFlipX);
}

} // namespace engine

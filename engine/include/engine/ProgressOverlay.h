// A radial progress overlay: a picture shown as a pie slice of `percentage`
// of a full turn, swept from twelve o'clock clockwise (counter-clockwise when
// reversed). Anchored at its centre like a sprite.
#pragma once
#include "engine/Sprite.h"

namespace engine {

class ProgressOverlay : public Node {
public:
    static RefPtr<ProgressOverlay> create(Sprite* picture);
    template <class T>
    static RefPtr<ProgressOverlay> create(const RefPtr<T>& picture) { return create(picture.get()); }
    static RefPtr<ProgressOverlay> create(const std::string& file);
    void setPercentage(float p);  // clamped to 0..100
    float getPercentage() const { return mPercentage; }
    void setReverse(bool r) { mReverse = r; }
    bool isReverse() const { return mReverse; }
    Sprite* picture() const { return mPicture.get(); }

    void draw(Canvas& canvas, const Affine& world, float opacity) override;
    const char* kindName() const override { return "progress"; }
    const char* shownImage() const override;

protected:
    ProgressOverlay();
    RefPtr<Sprite> mPicture;
    float mPercentage = 0;
    bool mReverse = false;
};

} // namespace engine

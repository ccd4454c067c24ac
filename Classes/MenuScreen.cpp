/*
 * Builds the shared parts of the menu screens and hangs them on the layer the caller passes in,
 * except the buttons, which are handed back for the caller to place in a menu. The scale computed
 * from the background picture is passed on to the buttons and the balance, so they grow with it.
 * Nothing is kept between calls: positions come from the current visible size and from unscaled
 * content sizes multiplied by the scale.
 */
#include "MenuScreen.h"

#include "MyUtil.h"
#include "engine/DrawingNode.h"
#include "engine/Platform.h"

float MenuScreen::addBackground(engine::Node* layer) {
    auto bg = engine::Sprite::create("bg1.png");
    const float H = engine::sceneManager().visibleSize().height;
    const engine::Size size = bg->getContentSize();
    const float s = H / size.height;
    bg->setScale(s);
    // Only the height is fitted: a 1600 by 800 picture on a 400 high screen gets s = 0.5 and
    // covers x from 0 to 800, however wide the screen is.
    bg->setPosition(size.width * s / 2, H / 2);
    layer->addChild(bg.get(), 0);
    return s;
}

void MenuScreen::addDimming(engine::Node* layer) {
    const engine::Size visible = engine::sceneManager().visibleSize();
    auto dim = engine::DrawingNode::create();
    dim->drawSolidRect({0, 0}, {visible.width, visible.height}, {0, 0, 0, 0.8235294f});
    layer->addChild(dim.get(), 0);
}

MenuScreen::Measures MenuScreen::addDimmedBackground(engine::Node* layer) {
    const float s = addBackground(layer);
    // Both share order 0, so the veil has to be added after the background to lie over it.
    addDimming(layer);
    const engine::Size visible = engine::sceneManager().visibleSize();
    return {visible.width, visible.height, visible.height / 40, s};
}

engine::RefPtr<engine::MenuItem> MenuScreen::localizedButton(const std::string& base, float s,
                                                             engine::MenuCallback callback) {
    // Deliberate: each name is logged as it is made, the pressed one first, so the log
    // reads the same whatever order a compiler evaluates arguments in.
    const std::string selected = MyUtil::getLocalizedImage(base + "_sel");
    const std::string normal = MyUtil::getLocalizedImage(base);
    auto item = engine::MenuItem::createWithImages(normal, selected, std::move(callback));
    item->setScale(s);
    return item;
}

engine::RefPtr<engine::MenuItem> MenuScreen::backButton(float s, engine::MenuCallback callback) {
    auto back = localizedButton("btn_back", s, std::move(callback));
    const float H = engine::sceneManager().visibleSize().height;
    const engine::Size size = back->getContentSize();
    back->setPosition(size.width * s / 2, H - size.height * s / 2);
    return back;
}

MenuScreen::Frame MenuScreen::addFrame(engine::Node* layer, float arrowWidth, float backHeight) {
    auto frame = engine::Sprite::create("frame.png");
    const engine::Size visible = engine::sceneManager().visibleSize();
    const float W = visible.width, H = visible.height;
    const float m = H / 40;
    // With W = 800, H = 400, arrowWidth = 50 and backHeight = 60, m is 10, the panel is 680 by 320
    // and its centre (400, 170), so it spans y from 10 to 330.
    const float width = W - 2 * (arrowWidth + m);
    const float height = H - backHeight - 2 * m;
    const engine::Size size = frame->getContentSize();
    frame->setScaleX(width / size.width);
    frame->setScaleY(height / size.height);
    frame->setPosition(width / 2 + arrowWidth + m, (H - backHeight) / 2);
    layer->addChild(frame.get(), 1);
    return {frame.get(), frame->getPositionX(), frame->getPositionY(), width, height};
}

MenuScreen::Balance MenuScreen::addBalance(engine::Node* layer, float s, int32_t gold) {
    auto icon = engine::Sprite::create("ic_gold.png");
    const engine::Size visible = engine::sceneManager().visibleSize();
    const engine::Size size = icon->getContentSize();
    icon->setScale(s);
    icon->setPosition(visible.width - size.width * s,
                      static_cast<float>(visible.height - 1.1 * size.height * s));
    layer->addChild(icon.get(), 5);
    auto label = engine::TextLabel::create(std::to_string(gold), "fonts/Marker Felt.ttf", 24);
    // Deliberate: the result screen shows it on the bare sky, white on white clouds: a
    // hard shadow (which leaves its size, and so its place, as it is) keeps
    // it readable there.
    label->enableShadow({0, 0, 0, 255}, {2, -2});
    label->setScale(s);
    label->setPositionY(icon->getPositionY());
    layer->addChild(label.get(), 5);
    const Balance balance{icon.get(), label.get()};
    // Needs the icon's position and the label's text already set, since both enter the sum.
    placeBalance(balance, s);
    return balance;
}

// Pass the same s as to addBalance, because content sizes are unscaled. With the icon at x = 780
// and scaled widths of 20 and 50, the label centres at 745 and ends at 770, the icon's left edge.
void MenuScreen::placeBalance(const Balance& balance, float s) {
    balance.label->setPositionX(balance.icon->getPositionX() - balance.label->getContentSize().width * s / 2 -
                                balance.icon->getContentSize().width * s / 2);
}

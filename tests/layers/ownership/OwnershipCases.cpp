// Compiled once per case by CompileCheck.cmake: the OK_ cases must compile
// (so the check itself is sound), each BAD_ case must be refused by the
// compiler because it takes a raw pointer from a temporary handle.
#include "engine/Actions.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"

namespace {
void look(engine::Node* node) { (void)node; }
} // namespace

void ownershipCase(engine::Node& parent) {
    (void)parent;
#if defined(OK_HANDLES)
    // Held handles give raw pointers; calls that keep take temporaries.
    auto held = engine::Node::create();
    engine::Node* raw = held;
    look(raw);
    look(held.get());
    parent.addChild(engine::Node::create());
    parent.addChild(engine::Sprite::create("a.png"), 3);
    parent.addChild(held, 1, 7);
    parent.runAction(engine::Delay::create(1.0f));
    parent.runAction(engine::Sequence::create({engine::Delay::create(1.0f), engine::CallBack::create([] {})}));
    parent.runAction(engine::RepeatForever::create(engine::Delay::create(1.0f)));
    engine::sceneManager().replaceScene(engine::Scene::create());
    if (engine::Node::create()) look(nullptr);
#elif defined(BAD_NODE_FROM_TEMPORARY)
    engine::Node* node = engine::Node::create();
    look(node);
#elif defined(BAD_SCENE_FROM_TEMPORARY)
    engine::Scene* scene = engine::Scene::create();
    (void)scene;
#elif defined(BAD_ACTION_FROM_TEMPORARY)
    engine::Action* action = engine::Delay::create(1.0f);
    parent.runAction(action);
#elif defined(BAD_ASSIGNED_FROM_TEMPORARY)
    engine::Sprite* sprite = nullptr;
    sprite = engine::Sprite::create("a.png");
    look(sprite);
#elif defined(BAD_PASSED_TO_A_CALL_THAT_DOES_NOT_KEEP)
    look(engine::Sprite::create("a.png"));
#else
#error "no case chosen"
#endif
}

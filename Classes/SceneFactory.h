// The two factories every screen offers, written once.
//
//   engine::RefPtr<EntryScene> EntryScene::create() { return SceneFactory::create(new EntryScene()); }
//   engine::RefPtr<engine::Scene> EntryScene::createScene() { return SceneFactory::createScene<EntryScene>(); }
//
// The screen allocates itself (its constructor stays protected) and hands the
// object over; the set-up decides whether anything comes back.
#pragma once
#include "engine/Node.h"

namespace SceneFactory {

// Takes ownership of `fresh` and runs its set-up: the layer, or null when the
// set-up fails (the object is then released).
template <class T>
engine::RefPtr<T> create(T* fresh) {
    engine::RefPtr<T> layer(fresh);
    if (!layer->init()) return nullptr;
    return layer;
}

// A plain scene holding a new T as its only child; a T that fails its set-up
// leaves the scene empty.
template <class T>
engine::RefPtr<engine::Scene> createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = T::create()) scene->addChild(layer.get());
    return scene;
}

// The same, with the layer under `tag` at drawing order 0.
template <class T>
engine::RefPtr<engine::Scene> createScene(int tag) {
    auto scene = engine::Scene::create();
    if (auto layer = T::create()) scene->addChild(layer.get(), 0, tag);
    return scene;
}

} // namespace SceneFactory

// Scene-side engine tests: a Platform over a temporary asset folder, small
// pictures written on demand, and a canvas that keeps what it was given.
#pragma once
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/TreeDump.h"

namespace coretest {

// A solid picture: a whole PNG file, of which the engine keeps only the size.
inline void writePicture(const std::string& path, int w, int h, engine::Color4B c = {200, 80, 40, 255}) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r; px[i + 1] = c.g; px[i + 2] = c.b; px[i + 3] = c.a;
    }
    ASSERT_NE(stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4), 0) << path;
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Everything a scene test needs: services installed over an asset folder of
// its own, a running scene, and a way to step frames.
class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        engine::PlatformOptions options;
        options.assetRoot = dir.path();
        options.visibleSize = {1136, 640};
        platform = std::make_unique<engine::Platform>(options);
    }

    engine::SceneManager& scenes() { return platform->scenes(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scenes().stepFrame();
    }
    engine::Scene* runScene() {
        auto s = engine::Scene::create();
        scenes().runWithScene(s.get());
        return s.get();
    }
    std::string asset(const std::string& name) const { return dir.file(name); }
    // A picture in the asset folder, named as the game would name it.
    std::string picture(const std::string& name, int w, int h) {
        writePicture(asset(name), w, h);
        return name;
    }

    platformtest::TempFolder dir;
    std::unique_ptr<engine::Platform> platform;
};

// A running scene and eight frames, "f0.png" to "f7.png", frame i being
// 10 + i wide and 10 high (so a sprite's size tells which frame it shows):
// the frame loops' tests.
class EightFramesTest : public SceneTest {
protected:
    void SetUp() override {
        scene = runScene();
        for (int i = 0; i < 8; ++i) {
            const std::string name = "f" + std::to_string(i) + ".png";
            frames.push_back(engine::SpriteFrame::create(
                engine::textureCache().texture(picture(name, 10 + i, 10)), engine::Rect(0, 0, 10.0f + i, 10), name));
        }
    }
    // A sprite showing f7, in the scene.
    engine::RefPtr<engine::Sprite> added() {
        auto s = engine::Sprite::createWithFrame(frames[7].get());
        scene->addChild(s.get());
        return s;
    }

    engine::Scene* scene = nullptr;
    std::vector<engine::RefPtr<engine::SpriteFrame>> frames;
};

// Keeps every triangle batch it is handed.
struct RecordingCanvas : engine::Canvas {
    struct Batch { engine::Texture* texture; std::vector<engine::Vertex> vertices; };
    std::vector<Batch> batches;
    void drawTriangles(engine::Texture* t, const engine::Vertex* v, int count) override {
        batches.push_back({t, std::vector<engine::Vertex>(v, v + count)});
    }
    // Area on screen covered by the batch's triangles.
    static float area(const Batch& b) {
        float sum = 0;
        for (size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
            const auto p = b.vertices[i].position, q = b.vertices[i + 1].position,
                       r = b.vertices[i + 2].position;
            sum += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
        }
        return sum;
    }
};

} // namespace coretest

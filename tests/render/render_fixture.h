/*
 * Supplies the base fixtures and scene builders that the render tests share. Both fixtures own an
 * engine by value, install text support and reseed the random generator with 7, so each test
 * begins from the same state. The GL one also opens a window and attaches it to the render
 * service, which the pixel readers then query. Its window is detached in TearDown, before the
 * members are destroyed.
 */
#pragma once
// Test helpers: a headless engine, or one with a hidden window and a real GL context
// (tests/support/test_window.h). GL tests skip with a visible message when no context can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/text/text.h"
#include "tests/support/test_window.h"

namespace rtest {

class Headless : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::InstallText();
        engine::Random::InitState(7);
    }
    engine::Engine engine;
};

class WithGl : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::InstallText();
        engine::Random::InitState(7);
        window = test::OpenTestWindow({width, height, msaa, gles});
        // Skipping returns from SetUp and the test body does not run, but TearDown still does,
        // hence its own check for a null window.
        if (!window) GTEST_SKIP() << test::SkipReason();
        ASSERT_TRUE(engine::RenderService::Get().AttachWindow(*window));
    }
    void TearDown() override {
        if (window) engine::RenderService::Get().DetachWindow();
    }
    // One frame, rendered.
    void Frame() { engine.Frame(0.01); }
    // RGBA of one screen pixel (bottom-left origin).
    glm::u8vec4 Pixel(int x, int y) {
        auto px = engine::RenderService::Get().ReadPixels(nullptr, {x, y, 1, 1});
        // A short read gives all zeros instead of indexing past the end.
        if (px.size() < 4) return {};
        return {px[0], px[1], px[2], px[3]};
    }
    std::vector<uint8_t> Screen() {
        glm::ivec2 s = engine::RenderService::Get().screenSize();
        return engine::RenderService::Get().ReadPixels(nullptr, {0, 0, s.x, s.y});
    }

    // SetUp reads these four when it opens the window, so a derived fixture has to change them
    // before then, for example in its constructor.
    int width = 64, height = 64, msaa = 0;
    bool gles = false;
    engine::Engine engine;
    // Declared after the engine, so it is destroyed before it.
    std::unique_ptr<engine::Window> window;
};

// Builders for small scenes.
inline engine::GameObject* MakeCamera(glm::vec3 pos, bool ortho = false, float size = 5) {
    auto* g = engine::GameObject::Create("Camera");
    g->SetTag("MainCamera");
    g->transform()->SetPosition(pos);
    auto* c = g->AddComponent<engine::Camera>();
    c->orthographic = ortho;
    c->orthographicSize = size;
    // Opaque blue background, which tells uncovered pixels apart from shapes of another colour.
    c->clearColor = {0, 0, 1, 1};
    return g;
}

inline engine::MaterialPtr MakeMaterial(const std::string& shader, engine::Color color) {
    auto m = std::make_shared<engine::Material>();
    m->shader = shader;
    m->SetColor(color);
    return m;
}

// Mesh and material pointers are taken by value and moved on, so the caller's own copies stay
// usable.
inline engine::GameObject* MakeShape(const std::string& name, engine::MeshPtr mesh,
                                     engine::MaterialPtr mat, glm::vec3 pos) {
    auto* g = engine::GameObject::Create(name);
    g->transform()->SetPosition(pos);
    g->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    g->AddComponent<engine::MeshRenderer>()->SetMaterial(std::move(mat));
    return g;
}

}  // namespace rtest

#pragma once
// Cameras. Left-handed: a camera looks along its transform's +Z with +Y up and +X to the right.
// Screen points are pixels with the origin at the bottom-left of the target (the screen or the
// target texture); the z of a screen or viewport point is the distance along the view axis,
// which ScreenToWorldPoint takes back. Headless, conversions use the logical screen size.
//
// Hooks run just before and just after the camera draws (headless too, where nothing is
// drawn); a pre-render hook may change targetTexture for that draw.
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/material.h"
#include "engine/render/ray.h"
#include "engine/render/texture.h"

namespace engine {

// Skybox: the sky of the camera's Skybox component (a gradient material), else its clear colour.
enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2, Skybox = 3 };

// Bit flags.
enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2 };

class Camera final : public Component {
  public:
    ENGINE_COMPONENT(Camera)

    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the visible height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color clearColor{0.19f, 0.23f, 0.30f, 1.0f};
    float depth = 0;  // lower depths draw first
    uint32_t cullingMask = LayerMask::kEverything;
    RenderTexturePtr targetTexture;  // null = the screen
    glm::vec4 rect{0, 0, 1, 1};      // normalised viewport (x, y, w, h) on the target
    int depthTextureMode = int(DepthTextureMode::None);

    // Size of the camera's viewport on its target, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    glm::ivec4 pixelRect() const;
    float aspect() const;

    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(glm::vec3 screen) const;
    Ray ScreenPointToRay(glm::vec2 screen) const { return ScreenPointToRay(glm::vec3(screen, 0)); }
    Ray ViewportPointToRay(glm::vec3 viewport) const;

    glm::mat4 worldToCameraMatrix() const;
    // Clip space as GL wants it (z from -1 at near to 1 at far).
    glm::mat4 projectionMatrix() const;

    // Hooks; the returned id removes them. Not carried into clones.
    int AddPreRenderHook(std::function<void(Camera&)> fn);
    int AddPostRenderHook(std::function<void(Camera&)> fn);
    void RemoveRenderHook(int id);
    void RunPreRender();
    void RunPostRender();

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null when
    // there is none.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;

    // Parameters made safe for maths (positive sizes, near < far); logged once per camera.
    struct Lens {
        float fov, size, nearPlane, farPlane, aspect;
        bool ortho;
    };
    Lens SafeLens() const;

  private:
    struct Hook {
        int id;
        bool post;
        std::function<void(Camera&)> fn;
    };
    glm::vec3 CameraToNdcPoint(glm::vec3 local, const Lens& lens) const;
    Fresh<std::vector<Hook>> hooks_;
    Fresh<int> nextHookId_;
    mutable Fresh<bool> warnedLens_;
};

}  // namespace engine

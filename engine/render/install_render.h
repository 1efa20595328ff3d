#pragma once
namespace engine {

// Registers the render components for JSON templates and the Material, Texture and Mesh
// loaders. Safe to call more than once.
//   MeshFilter          "mesh": "Meshes/x" or {"primitive": "Box", ...} or inline arrays
//   MeshRenderer        "materials": ["Material/a", ...], "material": "Material/a",
//                       "sortingOrder"
//   SkinnedMeshRenderer "mesh", "materials", "bones": [{"ref": "Path"}...], "rootBone"
//   Camera              "fieldOfView", "orthographic", "orthographicSize", "nearClipPlane",
//                       "farClipPlane", "clearFlags", "clearColor", "depth", "cullingMask"
//                       (a number or a list of layer names), "rect", "depthTextureMode"
//   Light               "color", "intensity"
//   EdgeDetectEffect    "edgeColor", "sensitivityDepth", "sensitivityNormals",
//                       "sampleDistance"
//   ParticleSystem      "duration", "loop", "playOnAwake", "startDelay", "startLifetime",
//                       "startSpeed", "startSize", "startRotation" (number or [min, max]),
//                       "startColor", "gravityModifier", "maxParticles", "simulationSpace"
//                       ("Local" | "World"), "useUnscaledTime", "rateOverTime", "bursts"
//                       [{"time", "count", "cycles", "interval"}], "shape" ("Point" |
//                       "Sphere" | "Hemisphere" | "Cone"), "radius", "angle",
//                       "colorOverLifetime" [{"time", "color"}], "sizeOverLifetime" [a, b],
//                       "materials", "material", "sortingOrder"
void InstallRender();

}  // namespace engine

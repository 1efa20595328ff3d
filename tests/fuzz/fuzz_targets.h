#pragma once
// The entry of each fuzz target: one input in, nothing out. libFuzzer calls them through
// libfuzzer_entry.cpp; the test suite replays the kept corpora through the same functions.
// Each returns 0; a fault shows as a crash or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

// A template and a scene file: the text is written as a resource, loaded as a template,
// instantiated, built as a scene and run for two frames.
int SceneTarget(const uint8_t* data, size_t size);
// A UI package file: added, every component built and run for two frames.
int UiPackageTarget(const uint8_t* data, size_t size);
// An input record: parsed and its events fed to the Input service over a few frames.
int InputReplayTarget(const uint8_t* data, size_t size);
// A command line: arguments separated by NUL bytes (or newlines) after the program name.
int OptionsTarget(const uint8_t* data, size_t size);
// A mesh or material file: loaded as each, then drawn (culled and sorted) by a camera.
int MeshMaterialTarget(const uint8_t* data, size_t size);
// An animation clip or controller: loaded as each and every state played on its bones.
int AnimTarget(const uint8_t* data, size_t size);
// A level layout in place of the first one, played by the stroke bot through the ball phase.
int LevelTarget(const uint8_t* data, size_t size);

struct Target {
    std::string_view name;  // also the folder of its corpus and regression cases
    int (*run)(const uint8_t*, size_t);
};
inline constexpr Target kTargets[] = {
    {"scene", SceneTarget},
    {"ui_package", UiPackageTarget},
    {"input_replay", InputReplayTarget},
    {"options", OptionsTarget},
    {"mesh_material", MeshMaterialTarget},
    {"anim", AnimTarget},
    {"level", LevelTarget},
};

}  // namespace fuzz

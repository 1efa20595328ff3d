/*
 * Describes the camera components to the engine's component registry, pairing each type and
 * property name with the member it writes. Plain members are bound by pointer, while values nested
 * in a lens, blend or impulse struct go through small setter lambdas. The strings are the keys
 * that component data must use, so renaming one breaks data that still has the old key.
 */
#include "vcam/install.h"

#include "engine/core/component_registry.h"
#include "vcam/camera_brain.h"
#include "vcam/free_look.h"
#include "vcam/impulse.h"
#include "vcam/virtual_camera.h"

namespace vcam {

void InstallVcam() {
    using engine::ComponentRegistry;
    auto& reg = ComponentRegistry::Get();
    // The lens values sit inside the nested LensSettings, which a pointer to a VirtualCamera
    // member cannot reach, hence the setters; data sees them as flat properties of the camera.
    reg.Register<VirtualCamera>("VirtualCamera")
        .Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Field("positionDamping", &VirtualCamera::positionDamping)
        .Field("rotationDamping", &VirtualCamera::rotationDamping)
        .Field("blendInTime", &VirtualCamera::blendInTime)
        .Setter<float>("fieldOfView",
                       [](VirtualCamera& c, const float& v) { c.lens.fieldOfView = v; })
        .Setter<float>("orthographicSize",
                       [](VirtualCamera& c, const float& v) { c.lens.orthographicSize = v; })
        .Setter<float>("nearClipPlane",
                       [](VirtualCamera& c, const float& v) { c.lens.nearClipPlane = v; })
        .Setter<float>("farClipPlane",
                       [](VirtualCamera& c, const float& v) { c.lens.farClipPlane = v; });
    reg.Register<CameraBrain>("CameraBrain")
        .Setter<float>("defaultBlendTime",
                       [](CameraBrain& b, const float& v) { b.defaultBlend.time = v; })
        .Setter<int>("defaultBlendStyle",
                     [](CameraBrain& b, const int& v) {
                         // The number is the enumerator's position, from 0 for Cut to 4 for
                         // Linear: 2 selects EaseIn, while -1 or 5 falls back to EaseInOut.
                         // Reordering BlendStyle changes what stored numbers mean, and a style
                         // added after Linear is rejected until this bound moves.
                         b.defaultBlend.style = v >= 0 && v <= int(BlendStyle::Linear)
                                                    ? BlendStyle(v)
                                                    : BlendStyle::EaseInOut;
                     })
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale)
        .Field("applyLens", &CameraBrain::applyLens);
    reg.Register<ImpulseSource>("ImpulseSource")
        .Field("defaultVelocity", &ImpulseSource::defaultVelocity)
        .Setter<uint32_t>(
            "channel", [](ImpulseSource& s, const uint32_t& v) { s.impulseDefinition.channel = v; })
        .Setter<float>(
            "amplitudeGain",
            [](ImpulseSource& s, const float& v) { s.impulseDefinition.amplitudeGain = v; })
        .Setter<float>(
            "frequencyGain",
            [](ImpulseSource& s, const float& v) { s.impulseDefinition.frequencyGain = v; })
        .Setter<float>("attackTime",
                       [](ImpulseSource& s, const float& v) { s.impulseDefinition.attackTime = v; })
        .Setter<float>("sustainTime", [](ImpulseSource& s,
                                         const float& v) { s.impulseDefinition.sustainTime = v; })
        .Setter<float>("decayTime",
                       [](ImpulseSource& s, const float& v) { s.impulseDefinition.decayTime = v; })
        .Setter<float>("impactRadius", [](ImpulseSource& s,
                                          const float& v) { s.impulseDefinition.impactRadius = v; })
        .Setter<float>("dissipationDistance", [](ImpulseSource& s, const float& v) {
            s.impulseDefinition.dissipationDistance = v;
        });
    // The two look axes are not exposed here, so a rig built from data starts with the class
    // defaults: 20 degrees per unit, X wrapping and Y limited to -80 to 80.
    reg.Register<FreeLook>("FreeLook")
        .Field("orbitTarget", &FreeLook::orbitTarget)
        .Field("radius", &FreeLook::radius);
    // The mask is matched bitwise against a source's channel: mask 6 hears channels 2 and 4 but
    // not 1.
    reg.Register<ImpulseListener>("ImpulseListener")
        .Field("channelMask", &ImpulseListener::channelMask)
        .Field("gain", &ImpulseListener::gain);
}

}  // namespace vcam

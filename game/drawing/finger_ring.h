#pragma once
// The ring that shows a finger on the screen: the autoplay bot's finger and the first levels'
// ghost finger look the same. A dark edge round a pale fill reads on the white walls and on the
// sky alike; it never takes a touch.
namespace uikit {
class GGraph;
}

namespace game {

// Diameter in UI units (the 1080-wide design), about a fingertip.
constexpr float kFingerRingDiameter = 96.0f;

// A new hidden ring on the current UI root, drawn at `sortingOrder`; null without a root.
uikit::GGraph* NewFingerRing(int sortingOrder);

}  // namespace game

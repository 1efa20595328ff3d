#pragma once
// GProgressBar: a value between min and max shown by its children: "bar" is stretched to the
// value's share of its full width ("bar_v": of its full height, growing upwards), and "title"
// shows the value as the title type says. Children of other names are the package's own
// decoration (a fill image, a number) and are left alone.
#include "engine/tween/tweens.h"
#include "uikit/gcomponent.h"

namespace uikit {

enum class ProgressTitleType { Percent, ValueAndMax, Value, Max, None };

class GProgressBar : public GComponent {
  public:
    ObjectType type() const override { return ObjectType::ProgressBar; }

    float min() const { return min_; }
    float max() const { return max_; }
    float value() const { return value_; }
    void SetMin(float v);
    void SetMax(float v);
    // Not clamped (a value past max shows a full bar); non-finite reads as min.
    void SetValue(float v);
    ProgressTitleType titleType() const { return titleType_; }
    void SetTitleType(ProgressTitleType t);

    // Tweens the value from where it stands over `duration` seconds with the default ease,
    // targeted at this bar (Tweens::Kill(bar) stops it). Replaces an earlier TweenValue.
    engine::Tween<float> TweenValue(float value, float duration);

    // Records the full sizes of "bar" / "bar_v" as they are at the first value set (the
    // builder does it once the children exist) and shows the value.
    void SetupFromChildren();

  protected:
    void HandleSizeChanged() override;

  private:
    void Update();
    void RecordBars();
    bool recorded_ = false;
    float min_ = 0, max_ = 100, value_ = 50;
    ProgressTitleType titleType_ = ProgressTitleType::Percent;
    Vec2 barFull_{0, 0}, barVFull_{0, 0};
    float barVBottom_ = 0;
    Vec2 builtSize_{0, 0};
    engine::TweenId valueTween_;
};

}  // namespace uikit

/*
 * Maps the value to a ratio between min and max, then sizes the bars and writes the title from it.
 * The setters, resizes and tween steps all end in Update, which works from full sizes recorded
 * once by RecordBars, never from the current, already shortened bars.
 */
#include "uikit/gprogressbar.h"

#include <algorithm>
#include <cmath>

#include "fmt/format.h"

namespace uikit {

void GProgressBar::SetMin(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    Update();
}

void GProgressBar::SetMax(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    Update();
}

void GProgressBar::SetValue(float v) {
    // Stored unclamped; only the ratio in Update is limited.
    value_ = std::isfinite(v) ? v : min_;
    Update();
}

void GProgressBar::SetTitleType(ProgressTitleType t) {
    titleType_ = t;
    Update();
}

engine::Tween<float> GProgressBar::TweenValue(float value, float duration) {
    // Two running tweens would both write the value, so the earlier one is stopped first.
    if (!valueTween_.IsNull()) engine::Tweens::Kill(valueTween_);
    engine::Handle<GProgressBar> h(this);
    auto tw = engine::Tweens::To(value_, value, duration).SetTarget(this).OnUpdate([h](float v) {
        if (GProgressBar* b = h.Get()) b->SetValue(v);
    });
    valueTween_ = tw.id();
    return tw;
}

void GProgressBar::SetupFromChildren() {
    RecordBars();
    Update();
}

void GProgressBar::RecordBars() {
    // Once: later values stretch the bars from these sizes.
    if (recorded_) return;
    recorded_ = true;
    if (GObject* bar = FindChild("bar")) barFull_ = bar->size();
    if (GObject* bar = FindChild("bar_v")) {
        barVFull_ = bar->size();
        // The bottom edge is kept because bar_v grows upwards from it.
        barVBottom_ = bar->y() + bar->height();
    }
    builtSize_ = size();
}

void GProgressBar::HandleSizeChanged() {
    if (!recorded_) return;  // still being built
    // Bars keep their margins when the progress bar is resized.
    if (builtSize_.x > 0 && builtSize_.y > 0) {
        // Only the change since the last recorded size is added: a 280 wide bar in a 300 wide
        // parent becomes 380 when the parent grows to 400, keeping the 20 of margin.
        Vec2 d = size() - builtSize_;
        barFull_.x = std::max(0.0f, barFull_.x + d.x);
        barVFull_.y = std::max(0.0f, barVFull_.y + d.y);
        barVBottom_ += d.y;
        builtSize_ = size();
    }
    Update();
}

void GProgressBar::Update() {
    // Values set before any child exists must not record, or the full sizes would be fixed at
    // zero.
    if (numChildren() > 0) RecordBars();
    float range = max_ - min_;
    // An empty range shows an empty bar instead of dividing by zero. A reversed range works too:
    // min 100, max 0 and value 25 give 0.75.
    float ratio = range != 0 ? std::clamp((value_ - min_) / range, 0.0f, 1.0f) : 0.0f;
    if (GObject* bar = FindChild("bar")) bar->SetWidth(std::round(barFull_.x * ratio));
    if (GObject* bar = FindChild("bar_v")) {
        float h = std::round(barVFull_.y * ratio);
        bar->SetHeight(h);
        // With a full height of 200, a bottom at 210 and a ratio of 0.5, the height is 100 and y
        // is 110.
        bar->SetY(barVBottom_ - h);
    }
    GObject* title = FindChild("title");
    if (!title) return;
    switch (titleType_) {
        case ProgressTitleType::Percent:
            // The percentage uses the clamped ratio, so 150 of 100 reads 100%, while ValueAndMax
            // shows 150/100.
            title->SetText(fmt::format("{}%", int(std::floor(ratio * 100 + 0.5f))));
            break;
        case ProgressTitleType::ValueAndMax:
            title->SetText(
                fmt::format("{}/{}", int(std::floor(value_ + 0.5f)), int(std::floor(max_ + 0.5f))));
            break;
        case ProgressTitleType::Value:
            title->SetText(fmt::format("{}", int(std::floor(value_ + 0.5f))));
            break;
        case ProgressTitleType::Max:
            title->SetText(fmt::format("{}", int(std::floor(max_ + 0.5f))));
            break;
        case ProgressTitleType::None:
            break;
    }
}

}  // namespace uikit

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/haptics/desktop_haptics.h"
#include "engine/haptics/haptics.h"

using namespace engine;

namespace {

TEST(Haptics, RequestsReachTheBackendInOrder) {
    Engine e;
    auto rec = std::make_unique<RecordingHaptics>();
    RecordingHaptics* seen = rec.get();
    Haptics::Get().SetBackend(std::move(rec));
    Haptics::Success();
    Haptics::Failure();
    Haptics::Light();
    EXPECT_EQ(seen->played, (std::vector<HapticKind>{HapticKind::Success, HapticKind::Failure,
                                                     HapticKind::Light}));
}

TEST(Haptics, DesktopBackendWithoutADeviceOnlyLogs) {
    Engine e;
    int before = Log::ProblemCount();
    Haptics::Get().SetBackend(nullptr);
    EXPECT_NE(dynamic_cast<DesktopHaptics*>(&Haptics::Get().backend()), nullptr);
    Haptics::Success();
    Haptics::Failure();
    EXPECT_EQ(Log::ProblemCount(), before);
}

TEST(Haptics, WithoutAnEngineNothingHappens) {
    Haptics::Light();
}

}  // namespace

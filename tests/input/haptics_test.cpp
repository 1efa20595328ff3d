/*
 * Checks that the static haptic requests go in call order to the backend set on the Haptics
 * service, and that they do nothing once no engine exists. Each test builds an Engine before
 * calling Haptics::Get(), then installs a backend and looks at what arrived.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/core.h"
#include "engine/haptics/desktop_haptics.h"
#include "engine/haptics/haptics.h"

using namespace engine;

namespace {

TEST(Haptics, RequestsReachTheBackendInOrder) {
    Engine e;
    auto rec = std::make_unique<RecordingHaptics>();
    // Taken before the move, which leaves rec null; the service owns the object from then on.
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
    // A null backend selects the desktop one, as the cast below confirms.
    Haptics::Get().SetBackend(nullptr);
    EXPECT_NE(dynamic_cast<DesktopHaptics*>(&Haptics::Get().backend()), nullptr);
    Haptics::Success();
    Haptics::Failure();
    EXPECT_EQ(Log::ProblemCount(), before);
}

// Counts into a tally that outlives the engine owning the backend.
class TallyHaptics : public HapticsBackend {
  public:
    explicit TallyHaptics(std::shared_ptr<int> tally) : tally_(std::move(tally)) {}
    void Play(HapticKind) override { ++*tally_; }

  private:
    std::shared_ptr<int> tally_;
};

// After the engine is gone a request reaches no backend, starts no engine and logs nothing.
TEST(Haptics, WithoutAnEngineNothingHappens) {
    auto tally = std::make_shared<int>(0);
    {
        Engine e;
        Haptics::Get().SetBackend(std::make_unique<TallyHaptics>(tally));
        Haptics::Light();
    }
    ASSERT_EQ(Engine::Current(), nullptr);
    const int problems = Log::ProblemCount();
    Haptics::Success();
    Haptics::Failure();
    Haptics::Light();
    // Only the request made inside the block counts, so the tally is 1 and not 4.
    EXPECT_EQ(*tally, 1);
    EXPECT_EQ(Engine::Current(), nullptr);
    EXPECT_EQ(Log::ProblemCount(), problems);
}

}  // namespace

// The phone vibrator backend against a real JVM: linesword.Vibration reaches a stand-in
// context's vibrator (tests/native/java/linesword/test/FakeContext.java) by reflection.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/vibrator_haptics.h"
#include "native_env.h"

namespace {

using engine::HapticKind;
using engine::Haptics;
using engine::VibratorHaptics;

class Vibrator : public test::JvmTest {
  protected:
    void SetUp() override {
        JvmTest::SetUp();
        if (IsSkipped()) return;
        fake = engine::AndroidJavaClass("linesword.test.FakeContext");
        ASSERT_TRUE(fake.valid());
    }
    void TearDown() override {
        if (fake) fake.CallStatic("uninstall");
    }
    VibratorHaptics* Install() {
        auto backend = std::make_unique<VibratorHaptics>();
        VibratorHaptics* raw = backend.get();
        Haptics::Get().SetBackend(std::move(backend));
        return raw;
    }
    engine::Engine engine_;
    engine::AndroidJavaClass fake;
};

TEST_F(Vibrator, EachRequestIsOneVibrationOfItsLength) {
    ASSERT_TRUE(fake.CallStatic("install"));
    VibratorHaptics* v = Install();
    Haptics::Success();
    Haptics::Failure();
    Haptics::Light();
    EXPECT_EQ(v->played(), 3);
    EXPECT_EQ(RecorderLog(), "note:vibrate,60\nnote:vibrate,250\nnote:vibrate,20");
}

struct SilentCase {
    const char* name;
    const char* install;  // FakeContext's static method, or null for no context at all
};
void PrintTo(const SilentCase& c, std::ostream* os) {
    *os << c.name;
}

class VibratorSilent : public Vibrator, public ::testing::WithParamInterface<SilentCase> {};

// No vibrator to use: the game's requests go nowhere, with one information line in all.
TEST_P(VibratorSilent, LogsOnceAndCarriesOn) {
    if (GetParam().install) {
        ASSERT_TRUE(fake.CallStatic(GetParam().install));
    }
    VibratorHaptics* v = Install();
    int problems = engine::Log::ProblemCount();
    test::LogCapture log;
    for (int i = 0; i < 3; ++i) Haptics::Success();
    EXPECT_EQ(v->played(), 0);
    EXPECT_EQ(log.Count("haptics: "), 1) << log.text();
    EXPECT_EQ(engine::Log::ProblemCount(), problems);  // an information line, not a problem
    EXPECT_EQ(RecorderLog(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, VibratorSilent,
                         ::testing::Values(SilentCase{"no_context", nullptr},
                                           SilentCase{"no_permission", "installRefusing"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

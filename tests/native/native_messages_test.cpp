/*
 * Checks the queue that carries messages from other threads to scripts on the main thread. Posting
 * only stores an object name, a method name and a text; the next frame finds the object and calls
 * its handler, before the scripts' Update. The tests post, run single frames and read what the
 * receiver collected or how many problems were logged. The queue is shared by the process, so the
 * fixture empties it around each test.
 */
#include <gtest/gtest.h>

#include "engine/native/native_messages.h"

#include <thread>

#include "engine/core/log.h"
#include "engine/native/install_native.h"
#include "native_env.h"

namespace {

using engine::NativeMessages;

class NativeMessagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NativeMessages::Instance().Clear();
        engine::InstallNative();
        receiver_ = engine::GameObject::Create("SceneEntry")->AddComponent<test::MessageLog>();
    }
    void TearDown() override { NativeMessages::Instance().Clear(); }

    // As a member the engine exists before SetUp makes the game object and is destroyed only after
    // TearDown.
    engine::Engine engine_;
    test::MessageLog* receiver_ = nullptr;
};

TEST_F(NativeMessagesTest, PostedFromAnotherThreadArriveOnTheMainThreadNextFrame) {
    std::thread worker([] {
        NativeMessages::Post("SceneEntry", "RewardSucCallBack", "first");
        NativeMessages::Post("SceneEntry", "AndroidCallBack", "\xE4\xB8\xAD\xF0\x9F\x98\x80");
    });
    // After join both posts are complete, so their order and number are fixed.
    worker.join();
    EXPECT_TRUE(receiver_->got.empty());  // queued, not delivered on the posting thread
    EXPECT_EQ(NativeMessages::Instance().pending(), 2u);

    engine_.RunFrames(1);
    ASSERT_EQ(receiver_->got.size(), 2u);
    EXPECT_EQ(receiver_->got[0].method, "RewardSucCallBack");
    EXPECT_EQ(receiver_->got[0].text, "first");
    EXPECT_EQ(receiver_->got[1].method, "AndroidCallBack");
    EXPECT_EQ(receiver_->got[1].text, "\xE4\xB8\xAD\xF0\x9F\x98\x80");
    for (const auto& g : receiver_->got) EXPECT_EQ(g.thread, std::this_thread::get_id());
    EXPECT_EQ(NativeMessages::Instance().pending(), 0u);
}

TEST_F(NativeMessagesTest, ArriveBeforeUpdateInTheirFrame) {
    struct Watcher : engine::Script {
        ENGINE_COMPONENT(Watcher)
        test::MessageLog* log = nullptr;
        // Overwritten on each Update, so it tells what had arrived by the latest frame: 1 if
        // delivery came first, 0 if Update did.
        size_t seenInUpdate = 0;
        void Update() override { seenInUpdate = log->got.size(); }
    };
    auto* w = receiver_->gameObject()->AddComponent<Watcher>();
    w->log = receiver_;
    // Lets the watcher go through its first frame before the one that is measured.
    engine_.RunFrames(1);
    NativeMessages::Post("SceneEntry", "RewardSucCallBack");
    engine_.RunFrames(1);
    EXPECT_EQ(w->seenInUpdate, 1u);
}

struct DropCase {
    const char* name;
    const char* object;
    const char* method;
};
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class NativeMessagesDropped : public NativeMessagesTest,
                              public ::testing::WithParamInterface<DropCase> {};

TEST_P(NativeMessagesDropped, WithOneLogLine) {
    NativeMessages::Post(GetParam().object, GetParam().method, "x");
    // Read after posting, so the one new problem must come from the attempt to deliver.
    int before = engine::Log::ProblemCount();
    engine_.RunFrames(1);
    EXPECT_EQ(engine::Log::ProblemCount(), before + 1);
    EXPECT_TRUE(receiver_->got.empty());
    EXPECT_EQ(NativeMessages::Instance().pending(), 0u);
    engine_.RunFrames(1);  // dropped, not retried
    EXPECT_EQ(engine::Log::ProblemCount(), before + 1);
}

// The second row reaches an existing object, but MessageLog registers no handler for
// RewardDefCallBack.
INSTANTIATE_TEST_SUITE_P(
    Cases, NativeMessagesDropped,
    ::testing::Values(DropCase{"missing_object", "NoSuchObject", "RewardSucCallBack"},
                      DropCase{"unanswered_method", "SceneEntry", "RewardDefCallBack"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NativeMessagesTest, PostedWhileDeliveringWaitForTheNextFrame) {
    // This handler posts while the queue is being delivered. Taking the new message in the same
    // frame would let a handler that posts to itself keep that frame from ending.
    receiver_->OnMessage("Chain", [](const std::string&) {
        NativeMessages::Post("SceneEntry", "RewardSucCallBack", "later");
    });
    NativeMessages::Post("SceneEntry", "Chain");
    engine_.RunFrames(1);
    EXPECT_TRUE(receiver_->got.empty());
    engine_.RunFrames(1);
    ASSERT_EQ(receiver_->got.size(), 1u);
    EXPECT_EQ(receiver_->got[0].text, "later");
}

}  // namespace

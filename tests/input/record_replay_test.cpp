/*
 * Records input sessions as JSON lines, replays them and checks that the game sees the same input
 * frame by frame, then checks that malformed files are refused. The main test plays a scripted
 * session into one engine while recording, loads the file into a second engine and compares the
 * snapshots and raw events of each frame. In both runs events are handed over before the frame
 * that should show them. The parsing tests read from string streams and look at the returned load
 * result, which holds either a replay or an error with its line number.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL.h>
#include <unistd.h>

#include "tests/input/input_env.h"

using namespace engine;
using test::Finger;
using test::KeyEvt;
using test::MouseButton;
using test::MouseMove;

namespace {

// Everything game code can poll in one frame.
struct Snapshot {
    std::vector<PointerEvent> pointers;
    Vec3 mouse;
    bool down, held, up;
    std::vector<std::pair<int, TouchPhase>> touches;
    bool space, spaceDown, spaceUp;
    // Compares all members, so a new field is covered as soon as it is added, provided Take fills
    // it.
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const Input& in) {
    // The values follow the declaration order of Snapshot, so reordering its members means
    // reordering these too. The empty braces hold the place of touches, filled by the loop below.
    Snapshot s{in.pointerEvents(),         in.mousePosition(),
               in.GetMouseButtonDown(0),   in.GetMouseButton(0),
               in.GetMouseButtonUp(0),     {},
               in.GetKey(KeyCode::Space),  in.GetKeyDown(KeyCode::Space),
               in.GetKeyUp(KeyCode::Space)};
    for (const Touch& t : in.touches()) s.touches.push_back({t.fingerId, t.phase});
    return s;
}

// A session with drags, a same-frame tap, two fingers, hovering and keys, by frame.
std::map<int, std::vector<SDL_Event>> Session() {
    return {
        {2, {MouseMove(200, 300)}},
        {3, {MouseButton(true, 270, 480)}},
        {4, {MouseMove(280, 470), MouseMove(300, 450)}},
        {6, {MouseMove(320, 430), KeyEvt(true, SDLK_SPACE)}},
        {7, {MouseButton(false, 320, 430), KeyEvt(false, SDLK_SPACE)}},
        {9, {MouseButton(true, 10, 10), MouseButton(false, 10, 10)}},  // a tap inside one frame
        {12, {Finger(SDL_FINGERDOWN, 3, 0.2f, 0.2f), Finger(SDL_FINGERDOWN, 4, 0.8f, 0.8f)}},
        {13, {Finger(SDL_FINGERMOTION, 4, 0.7f, 0.7f)}},
        {14, {Finger(SDL_FINGERUP, 3, 0.2f, 0.2f)}},
        {16, {Finger(SDL_FINGERUP, 4, 0.7f, 0.7f)}},
    };
}

// The last scripted event falls in frame 16, so the run ends with quiet frames that must match as
// well.
constexpr int kFrames = 20;

std::filesystem::path TempFile(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("linesword_input_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

TEST(RecordReplay, ReplayYieldsTheSamePerFrameEvents) {
    auto file = TempFile("session.jsonl");
    std::vector<Snapshot> live, replayed;
    std::vector<std::vector<InputEvent>> liveEvents, replayedEvents;
    {
        Engine e;
        Input& in = e.Service<Input>();
        ASSERT_TRUE(in.StartRecording(file));
        auto session = Session();
        for (int f = 1; f <= kFrames; ++f) {
            // Events that arrive before frame f is run (the host polls, then runs the frame).
            for (auto& ev : session[f]) in.HandleEvent(ev);
            e.Frame(0.01);
            live.push_back(Take(in));
            liveEvents.push_back(in.frameEvents());
        }
    }
    {
        Engine e;
        Input& in = e.Service<Input>();
        auto load = InputReplay::Load(file);
        ASSERT_TRUE(load.ok()) << load.error;
        in.StartReplay(std::move(load.replay));
        for (int f = 1; f <= kFrames; ++f) {
            // A press is sent in each frame, so any device input leaking into the replay would
            // make the comparison below fail.
            in.HandleEvent(MouseButton(true, 1, 1));  // the device is ignored while replaying
            e.Frame(0.01);
            replayed.push_back(Take(in));
            replayedEvents.push_back(in.frameEvents());
        }
        EXPECT_TRUE(in.replayFinished());
    }
    ASSERT_EQ(live.size(), replayed.size());
    for (size_t i = 0; i < live.size(); ++i) {
        // Frames are counted from 1 and the vectors from 0, hence the + 1.
        EXPECT_EQ(live[i], replayed[i]) << "frame " << i + 1;
        EXPECT_EQ(liveEvents[i], replayedEvents[i]) << "frame " << i + 1;
    }
    // The tap inside frame 9 shows as a press in 9 and a release in 10.
    EXPECT_TRUE(live[8].down);
    EXPECT_TRUE(live[9].up);
    std::filesystem::remove_all(file.parent_path());
}

TEST(RecordReplay, RecordedLinesAreReadableJson) {
    // Declared outside the block so that it outlives the recorder writing to it.
    std::stringstream out;
    {
        Engine e;
        Input& in = e.Service<Input>();
        in.StartRecording(std::make_unique<InputRecorder>(out));
        e.Frame(0.01);
        in.HandleEvent(MouseButton(true, 270, 480));
        e.Frame(0.01);
        in.HandleEvent(MouseMove(275, 470));
        in.HandleEvent(KeyEvt(true, SDLK_SPACE));
        e.Frame(0.01);
    }
    // The first frame had no input and leaves no line. Positions are written after the flip, so
    // the move to window y 470 is stored as 960 - 470 = 490.
    EXPECT_EQ(out.str(),
              "{\"frame\":2,\"type\":\"down\",\"x\":270,\"y\":480}\n"
              "{\"frame\":3,\"type\":\"move\",\"x\":275,\"y\":490}\n"
              "{\"frame\":3,\"type\":\"key_down\",\"key\":\"Space\"}\n");
}

TEST(RecordReplay, FramesCountFromTheFrameTheReplayStarts) {
    Engine e;
    Input& in = e.Service<Input>();
    e.RunFrames(5);
    std::istringstream file("{\"frame\":2,\"type\":\"down\",\"x\":1,\"y\":2}\n");
    auto load = InputReplay::Parse(file, "inline");
    ASSERT_TRUE(load.ok());
    in.StartReplay(std::move(load.replay));
    e.Frame(0.01);
    EXPECT_FALSE(in.GetMouseButton(0));
    e.Frame(0.01);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    // Five frames ran before the replay started, so its frame 2 is the engine's frame 7 and the
    // frame before it shows no press.
    EXPECT_EQ(Time::frameCount(), 7);
}

TEST(RecordReplay, BlankLinesAndWindowsLineEndsAreFine) {
    std::istringstream file(
        "\n{\"frame\":1,\"type\":\"down\",\"x\":1,\"y\":2,\"finger\":1}\r\n   \n"
        "{\"frame\":1,\"type\":\"button_down\",\"button\":2,\"x\":0.5,\"y\":9}\r\n");
    auto load = InputReplay::Parse(file, "inline");
    ASSERT_TRUE(load.ok()) << load.error;
    // Of the four lines, the empty one and the one with only spaces give no record, and the
    // carriage returns are dropped.
    ASSERT_EQ(load.replay->records().size(), 2u);
    EXPECT_EQ(load.replay->records()[0].event.finger, 1);
    EXPECT_EQ(load.replay->records()[1].event.button, 2);
    EXPECT_EQ(load.replay->records()[1].event.pos, Vec2(0.5f, 9));
}

struct BadCase {
    const char* name;
    const char* text;
    // Counted from 1 with blank lines included: UnknownType has two of them before its bad record
    // and expects 3.
    int line;
};

// GoogleTest finds this by its name and uses it to print a parameter. Otherwise it would dump the
// raw bytes of the struct, whose pointers can differ from run to run.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << "refused at line " << c.line;
}

class Malformed : public ::testing::TestWithParam<BadCase> {};

TEST_P(Malformed, IsRefusedWithItsLineNumberInOneLogLine) {
    Engine e;
    std::istringstream file(GetParam().text);
    int before = Log::ProblemCount();
    auto load = InputReplay::Parse(file, "bad.jsonl");
    EXPECT_FALSE(load.ok());
    // One bad line refuses the whole file: even the cases that begin with good records give no
    // partial replay.
    EXPECT_EQ(load.replay, nullptr);
    EXPECT_EQ(load.line, GetParam().line);
    EXPECT_FALSE(load.error.empty());
    EXPECT_EQ(Log::ProblemCount(), before + 1);
}

constexpr const char* kGood = "{\"frame\":1,\"type\":\"down\",\"x\":1,\"y\":2}\n";

// HugeCoordinate fits a double but not a float, while NumberPastDouble overflows even a double;
// both must be refused. The lambda at the end turns each case's name into the test's name, so
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Malformed,
    ::testing::Values(
        BadCase{"NotJson", "{\"frame\":1,\"type\":\"down\",\"x\":1,\"y\":2}\n{frame: 2}\n", 2},
        BadCase{"NotAnObject", "[1, 2]\n", 1},
        BadCase{"NoFrame", "{\"type\":\"down\",\"x\":1,\"y\":2}\n", 1},
        BadCase{"NegativeFrame", "{\"frame\":-4,\"type\":\"down\",\"x\":1,\"y\":2}\n", 1},
        BadCase{"FractionalFrame", "{\"frame\":1.5,\"type\":\"down\",\"x\":1,\"y\":2}\n", 1},
        BadCase{"UnknownType", "\n\n{\"frame\":1,\"type\":\"wiggle\",\"x\":1,\"y\":2}\n", 3},
        BadCase{"UnknownKey", "{\"frame\":1,\"type\":\"key_down\",\"key\":\"Hyper\"}\n", 1},
        BadCase{"TextCoordinate", "{\"frame\":1,\"type\":\"move\",\"x\":\"1\",\"y\":2}\n", 1},
        BadCase{"MissingY", "{\"frame\":1,\"type\":\"up\",\"x\":1}\n", 1},
        BadCase{"HugeCoordinate", "{\"frame\":1,\"type\":\"up\",\"x\":1e300,\"y\":1}\n", 1},
        BadCase{"NumberPastDouble", "{\"frame\":1,\"type\":\"up\",\"x\":1e999,\"y\":1}\n", 1},
        BadCase{"BadFinger", "{\"frame\":1,\"type\":\"down\",\"x\":1,\"y\":1,\"finger\":-1}\n", 1},
        BadCase{"BadButton", "{\"frame\":1,\"type\":\"button_up\",\"button\":7,\"x\":1,\"y\":1}\n",
                1},
        BadCase{"FrameGoesBack",
                "{\"frame\":5,\"type\":\"down\",\"x\":1,\"y\":2}\n"
                "{\"frame\":6,\"type\":\"move\",\"x\":1,\"y\":3}\n"
                "{\"frame\":4,\"type\":\"up\",\"x\":1,\"y\":3}\n",
                3},
        BadCase{"TruncatedLastLine",
                "{\"frame\":1,\"type\":\"down\",\"x\":1,\"y\":2}\n{\"frame\":2,", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordReplay, MissingFileIsAnErrorValueWithLineZero) {
    Engine e;
    auto load = InputReplay::Load("/nonexistent/dir/none.jsonl");
    EXPECT_FALSE(load.ok());
    EXPECT_EQ(load.line, 0);
}

// A path under a regular file: no folder can ever be there.
TEST(RecordReplay, UnwritableRecordIsRefused) {
    Engine e;
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("ls-record-blocker-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, so the file exists before
    // recording is tried.
    std::ofstream(file) << "a file, not a folder";
    EXPECT_FALSE(e.Service<Input>().StartRecording((file / "rec.jsonl").string()));
    std::filesystem::remove(file);
    // A failed start must leave the service idle, not half way into a recording.
    EXPECT_FALSE(e.Service<Input>().recording());
    (void)kGood;
}

}  // namespace

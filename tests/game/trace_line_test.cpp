// A trace line writes each field's value as the JSON library writes it: the trace files are
// compared byte for byte, so a value must not change its form on the way in.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "game/core/trace.h"

using game::Trace;

namespace {

TEST(TraceLine, EachKindOfValueIsWrittenAsTheJsonLibraryWritesIt) {
    engine::Engine e;
    const std::string head = R"({"frame":0,"t":0.000,"event":"e")";
    struct Case {
        const char* what;
        game::TraceValue value;
        nlohmann::json same;
    };
    const Case cases[] = {
        {"text", "box \"A\"\n\u00e9", "box \"A\"\n\u00e9"},
        {"text from a string", std::string("speed"), "speed"},
        {"empty text", "", ""},
        {"true", true, true},
        {"false", false, false},
        {"negative int", -7, -7},
        {"int's lowest", std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
        {"largest unsigned", std::numeric_limits<uint64_t>::max(),
         std::numeric_limits<uint64_t>::max()},
        {"size", size_t(12), size_t(12)},
        {"double", 0.1, 0.1},
        {"tiny double", 1e-7, 1e-7},
        {"whole double", 3.0, 3.0},
        {"float", 0.3f, 0.3f},
        {"negative zero", -0.0, -0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trace::Line("e", {{"v", c.value}}), head + R"(,"v":)" + c.same.dump() + "}")
            << c.what;
    }
    EXPECT_EQ(Trace::Line("e", {{"a", 1}, {"b", "x"}, {"c", 2.5}}),
              head + R"(,"a":1,"b":"x","c":2.5})")
        << "fields keep their order";
}

}  // namespace

/*
 * Checks synthesised sounds by measuring their samples: pitch by counting cycles, level by the
 * highest sample. All sounds come from one small description built on a pure sine, which keeps
 * both measures simple.
 */
#include "tools/synth/synthesiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace synth {
namespace {

Samples Play(const std::string& name) {
    return Synthesise(nlohmann::json::parse(R"({
        "instruments": {"sine": {"partials": [[1, 1]], "attack": 0.1, "decay": 0.9}},
        "sounds": {"note": {"peak": 0.3, "voices": [{"instrument": "sine", "notes": "A4"}]},
                   "octave": {"like": "note", "transpose": 12},
                   "flat": {"voices": [{"instrument": "sine", "notes": "Bb3"}]},
                   "loop": {"loop": 1, "voices": [{"instrument": "sine", "notes": ". | A4", "step": 0.75}]},
                   "misspelt": {"voices": [{"instrument": "sine", "notes": "H4"}]}}})"),
                      name);
}

// Counts the upward crossings of zero, of which a sine has one in each cycle. The count equals the
// pitch in hertz only because a note lasts one second, 0.1 of attack and 0.9 of decay.
int Cycles(const Samples& samples) {
    int cycles = 0;
    for (size_t i = 1; i < samples.size(); ++i) cycles += samples[i - 1] < 0 && samples[i] >= 0;
    return cycles;
}

TEST(Synthesiser, NotesHaveTheirPitchAndLevel) {
    EXPECT_NEAR(Cycles(Play("note")), 440, 1);
    EXPECT_NEAR(Cycles(Play("octave")), 880, 1);
    EXPECT_NEAR(Cycles(Play("flat")), 233, 1);
    // The octave states no peak; its 0.3 comes from the note that it is like.
    EXPECT_NEAR(std::ranges::max(Play("octave")), 0.3f, 0.01f);
    EXPECT_THROW(Play("misspelt"), std::runtime_error);
}

TEST(Synthesiser, ALoopRingsOnOverItsSeam) {
    const Samples loop = Play("loop");
    EXPECT_EQ(loop.size(), kSampleRate);
    // The note starts at 0.75 of a one-second loop, after a rest, and so rings past the end. These
    // first samples would be silent unless its tail were carried over to the start.
    EXPECT_GT(*std::max_element(loop.begin(), loop.begin() + 100), 0.2f);
}

}  // namespace
}  // namespace synth

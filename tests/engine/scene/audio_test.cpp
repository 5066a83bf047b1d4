/*
 * Checks how long sources play, how loud they are in each ear, and which sound files are accepted.
 * Load gives a clip that holds its bytes, while Read gives one with only its length and leaves the
 * bytes in the file. Both return null for a missing file and throw ContentError for a damaged one.
 * Wav builds files in memory, so that lengths near the limit can be tested without storing them.
 */
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/time.h"
#include "engine/scene/audio_source.h"
#include "tests/engine/scene/scene_test.h"

namespace engine {
namespace {

using AudioTest = SceneTest;

TEST_F(AudioTest, ASourceKeepsRealTimeWithNoDevice) {
    // Speeds up game time only. If the source followed it, the one second clip would be over long
    // before step 29.
    Time::SetScale(8);
    AudioSource& source = Make(R"({"AudioSource": {"clip": "ui/uisound/ding"}})").Get<AudioSource>();
    ASSERT_NEAR(source.clip()->length, 1, 0.01f);
    // Thirty steps make a second, so 29 and 31 fall on either side of the clip's end.
    Step(29);
    EXPECT_TRUE(source.IsPlaying());
    Step(2);
    EXPECT_FALSE(source.IsPlaying());

    source.loop = true;
    source.Play();
    Step(60);
    EXPECT_TRUE(source.IsPlaying());
    source.SetEnabled(false);
    // Play has no effect on a disabled source, even one that loops.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, PositionalSoundsFadeWithDistanceAndComeFromTheirSide) {
    const auto& listener = Make(R"({"position": [10, 0, 0], "AudioListener": {}})").Get<AudioListener>();
    const auto& source = Make(R"({"AudioSource": {"spatial_blend": 1, "volume": 0.8}})").Get<AudioSource>();
    // Distances are from the listener at x = 10. Four units away halves the gain, 0.8 * 0.5 = 0.4;
    // off to one side, the farther ear drops further to 0.26. At 13 units nothing is heard.
    const std::pair<Vec3, Vec2> gains[] = {{{10, 0, 0}, {0.8f, 0.8f}},
                                           {{10, 0, 4}, {0.4f, 0.4f}},
                                           {{14, 0, 0}, {0.26f, 0.4f}},
                                           {{-3, 0, 0}, {0, 0}}};
    for (const auto& [position, expected] : gains) {
        source.object().SetPosition(position);
        EXPECT_THAT(source.Gains(&listener), IsNear(expected));
    }
}

TEST_F(AudioTest, AMissingClipIsNoneAndADamagedOneAnError) {
    EXPECT_EQ(AudioClip::Load("ui/uisound/none"), nullptr);
    // The first 100 bytes keep the start of the file but not the samples for its one second.
    assets_.Write("cut.wav", AudioClip::Load("ui/uisound/ding")->wav.substr(0, 100));
    EXPECT_THROW(AudioClip::Load("cut"), ContentError);
}

TEST_F(AudioTest, MusicStaysInItsFileAndADamagedTrackIsAnErrorAtOnce) {
    const std::string wav = AudioClip::Load("ui/uisound/ding")->wav;
    assets_.Write("music/tune.wav", wav);
    const std::shared_ptr<const AudioClip> tune = AudioClip::Read("music/tune");
    ASSERT_NE(tune, nullptr);
    EXPECT_TRUE(tune->wav.empty());
    EXPECT_NEAR(tune->length, 1, 0.01f);
    EXPECT_EQ(AudioClip::Read("music/none"), nullptr);
    assets_.Write("music/cut.wav", wav.substr(0, 100));
    EXPECT_THROW(AudioClip::Read("music/cut"), ContentError);
}

/// A WAV file of 8-bit mono samples at `rate`, with `samples` of them.
std::string Wav(std::uint32_t rate, std::uint32_t samples) {
    const auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        // Lowest byte first, as WAV requires: 60,000 in four bytes is 60 EA 00 00 in hex.
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
        return out;
    };
    // In order: PCM, one channel, samples per second, bytes per second, bytes per sample, bits per
    // sample. At one byte per sample the two rates are equal.
    const std::string format = le(1, 2) + le(1, 2) + le(rate, 4) + le(rate, 4) + le(1, 2) + le(8, 2);
    // Unsigned 8-bit samples have their middle at 0x80, so this is silence.
    const std::string body =
        "WAVEfmt " + le(16, 4) + format + "data" + le(samples, 4) + std::string(samples, '\x80');
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// The player converts a clip to its own rate whole before it plays: 100 KB at 100 samples a second took
// 192 MB, and at one a second 4800 times that. A sound that plays longer than ten minutes is refused before.
TEST_F(AudioTest, ASoundThatWouldPlayForLongerThanTenMinutesIsRefused) {
    // 60,000 / 100 is exactly 600 s: the limit itself is still allowed.
    EXPECT_NEAR(AudioClip::FromWav("ten", Wav(100, 60'000))->length, 600, 0.01f);
    // These play for 1000 s, 100,000 s and about 635 s. The first two are small files, so size
    // alone would not give them away.
    for (const auto& [rate, samples] : {std::pair{100U, 100'000U}, {1U, 100'000U}, {22050U, 14'000'000U}}) {
        EXPECT_THROW(AudioClip::FromWav("long", Wav(rate, samples)), ContentError) << rate << " " << samples;
        assets_.Write("music/long.wav", Wav(rate, samples));
        EXPECT_THROW(AudioClip::Read("music/long"), ContentError) << rate << " " << samples;
    }
    // With a rate of zero a length cannot be worked out at all.
    EXPECT_THROW(AudioClip::FromWav("no rate", Wav(0, 100)), ContentError);
}

}  // namespace
}  // namespace engine

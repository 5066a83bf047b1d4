#include "engine/core/time.h"
#include "engine/scene/audio_source.h"
#include "tests/engine/scene/scene_test.h"

namespace engine {
namespace {

using AudioTest = SceneTest;

TEST_F(AudioTest, ASourceKeepsRealTimeWithNoDevice) {
    Time::SetScale(8);
    AudioSource& source = Make(R"({"AudioSource": {"clip": "ui/uisound/ding"}})").Get<AudioSource>();
    ASSERT_NEAR(source.clip()->length, 1, 0.01f);
    Step(29);
    EXPECT_TRUE(source.IsPlaying());
    Step(2);
    EXPECT_FALSE(source.IsPlaying());

    source.loop = true;
    source.Play();
    Step(60);
    EXPECT_TRUE(source.IsPlaying());
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, PositionalSoundsFadeWithDistanceAndComeFromTheirSide) {
    const auto& listener = Make(R"({"position": [10, 0, 0], "AudioListener": {}})").Get<AudioListener>();
    const auto& source = Make(R"({"AudioSource": {"spatial_blend": 1, "volume": 0.8}})").Get<AudioSource>();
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

}  // namespace
}  // namespace engine

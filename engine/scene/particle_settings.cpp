/*
 * Fills a ParticleSettings from a template, field by field over its defaults, and fails on spans
 * too short for ParticleSystem to divide by.
 */
#include "engine/scene/particle_settings.h"

namespace engine {
namespace {

// In seconds. ParticleSystem divides elapsed time by the duration and age by the life, so neither
// may reach 0.
constexpr float kShortestSpan = 0.01f;

void ReadEmission(const Data& data, ParticleSettings& settings) {
    data.Read("burst", settings.burst);
    data.Read("rate", settings.rate);
    data.Read("duration", settings.duration);
    data.Read("delay", settings.delay);
    data.Read("loop", settings.loop);
    data.Read("prewarm", settings.prewarm);
    data.Read("limit", settings.limit);
    if (settings.duration < kShortestSpan) data["duration"].Fail("is too short");
}

void ReadBirth(const Data& data, ParticleSettings& settings) {
    data.Read("box", settings.box);
    data.Read("radius", settings.radius);
    data.Read("direction", settings.direction);
    data.Read("spread", settings.spread);
    // A lone number opens a full cone: the lower end becomes 0, so directions fill the middle too
    // rather than keep to a ring.
    if (data["spread"].IsNumber()) settings.spread[0] = 0;
    data.Read("life", settings.life);
    data.Read("speed", settings.speed);
    data.Read("size", settings.size);
    data.Read("angle", settings.angle);
    data.Read("spin", settings.spin);
    // Either end may be the smaller, as a life is picked between them in whichever order: 2 and
    // 0.005 fails just as 0.005 and 2 does.
    if (std::min(settings.life[0], settings.life[1]) < kShortestSpan) data["life"].Fail("is too short");
}

}  // namespace

ParticleSettings ParticleSettings::Read(const Data& data) {
    ParticleSettings settings;
    ReadEmission(data, settings);
    ReadBirth(data, settings);
    data.Read("gravity", settings.gravity);
    data.Read("drag", settings.drag);
    data.Read("sway", settings.sway);
    data.Read("orbit", settings.orbit);
    settings.colors.Read(data["colors"]);
    settings.sizes.Read(data["sizes"]);
    data.Read("space", settings.local, {{"world", false}, {"local", true}});
    data.Read("facing", settings.facing,
              {{"camera", Facing::kCamera}, {"up", Facing::kUp}, {"tumble", Facing::kTumble}});
    settings.mesh = Mesh::Read(data["mesh"] ? data["mesh"] : Data::Parse(R"({"shape": "disc"})", "particle"));
    return settings;
}

}  // namespace engine

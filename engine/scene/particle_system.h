#pragma once

#include "engine/scene/renderer.h"

namespace engine {

struct ParticleSettings;

/// Emits, moves and draws small copies of a mesh. Starts again whenever its object is activated;
/// disabling it hides the particles and holds them still.
class ParticleSystem : public Renderer {
public:
    static constexpr std::string_view kTypeName = "ParticleSystem";

    ParticleSystem() : Renderer({.lit = false, .blend = Material::Blend::kAlpha}) {}

    float playback_speed() const { return playback_speed_; }
    void SetPlaybackSpeed(float speed) { playback_speed_ = speed; }
    int particle_count() const { return static_cast<int>(particles_.size()); }

    /// Drops every particle and emits from the beginning.
    void Restart();

    void Load(const Data& data) override;
    std::optional<Drawing> Describe(const View& view) const override;

private:
    struct Particle {
        Vec3 origin;  ///< Where the emitter was at its birth.
        Vec3 offset;
        Vec3 velocity;
        Vec3 axis;  ///< Of its tumbling and swaying.
        float age, life, size, angle, spin;
    };

    void OnEnable() override;
    void OnLateUpdate() override;
    void Simulate(float seconds);
    void Emit(float seconds);
    Particle Spawn() const;
    Mat4 Placement(const Particle& particle, const Quat& facing_camera) const;

    std::shared_ptr<const ParticleSettings> settings_;
    std::vector<Particle> particles_;
    float playback_speed_ = 1;
    double time_ = 0;
    int bursts_ = 0;
    double owed_ = 0;  ///< The fraction of a particle that the rate has not yet paid out.
    int deactivations_seen_ = -1;
};

}  // namespace engine

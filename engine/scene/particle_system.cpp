/*
 * Each late update moves the living particles, drops those past their life and then emits new
 * ones; Describe copies the model once for each particle in sight into a single mesh. Particles
 * are held in the emitter's space when the settings are local and in the world's otherwise, so
 * Spawn and Describe must agree on which. Between updates, time_ and owed_ carry the emission on,
 * so that its rate does not hang on the length of a frame.
 */
#include "engine/scene/particle_system.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/particle_settings.h"
#include "engine/scene/quality.h"

namespace engine {
namespace {

constexpr int kPrewarmSteps = 40;
constexpr float kSwayRadiansPerSecond = 1.7f;

float Within(const Vec2& range) { return Lerp(range[0], range[1], Random::Range(0.0f, 1.0f)); }

/// Evenly over the band of directions whose angle from +y is within `degrees`.
Vec3 RandomDirection(const Vec2& degrees) {
    // Picks the height evenly rather than the angle, since equal slices of height cover equal
    // areas of a sphere; even angles would crowd the poles. From 0 to 60 degrees, heights run from
    // 1 to 0.5.
    const float height = Within({std::cos(degrees[0] * kDegToRad), std::cos(degrees[1] * kDegToRad)});
    const float width = std::sqrt(std::max(1 - height * height, 0.0f));
    const float heading = Within({0, 2 * kPi});
    return {width * std::sin(heading), height, width * std::cos(heading)};
}

}  // namespace

void ParticleSystem::Load(const Data& data) {
    settings_ = std::make_shared<const ParticleSettings>(ParticleSettings::Read(data));
    material().Read(data["material"]);
}

void ParticleSystem::Restart() {
    particles_.clear();
    time_ = 0;
    bursts_ = 0;
    owed_ = 0;
}

void ParticleSystem::OnEnable() {
    // The counts differ at first, as the one seen starts at -1, and after the object has been
    // deactivated. Enabling the component alone leaves them equal, and the particles go on.
    if (std::exchange(deactivations_seen_, object().deactivations()) != object().deactivations()) Restart();
}

void ParticleSystem::OnLateUpdate() {
    if (!settings_) return;
    // Simulating moves time_ off 0, so this runs once after a Restart. A life[1] of 2 seconds goes
    // by in 40 steps of 0.05.
    if (settings_->prewarm && time_ == 0) {
        for (int i = 0; i < kPrewarmSteps; ++i) Simulate(settings_->life[1] / kPrewarmSteps);
    }
    Simulate(Time::delta() * playback_speed_);
}

void ParticleSystem::Simulate(float seconds) {
    // An exponential, so that two half steps slow a particle as much as one whole step.
    const float slowing = std::exp(-settings_->drag * seconds);
    for (Particle& particle : particles_) {
        particle.age += seconds;
        particle.velocity = (particle.velocity - kUp * settings_->gravity * seconds) * slowing;
        particle.offset += particle.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.life; });
    // Comes last, so that the dead have made room under the limit and newborns start at age 0
    // where they were spawned.
    Emit(seconds);
}

void ParticleSystem::Emit(float seconds) {
    const ParticleSettings& settings = *settings_;
    // Leaves out the time before the delay: with a delay of 1, a step from 0.9 to 1.1 pays for 0.1
    // seconds.
    const double from = std::max(time_ - settings.delay, 0.0);
    time_ += seconds;
    const double to = time_ - settings.delay;
    if (to < 0) return;

    const float share = Quality::particle_share();
    // At 5 seconds into loops of 2, 1 + 2 bursts are due; without looping, just one.
    const int bursts_due = 1 + (settings.loop ? static_cast<int>(to / settings.duration) : 0);
    if (std::exchange(bursts_, bursts_due) < bursts_due)
        owed_ += std::ceil(static_cast<float>(settings.burst) * share);
    const double end = settings.loop ? to : std::min<double>(to, settings.duration);
    owed_ += settings.rate * share * std::max(end - from, 0.0);
    for (; owed_ >= 1 && particle_count() < settings.limit; --owed_) particles_.push_back(Spawn());
    // Forgets whole particles that the limit kept back, so they do not pour out later, and keeps
    // the fraction: 3.4 owed with room for 2 leaves 0.4.
    owed_ -= std::floor(owed_);
}

ParticleSystem::Particle ParticleSystem::Spawn() const {
    const ParticleSettings& settings = *settings_;
    const Mat4 to_space = settings.local ? Mat4(1) : object().local_to_world();
    const Vec3 direction = FromToRotation(kUp, settings.direction) * RandomDirection(settings.spread);
    const Vec2 either_way(-0.5f, 0.5f);
    const Vec3 in_box = settings.box * Vec3(Within(either_way), Within(either_way), Within(either_way));
    // The w of 0 below keeps the emitter's place out of the offset and velocity; it is held apart
    // as the origin, about which Placement turns the orbit.
    return {.origin = to_space[3],
            .offset = to_space * Vec4(in_box + direction * Within(settings.radius), 0),
            .velocity = to_space * Vec4(direction * Within(settings.speed), 0),
            .axis = RandomDirection({0, 180}),
            .age = 0,
            .life = Within(settings.life),
            .size = Within(settings.size) * glm::length(to_space[0]),
            .angle = Within(settings.angle),
            .spin = Within(settings.spin)};
}

Mat4 ParticleSystem::Placement(const Particle& particle, const Quat& facing_camera) const {
    using Facing = ParticleSettings::Facing;
    const ParticleSettings& settings = *settings_;
    const Vec3 drift = Vec3(particle.axis.x, 0, particle.axis.z) * settings.sway *
                       std::sin(particle.age * kSwayRadiansPerSecond + particle.axis.y * kPi);
    const Vec3 position =
        particle.origin + AngleAxis(settings.orbit * particle.age, kUp) * particle.offset + drift;
    const Quat turn = AngleAxis(particle.angle + particle.spin * particle.age,
                                settings.facing == Facing::kTumble ? particle.axis : kUp);
    return Compose(position, settings.facing == Facing::kCamera ? facing_camera * turn : turn,
                   Vec3(particle.size * settings.sizes.At(particle.age / particle.life)));
}

std::optional<Drawing> ParticleSystem::Describe(const View& view) const {
    if (particles_.empty()) return std::nullopt;
    const Mesh& model = *settings_->mesh;
    const Mat4 to_world = settings_->local ? object().local_to_world() : Mat4(1);
    // The matrix above will turn local particles with the object, so that turn is undone here;
    // otherwise they would not face the camera.
    const Quat from_world = settings_->local ? Inverse(object().rotation()) : Quat();
    const Quat facing_camera = from_world * view.rotation * AngleAxis(-90, kRight);
    const Frustum frustum(view.to_clip * to_world);

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    vertices.reserve(particles_.size() * model.vertices().size());
    indices.reserve(particles_.size() * model.indices().size());
    for (const Particle& particle : particles_) {
        const Mat4 placement = Placement(particle, facing_camera);
        Bounds bounds;
        bounds.Enclose(placement[3], model.reach() * glm::length(placement[0]));
        if (!frustum.Touches(bounds)) continue;
        const Color color = settings_->colors.At(particle.age / particle.life);
        // Must come before this copy's vertices go in: the number so far is where the copy starts,
        // so the third copy of a model with 20 vertices adds 40.
        for (const auto index : model.indices())
            indices.push_back(index + static_cast<std::uint32_t>(vertices.size()));
        for (const Vertex& vertex : model.vertices()) {
            vertices.push_back({placement * Vec4(vertex.position, 1), placement * Vec4(vertex.normal, 0),
                                vertex.color * color, vertex.glow});
        }
    }
    // Each particle is a copy of the model, placed apart from the others.
    return DescribeRigid(
        view, std::make_shared<const Mesh>(std::move(vertices), std::move(indices), Mesh::SharedCorners()),
        to_world);
}

}  // namespace engine

/*
 * Places props on a map and writes them as JSON, grouped by prop, together with the box the camera
 * may stand in. SceneryMesh drives one builder through a fixed sequence: fence, obstacles,
 * thickets, landmarks, paths, then scattered props. Each step adds copies to a shared table, and
 * those with a footprint also enter a list of taken circles that the scattering must avoid. All
 * random values come from one generator, so adding, removing or reordering a draw changes
 * everything random that follows it.
 */
#include "tools/mapgen/scenery.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

namespace mapgen {
namespace {

using nlohmann::json;

// The length aimed at; AddFence adjusts it so that whole pieces fill a side.
constexpr float kFencePieceLength = 2.4f;
// Used both between the rings of tufts and along each ring.
constexpr float kTuftSpacing = 0.62f;
/// How far the scenery reaches past the map's edge.
constexpr float kSurroundings = 14;
constexpr float kStepsPerRadius = 1.2f;
// Multiplied by a rule's count to give one budget of tries for the whole rule.
constexpr int kTriesPerProp = 200;

class SceneryBuilder {
public:
    explicit SceneryBuilder(const MapDescription& map) : map_(map) {}

    void AddFence() {
        const std::vector<glm::vec2> corners = map_.Fence();
        for (size_t i = 0; i < corners.size(); ++i) {
            const glm::vec2 side = corners[(i + 1) % corners.size()] - corners[i];
            // Rounds to whole pieces, then stretches them to fit: a side of 40 takes round(16.67)
            // = 17 pieces of 2.35 each. A side shorter than 1.2 rounds to none and gets just its
            // lantern.
            const float pieces = std::round(glm::length(side) / kFencePieceLength);
            // Negated because the map's y becomes the scene's z, where an angle from x towards z
            // is a negative turn about the upward axis.
            const float yaw = -glm::degrees(std::atan2(side.y, side.x));
            for (float piece = 0; piece < pieces; ++piece) {
                Place("fence", corners[i] + side * (piece / pieces), glm::length(side) / pieces, yaw);
            }
            Place("lantern", corners[i], 1, 0);
        }
    }

    /// For props modelled with a footprint of radius 1.
    void AddSized(const std::string& prop, const Circle& circle, float yaw = 0) {
        Place(prop, circle.centre, circle.radius, yaw);
        // Reserves the ground against Scatter. Nothing is tested here, so circles placed by hand
        // may overlap, as those of a thicket or path do.
        taken_.push_back(circle);
    }

    void AddThicket(const std::vector<Circle>& circles) {
        for (auto circle = circles.begin(); circle != circles.end(); ++circle) {
            AddSized("thicket_bed", *circle);
            // Rings run from just within the rim towards the centre. A radius of 2 gives rings at
            // 1.79, 1.17 and 0.55, with 19, 12 and 6 tufts.
            for (float radius = circle->radius - kTuftSpacing / 3; radius > 0; radius -= kTuftSpacing) {
                const float tufts = std::ceil(glm::radians(360.0f) * radius / kTuftSpacing);
                for (float tuft = 0; tuft < tufts; ++tuft) {
                    // A tuft moves by at most 0.4 of a step, so neighbours keep at least 0.6 of a
                    // step between them and never change places.
                    const float angle = glm::radians(360 * (tuft + Between(0, 0.4f)) / tufts);
                    const glm::vec2 point =
                        circle->centre + radius * glm::vec2(std::cos(angle), std::sin(angle));
                    // Looks at the circles before this one alone, so ground where two overlap is
                    // planted once, by the earlier.
                    const auto covers = [&](const Circle& earlier) { return earlier.Contains(point); };
                    if (std::any_of(circles.begin(), circle, covers)) continue;
                    // Drawn in a statement of its own because the order in which function
                    // arguments are evaluated is unspecified. Two draws in one call could swap
                    // between compilers; braced initializers, as in Scatter, do run left to right.
                    const float scale = Between(0.85f, 1.2f);
                    Place("thicket_tuft", point, scale, Between(0, 360));
                }
            }
        }
    }

    /// Trodden snow along a smooth curve from the first point, drawn towards the second, to the third.
    void AddPath(const std::array<glm::vec2, 3>& points, float radius) {
        // A distance of 10 with radius 1 gives 12 steps and so 13 spots, both ends included. The
        // first and third points must differ, or there are no steps to divide by.
        const float steps = std::ceil(glm::distance(points[0], points[2]) / radius * kStepsPerRadius);
        for (float step = 0; step <= steps; ++step) {
            const float t = step / steps;
            const glm::vec2 point =
                glm::mix(glm::mix(points[0], points[1], t), glm::mix(points[1], points[2], t), t);
            const Circle spot{point, radius * Between(0.9f, 1.1f)};
            AddSized("path", spot, Between(0, 360));
        }
    }

    /// Drops up to `count` copies at random, each clear of everything placed before.
    void Scatter(const json& rule) {
        int left = rule.at("count");
        const json& beyond = rule.at("beyond_fence");
        const float turn = rule.value("turn", 180.0f);
        // The tries are shared by all copies: a count of 5 allows 1000. When they run out, the
        // rule ends with fewer copies and no error.
        for (int tries = left * kTriesPerProp; tries > 0 && left > 0; --tries) {
            const glm::vec2 point{Between(-kSurroundings, kMapSize + kSurroundings),
                                  Between(-kSurroundings, kMapSize + kSurroundings)};
            // The size is drawn before the tests, so a rejected try uses up three random numbers
            // and an accepted one four, counting its turn.
            const Circle spot{point, Between(rule.at("radius").at(0), rule.at("radius").at(1))};
            const float distance = map_.BeyondFence(point);
            // The limits apply to the prop's centre, not its rim; a negative lower limit lets it
            // stand inside the fence.
            if (distance < beyond.at(0) || distance > beyond.at(1) || !IsClear(spot)) continue;
            // The rule's "height" is per unit of radius, hence the product. Without it the height
            // is 0 and the prop counts as hiding nothing.
            if (HidesTheField(point, spot.radius * rule.value("height", 0.0f))) continue;
            AddSized(rule.at("prop"), spot, Between(-turn, turn));
            --left;
        }
    }

    // The table is an ordered map, so groups come out by prop name, whatever order they were
    // placed in.
    json Mesh(const json& camera) const {
        json shapes;
        for (const auto& [prop, copies] : copies_) {
            // A group of its own, since the prop may have copies too.
            shapes.push_back({{"shapes", json::array({{{"use", "mesh/prop/" + prop}}})}, {"copies", copies}});
        }
        return {{"shapes", shapes}, {"seen_from", SeenFrom(camera)}};
    }

private:
    // Leaves the taken list alone, which suits fence pieces, lanterns and tufts; props that need
    // their ground kept free go through AddSized.
    void Place(const std::string& prop, glm::vec2 point, float scale, float yaw) {
        copies_[prop].push_back(
            {{"position", {point.x, 0, point.y}}, {"rotation", {0, yaw, 0}}, {"scale", scale}});
    }

    bool IsClear(const Circle& spot) const {
        return std::ranges::none_of(
            taken_, [&](const Circle& other) { return other.Contains(spot.centre, spot.radius); });
    }

    /// The camera looks north and 45 degrees down, so a prop hides the ground for its own height behind it.
    bool HidesTheField(glm::vec2 point, float height) const {
        // Tests the far end of the hidden strip. A prop 2 high standing 3 south of a side reaches
        // 1 short of the fence and is kept; at 1.5 south it would reach 0.5 inside and is refused.
        return height > 0 && map_.BeyondFence(point + glm::vec2(0, height)) < 0;
    }

    /// Where the battle's camera may stand, as it follows a player about the field, jumping and shaking, or
    /// waits at the map's origin for the player to be placed; and how it looks from there.
    json SeenFrom(const json& camera) const {
        const glm::vec3 offset{camera.at("offset").at(0), camera.at("offset").at(1),
                               camera.at("offset").at(2)};
        const float shake = camera.at("shake");
        const glm::vec2 centre{kMapSize / 2};
        // With a fence radius of 30 the field spans 10 to 70, and the origin stretches the lower
        // bound to 0. The upper bound needs no such step, being positive already.
        const glm::vec2 least = glm::min(centre - map_.fence_radius, glm::vec2(0));
        const glm::vec2 most = centre + map_.fence_radius;
        // The shake widens the box on all three axes, while the jump's lift raises just the upper
        // corner.
        const glm::vec3 low = glm::vec3(least.x, 0, least.y) + offset - shake;
        const glm::vec3 high = glm::vec3(most.x, camera.at("lift"), most.y) + offset + shake;
        return {{"eyes", {{low.x, low.y, low.z}, {high.x, high.y, high.z}}},
                {"rotation", camera.at("rotation")},
                {"field_of_view", camera.at("field_of_view")},
                {"near", camera.at("near")},
                {"far", camera.at("far")}};
    }

    /// Not a standard distribution, which would give another forest with each library.
    float Between(float least, float most) {
        return least + (most - least) * static_cast<float>(random_()) / static_cast<float>(random_.max());
    }

    // Held by reference, so the description must outlive the builder.
    const MapDescription& map_;
    // Keeps its default seed, and the standard fixes this engine's sequence, so the same
    // description yields the same scenery on each run.
    std::minstd_rand random_;
    std::vector<Circle> taken_;
    std::map<std::string, json> copies_;
};

}  // namespace

json SceneryMesh(const MapDescription& map, const json& scenery) {
    SceneryBuilder builder(map);
    builder.AddFence();
    for (const Obstacle& obstacle : map.obstacles) builder.AddSized(obstacle.prop, obstacle);
    for (const auto& thicket : map.thickets) builder.AddThicket(thicket);
    for (const json& landmark : scenery.at("landmarks")) {
        builder.AddSized(landmark.at("prop"), Circle::Read(landmark.at("circle")),
                         landmark.value("yaw", 0.0f));
    }
    for (const json& path : scenery.at("paths")) {
        const auto point = [&](int i) { return ReadPoint(path.at("curve").at(i)); };
        builder.AddPath({point(0), point(1), point(2)}, path.at("radius"));
    }
    // Scattering comes last because it alone checks for taken ground: anything placed later could
    // land on its props. Earlier rules also get first choice of the space.
    for (const json& rule : scenery.at("scatter")) builder.Scatter(rule);
    return builder.Mesh(scenery.at("camera"));
}

}  // namespace mapgen

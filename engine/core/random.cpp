/*
 * Ordinary numbers come from one generator per thread, seeded by the system unless Seed resets it,
 * while UnguessableText reads the system's source directly.
 */
#include "engine/core/random.h"

#include <random>

namespace engine {
namespace {

thread_local std::mt19937 generator{std::random_device()()};

}  // namespace

int Random::Range(int low, int high) {
    // The distribution includes both its ends, hence high - 1: Range(0, 3) yields 0, 1 or 2.
    return high <= low ? low : std::uniform_int_distribution(low, high - 1)(generator);
}

float Random::Range(float low, float high) {
    return low + (high - low) * std::uniform_real_distribution<float>()(generator);
}

void Random::Seed(std::uint32_t seed) { generator.seed(seed); }

std::string UnguessableText(std::string_view alphabet, std::size_t length) {
    std::random_device source;
    std::uniform_int_distribution<std::size_t> index(0, alphabet.size() - 1);
    std::string text;
    while (text.size() < length) text += alphabet[index(source)];
    return text;
}

}  // namespace engine

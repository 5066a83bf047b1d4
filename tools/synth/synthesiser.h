#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

/// Makes the game's sounds from the description in content/sounds.json (see docs/sound.md).
namespace synth {

inline constexpr int kSampleRate = 22050;

/// Mono, -1..1.
using Samples = std::vector<float>;

/// Plays the entry `name` of the description's "sounds". Throws when the entry is malformed.
Samples Synthesise(const nlohmann::json& description, const std::string& name);

/// The bytes of a 16-bit WAV file.
std::string EncodeWav(const Samples& samples);

}  // namespace synth

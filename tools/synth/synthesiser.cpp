/*
 * Renders a described sound into float samples and encodes samples as WAV bytes. Synthesise
 * resolves the entry, has AddVoice and AddNote add every note into one growing buffer, folds that
 * buffer if the sound loops, and scales it last. Until then the sums may exceed 1, and EncodeWav
 * does not clamp, so it relies on that scaling. Each note starts its noise from the same default
 * seed, so rendering a description again repeats the same sound.
 */
#include "tools/synth/synthesiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>

namespace synth {
namespace {

using nlohmann::json;

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kDefaultPeak = 0.45;
constexpr double kVibratoHertz = 6.5;

/// How each note of a voice sounds.
struct Timbre {
    /// Frequency ratio and gain of each sine. With none, the note is noise filtered around its pitch.
    std::vector<std::array<double, 2>> partials;
    double attack = 0.004;
    double decay = 0.3;
    double slide = 0;    ///< Semitones over the whole note.
    double vibrato = 0;  ///< Semitones.
    double gain = 1;
};
/// Members that a voice leaves out keep their defaults.
void from_json(const nlohmann::json& json, Timbre& timbre) {
    const Timbre defaults;
    timbre.partials = json.value("partials", defaults.partials);
    timbre.attack = json.value("attack", defaults.attack);
    timbre.decay = json.value("decay", defaults.decay);
    timbre.slide = json.value("slide", defaults.slide);
    timbre.vibrato = json.value("vibrato", defaults.vibrato);
    timbre.gain = json.value("gain", defaults.gain);
}

/// A state-variable band-pass over white noise.
class Noise {
public:
    double Next(double hertz) {
        constexpr double kDamping = 1.1;
        constexpr double kHighestStableHertz = kSampleRate / 6.0;
        // The cap of 3675 Hz keeps the tuning at or below 2 * sin(pi / 6) = 1; higher pitches are
        // filtered as if they were at the cap.
        const double tuning = 2 * std::sin(kTurn / 2 * std::min(hertz, kHighestStableHertz) / kSampleRate);
        const double white = 2.0 * static_cast<double>(random_()) / std::minstd_rand::max() - 1;
        // The low output is updated first, and the band then uses the new value; swapping the two
        // lines changes the filter.
        low_ += tuning * band_;
        band_ += tuning * (white - low_ - kDamping * band_);
        return band_ / std::sqrt(tuning);  // A narrow band lets less through.
    }

private:
    std::minstd_rand random_;
    double low_ = 0;
    double band_ = 0;
};

/// Semitones above A4 of a name such as "C5", "F#3" or "Bb2".
int Pitch(const std::string& name) {
    // The blanks stand for the black keys, so a letter's index is its distance from C in
    // semitones: E is 4, F is 5.
    constexpr std::string_view kScale = "C D EF G A B";
    const size_t letter = kScale.find(name[0]);
    const int accidental = name.size() == 3 ? (name[1] == '#') - (name[1] == 'b') : 0;
    // A third character is allowed only with an accidental: "Cx4" has none, so its length must be
    // 2 and it throws. An empty name fails too, as its terminating null is not in the scale.
    if (letter == kScale.npos || name.size() != (accidental ? 3u : 2u) || !std::isdigit(name.back())) {
        throw std::runtime_error("not a note: \"" + name + "\"");
    }
    // A is at index 9 and octave 4 is the origin. "C5" gives 0 - 9 + 12 = 3, and "Bb2" gives 11 -
    // 9 - 1 - 24 = -23.
    return static_cast<int>(letter) - 9 + accidental + 12 * (name.back() - '4');
}

size_t SampleCount(double seconds) {
    // A negative time counts as zero, since the result is unsigned.
    return static_cast<size_t>(std::lround(std::max(seconds, 0.0) * kSampleRate));
}

/// Starts and ends at zero, so that no note clicks.
double Envelope(const Timbre& timbre, double time) {
    // With an attack of 0 this branch is never taken, so there is no division by zero. The cubic
    // fall after it is at 0.125 halfway through the decay.
    if (time < timbre.attack) return time / timbre.attack;
    return std::pow(1 - (time - timbre.attack) / timbre.decay, 3);
}

void AddNote(Samples& mix, const Timbre& timbre, double pitch, double start) {
    const size_t first = SampleCount(start);
    const double length = timbre.attack + timbre.decay;
    const size_t count = SampleCount(length);
    // Only ever grows the mix; a note that starts inside earlier ones is added to them.
    mix.resize(std::max(mix.size(), first + count));
    Noise noise;
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double time = static_cast<double>(i) / kSampleRate;
        const double bend =
            timbre.slide * time / length + timbre.vibrato * std::sin(kTurn * kVibratoHertz * time);
        const double hertz = 440 * std::exp2((pitch + bend) / 12);
        // The phase is summed sample by sample because the pitch bends. Computing it as frequency
        // times time would make the wave jump whenever the frequency changed.
        phase += kTurn * hertz / kSampleRate;
        double value = timbre.partials.empty() ? noise.Next(hertz) : 0;
        for (const auto& [ratio, gain] : timbre.partials) {
            // Sines at or above half the sample rate, 11025 Hz, are left out; they would fold back
            // as false lower tones.
            if (hertz * ratio < kSampleRate / 2.0) value += gain * std::sin(phase * ratio);
        }
        mix[first + i] += static_cast<float>(value * timbre.gain * Envelope(timbre, time));
    }
}

void AddVoice(Samples& mix, const json& description, const json& written, double transpose) {
    json voice = description.at("instruments").at(written.at("instrument").get<std::string>());
    // What the voice writes replaces the instrument's members whole, so its own "partials" does
    // not mix with the instrument's list.
    voice.update(written);
    const auto timbre = voice.get<Timbre>();
    const double step = voice.value("step", 0.1);
    double time = voice.value("at", 0.0);
    for (int left = voice.value("times", 1); left > 0; --left) {
        // The notes are read afresh for each repeat while `time` runs on, so repeats follow one
        // another. In "C4+E4 . | G4" with a step of 0.1, C4 and E4 start together at 0, the dot is
        // a rest, the bar takes no time and G4 starts at 0.2.
        std::istringstream steps(voice.at("notes").get<std::string>());
        for (std::string chord; steps >> chord;) {
            if (chord == "|") continue;
            std::istringstream notes(chord == "." ? "" : chord);
            for (std::string note; std::getline(notes, note, '+');)
                AddNote(mix, timbre, Pitch(note) + transpose, time);
            time += step;
        }
    }
}

/// Lets whatever rings past the end of a loop sound over its beginning, so that the seam is inaudible.
Samples Wrap(const Samples& mix, size_t length) {
    // At least one sample, as the index below is taken modulo the size. In a loop of 4 samples,
    // sample 5 is added to sample 1.
    Samples loop(std::max<size_t>(length, 1));
    for (size_t i = 0; i < mix.size(); ++i) loop[i % loop.size()] += mix[i];
    return loop;
}

void Normalise(Samples& mix, double peak) {
    float loudest = 0;
    for (const float sample : mix) loudest = std::max(loudest, std::abs(sample));
    // Also catches an empty mix, and keeps the division below from dividing by zero.
    if (!(loudest > 0)) throw std::runtime_error("the sound is silent");
    for (float& sample : mix) sample *= static_cast<float>(std::min(peak, 1.0)) / loudest;
}

void AppendLittleEndian(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
}

}  // namespace

Samples Synthesise(const json& description, const std::string& name) {
    const json& sounds = description.at("sounds");
    const json& written = sounds.at(name);
    // Without "like" the entry is its own base and the update changes nothing. Only one level is
    // followed: a "like" inside the base entry is not resolved. Members are replaced whole, so
    // writing "voices" drops all of the base's voices.
    json sound = sounds.at(written.value("like", name));
    sound.update(written);
    Samples mix;
    for (const json& voice : sound.at("voices"))
        AddVoice(mix, description, voice, sound.value("transpose", 0.0));
    // Folding comes before scaling, because the overlapped parts add up and may become the
    // loudest.
    if (sound.contains("loop")) mix = Wrap(mix, SampleCount(sound["loop"]));
    Normalise(mix, sound.value("peak", kDefaultPeak));
    return mix;
}

std::string EncodeWav(const Samples& samples) {
    constexpr uint32_t kSampleBytes = 2;
    const auto data_size = static_cast<uint32_t>(samples.size()) * kSampleBytes;
    std::string bytes = "RIFF";
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8 for the
    // head of the data chunk, then the samples.
    AppendLittleEndian(bytes, 36 + data_size, 4);
    bytes += "WAVEfmt ";
    AppendLittleEndian(bytes, 16, 4);
    AppendLittleEndian(bytes, 1, 2);  // Uncompressed.
    AppendLittleEndian(bytes, 1, 2);  // Mono.
    AppendLittleEndian(bytes, kSampleRate, 4);
    AppendLittleEndian(bytes, kSampleRate * kSampleBytes, 4);
    AppendLittleEndian(bytes, kSampleBytes, 2);
    AppendLittleEndian(bytes, 8 * kSampleBytes, 2);
    bytes += "data";
    AppendLittleEndian(bytes, data_size, 4);
    for (const float sample : samples) {
        // 1 becomes 32767 and -1 becomes -32767. The conversion to unsigned wraps negatives modulo
        // 2^32, so the two low bytes kept are the 16-bit two's complement.
        AppendLittleEndian(bytes, static_cast<uint32_t>(std::lround(sample * INT16_MAX)), kSampleBytes);
    }
    return bytes;
}

}  // namespace synth

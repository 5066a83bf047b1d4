#include "engine/scene/audio_clip.h"

#include <map>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

size_t LittleEndian32(std::string_view bytes, size_t at) {
    size_t value = 0;
    for (size_t i = 4; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

size_t LittleEndian16(std::string_view bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]) | size_t{static_cast<unsigned char>(bytes[at + 1])} << 8;
}

/// The player converts a clip to its own rate whole before it plays it, so that a few kilobytes of samples at
/// a rate of a few a second would take gigabytes.
constexpr double kLongestPlay = 600;

/// How long the samples play, as the player counts them: by the samples' own rate and size, whatever rate of
/// bytes the header claims. The ADPCM formats hold four bits a sample.
double PlayingSeconds(std::string_view format, size_t data_size) {
    constexpr size_t kMicrosoftAdpcm = 2, kImaAdpcm = 0x11;
    const size_t tag = LittleEndian16(format, 0), channels = LittleEndian16(format, 2);
    const size_t rate = LittleEndian32(format, 4), block = LittleEndian16(format, 12);
    if (channels == 0 || rate == 0 || block == 0) return 0;
    // A frame holds a sample of every channel.
    const size_t frames =
        tag == kMicrosoftAdpcm || tag == kImaAdpcm ? 2 * data_size / channels : data_size / block;
    return static_cast<double>(frames) / static_cast<double>(rate);
}

/// The clip's length in seconds, by its header's rate of bytes. Throws a ContentError for bytes that are no
/// WAV file, or would play for too long.
float WavSeconds(std::string_view path, std::string_view wav) {
    constexpr size_t kFileHeader = 12, kChunkHeader = 8, kLeastFormatSize = 16, kByteRateOffset = 8;
    const auto refuse = [&](std::string_view reason) {
        return ContentError(std::string(path) + ".wav: " + std::string(reason));
    };
    if (wav.size() < kFileHeader || !wav.starts_with("RIFF") || wav.substr(8, 4) != "WAVE")
        throw refuse("not a WAV file");
    std::string_view format;
    for (size_t at = kFileHeader; at + kChunkHeader <= wav.size();) {
        const std::string_view kind = wav.substr(at, 4);
        const size_t size = LittleEndian32(wav, at + 4);
        at += kChunkHeader;
        if (size > wav.size() - at) break;
        if (kind == "fmt " && size >= kLeastFormatSize) format = wav.substr(at, kLeastFormatSize);
        const size_t byte_rate = format.empty() ? 0 : LittleEndian32(format, kByteRateOffset);
        if (kind == "data" && byte_rate > 0) {
            if (PlayingSeconds(format, size) > kLongestPlay)
                throw refuse("plays for longer than ten minutes");
            return static_cast<float>(size) / static_cast<float>(byte_rate);
        }
        at += size + size % 2;
    }
    throw refuse("not a WAV file");
}

/// The whole file, or nothing (said in the log) when there is none.
std::optional<std::string> ReadWav(std::string_view path) {
    std::optional<std::string> wav = Assets::Read(path, ".wav");
    if (!wav) Log::Warning("the sound {}.wav is missing", path);
    return wav;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) {
    const std::string key(path);
    auto& clips = World::Current().Service<std::map<std::string, std::shared_ptr<const AudioClip>>>();
    if (const auto known = clips.find(key); known != clips.end()) return known->second;
    std::optional<std::string> wav = ReadWav(path);
    return clips[key] = wav ? FromWav(key, std::move(*wav)) : nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::Read(std::string_view path) {
    const std::optional<std::string> wav = ReadWav(path);
    std::optional<std::string> file = Assets::Locate(path, ".wav");
    if (!wav || !file) return nullptr;
    // Read through all the same, so that a damaged file is found now rather than when it plays.
    const float length = WavSeconds(path, *wav);
    return std::make_shared<const AudioClip>(
        AudioClip{.path = std::string(path), .file = std::move(*file), .length = length});
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::string path, std::string wav) {
    const float length = WavSeconds(path, wav);
    return std::make_shared<const AudioClip>(
        AudioClip{.path = std::move(path), .wav = std::move(wav), .length = length});
}

}  // namespace engine

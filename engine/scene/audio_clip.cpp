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

std::optional<float> WavSeconds(std::string_view wav) {
    constexpr size_t kFileHeader = 12, kChunkHeader = 8, kLeastFormatSize = 16, kByteRateOffset = 8;
    if (wav.size() < kFileHeader || !wav.starts_with("RIFF") || wav.substr(8, 4) != "WAVE")
        return std::nullopt;
    size_t byte_rate = 0;
    for (size_t at = kFileHeader; at + kChunkHeader <= wav.size();) {
        const std::string_view kind = wav.substr(at, 4);
        const size_t size = LittleEndian32(wav, at + 4);
        at += kChunkHeader;
        if (size > wav.size() - at) break;
        if (kind == "fmt " && size >= kLeastFormatSize) byte_rate = LittleEndian32(wav, at + kByteRateOffset);
        if (kind == "data" && byte_rate > 0) return static_cast<float>(size) / static_cast<float>(byte_rate);
        at += size + size % 2;
    }
    return std::nullopt;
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
    const std::optional<float> length = WavSeconds(*wav);
    if (!length) throw ContentError(std::string(path) + ".wav: not a WAV file");
    return std::make_shared<const AudioClip>(
        AudioClip{.path = std::string(path), .file = std::move(*file), .length = *length});
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::string path, std::string wav) {
    const std::optional<float> length = WavSeconds(wav);
    if (!length) throw ContentError(path + ".wav: not a WAV file");
    return std::make_shared<const AudioClip>(
        AudioClip{.path = std::move(path), .wav = std::move(wav), .length = *length});
}

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct AudioClip {
    /// The asset `path`.wav, read once per world, or null if there is none. Throws a ContentError if it is
    /// damaged.
    static std::shared_ptr<const AudioClip> Load(std::string_view path);
    /// The same, read afresh and kept only by those who hold it, its sound left in its file and read from
    /// there when it is played: for music, which plays one track at a time, each of them megabytes.
    static std::shared_ptr<const AudioClip> Read(std::string_view path);
    /// A clip from the bytes of a WAV file that came from elsewhere, such as a package. Throws a ContentError
    /// if they are no WAV file, or one that would play for longer than ten minutes.
    static std::shared_ptr<const AudioClip> FromWav(std::string path, std::string wav);

    std::string path;
    std::string wav;   ///< The whole file, unless it is left in `file`.
    std::string file;  ///< Where the sound is read from when `wav` does not hold it.
    float length = 0;  ///< Seconds.
};

}  // namespace engine

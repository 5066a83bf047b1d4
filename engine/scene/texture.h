#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/image.h"

namespace engine {

/// A picture that a material paints its mesh with, kept in memory in 8-bit RGBA. Whoever changes its pixels
/// calls Changed, and the drawing side uploads it again before the next frame that shows it.
class Texture {
public:
    Texture(int width, int height, std::string name = {}, bool render_target = false)
        : image_(width, height), name_(std::move(name)), render_target_(render_target) {}
    explicit Texture(Image image, std::string name = {}, bool render_target = false)
        : image_(std::move(image)), name_(std::move(name)), render_target_(render_target) {}

    const Image& image() const { return image_; }
    /// For writing: call Changed afterwards.
    Image& pixels() { return image_; }
    void Changed() { ++revision_; }
    /// Replaces the whole picture, at whatever size it has.
    void Assign(Image image) {
        image_ = std::move(image);
        Changed();
    }

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    /// Drawn into rather than read from a file; such a texture is copied before it is handed out as a
    /// picture.
    bool render_target() const { return render_target_; }
    /// Counts the changes, so that an upload can tell whether it is stale.
    std::uint64_t revision() const { return revision_; }

private:
    Image image_;
    std::string name_;
    bool render_target_ = false;
    std::uint64_t revision_ = 1;
};

}  // namespace engine

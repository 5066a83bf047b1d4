#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/image.h"

namespace engine {

/// A picture that a material paints its mesh with, in 8-bit RGBA. The drawing side uploads what changed
/// (Image::Changed) before the next frame that shows it. A texture either owns its picture, which its user
/// writes through `pixels`, or shows one that something else draws into, such as a render target.
class Texture {
public:
    Texture(int width, int height, std::string name = {}) : Texture(Image(width, height), std::move(name)) {}
    explicit Texture(Image image, std::string name = {}, bool render_target = false)
        : owned_(std::make_shared<Image>(std::move(image))),
          shown_(owned_),
          name_(std::move(name)),
          render_target_(render_target) {}
    /// Shows a picture drawn elsewhere, and sees each change to it.
    Texture(std::shared_ptr<const Image> drawn, std::string name)
        : shown_(std::move(drawn)), name_(std::move(name)), render_target_(true) {}

    const Image& image() const { return *shown_; }
    const std::shared_ptr<const Image>& shown() const { return shown_; }
    /// For writing: call Changed afterwards. A texture that shows a drawn picture cannot be written.
    Image& pixels() {
        if (!owned_) throw std::logic_error("the texture " + name_ + " shows a picture drawn elsewhere");
        return *owned_;
    }
    void Changed() { pixels().Changed(); }

    int width() const { return shown_->width; }
    int height() const { return shown_->height; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    /// Drawn into rather than read from a file; such a texture is copied before it is handed out as a
    /// picture.
    bool render_target() const { return render_target_; }

private:
    std::shared_ptr<Image> owned_;
    std::shared_ptr<const Image> shown_;
    std::string name_;
    bool render_target_ = false;
};

}  // namespace engine

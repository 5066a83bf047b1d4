#pragma once

#include <memory>

#include "engine/core/image.h"
#include "engine/ui/widget.h"

namespace engine::ui {

/// Shows a picture made at run time; nothing until it is given one.
class Texture : public Widget {
public:
    static constexpr std::string_view kTypeName = "Texture";

    const std::shared_ptr<const Image>& image() const { return image_; }
    void SetImage(std::shared_ptr<const Image> image) {
        Restyle();
        image_ = std::move(image);
    }
    void SetImage(Image image) { SetImage(std::make_shared<const Image>(std::move(image))); }

    void Paint(Painter& painter, float opacity) const override;

private:
    std::shared_ptr<const Image> image_;
};

}  // namespace engine::ui

#pragma once

#include <string>

#include "engine/ui/atlas.h"
#include "engine/ui/sprite_mesh.h"
#include "engine/ui/widget.h"

namespace engine::ui {

/// Shows a picture from an atlas. Until it is given a size it has the natural size of whatever it shows.
class Sprite : public Widget {
public:
    static constexpr std::string_view kTypeName = "Sprite";

    const std::string& atlas() const { return atlas_; }
    const std::string& sprite_name() const { return name_; }
    /// An empty name draws nothing; so does a missing sprite, with a warning.
    void SetSprite(std::string name) { SetSprite(atlas_, std::move(name)); }
    void SetSprite(std::string atlas, std::string name);
    /// A picture from outside the atlases, which must live as long as the program; its path becomes the
    /// sprite's name. Null draws nothing.
    void SetArt(const SpriteArt* art);
    /// Null when nothing is drawn.
    const SpriteArt* art() const { return art_; }

    Vec2 size() const override;
    void SetSize(Vec2 size) override;
    void ResizeToNatural();

    Fill fill() const { return fill_; }
    void SetFill(Fill fill);
    float fill_amount() const { return fill_amount_; }
    void SetFillAmount(float amount);

    /// 1 leaves the picture as it is; about 10 makes it white.
    float whiteness() const { return whiteness_; }
    void SetWhiteness(float whiteness);

    void Paint(Painter& painter, float opacity) const override;
    void Load(const Data& data) override;
    bool SetProperty(std::string_view name, const Vec4& value) override;

private:
    std::string atlas_{Atlas::kCommon};
    std::string name_;
    const SpriteArt* art_ = nullptr;
    bool sized_ = false;
    bool keep_aspect_ = false;
    Fill fill_ = Fill::kNone;
    float fill_amount_ = 1;
    float whiteness_ = 1;
};

}  // namespace engine::ui

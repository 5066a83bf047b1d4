#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/lobby/widgets/widget_factory.h"

namespace game {

/// Binds the click of an icon's child: `{"icon", Bind<Object&>(&ItemPanel::SelectItem)}`; `{}` binds nothing.
struct IconClick {
    std::string path;
    WidgetBinder::WidgetAction action;
};

/// Makes the icons of items, rewards and roles and the cup badges, and knows which atlas holds a sprite.
///
/// A `frame` is a quality: 1 blue, 2 purple, 3 yellow, and 11 to 13 their special forms.
class IconPanel : public WidgetFactory {
public:
    static inline Ref<IconPanel> Instance;
    /// Added to a quality for its special form.
    static constexpr int kSpecialQuality = 10;

    void OnInit() override;

    /// A new icon showing the sprite `icon_`; empty for an unknown model. A count shows only above 1.
    /// A click on a reward icon opens the detail card named by its first child (see reward_icons.h).
    Ref<Object> GetIcon(std::string_view icon_name, const IconClick& click_parm, const std::string& icon_,
                        std::optional<int> frame = {}, std::optional<int> num = {});
    /// Dresses an icon again, even one whose "icon" child has been renamed.
    Ref<Object> GetIcon(Object& icon_res, std::string_view icon_name, const IconClick& click_parm,
                        const std::string& icon_, std::optional<int> frame = {}, std::optional<int> num = {});
    /// Changes the children "icon" and "frame" of an icon that is part of another screen's template.
    void ModifyIcon(Ref<Object> icon_temp, const std::string& icon_, std::optional<int> frame = {}) const;

    /// The atlas that holds the sprite, or else the fallback one.
    const std::string& GetAltas(std::string_view icon) const;
    /// Shows the picture, whichever atlas holds it.
    static void SetIcon(Sprite& sprite, const std::string& icon);

    /// Opens the detail card of the key that is the object's name.
    void CheckItem(Object& obj);

    /// A badge with its fan of stars, named "1" and up. `is_show` lights them all.
    Object& GetCup(int id, bool is_show, bool is_big, bool is_Ani) const;
    /// The tier's name with a small emblem and a row of stars.
    Object& GetCupInf(int id) const;
    /// Dresses an emblem with the children "num" and "star_root", and the label of its tier's name.
    static void ShowCupSummary(Object& emblem, Label& name, int id);

    /// `color` is a quality's last digit.
    static void InitQualityLabel(Ref<Label> name_label, int color);
    static void InitVipLabel(Ref<Label> name_label, int color);
    /// `icon_name` is the tier's ribbon.
    static void InitCupLabel(std::string_view icon_name, Ref<Label> cup_label);

private:
    void Dress(Object& widget, Object& picture, std::string_view icon_name, const IconClick& click_parm,
               std::optional<int> frame, std::optional<int> num);

    std::vector<std::string> altas_list;
    std::vector<std::string> NewAltas_list;  ///< Searched first.
};

}  // namespace game

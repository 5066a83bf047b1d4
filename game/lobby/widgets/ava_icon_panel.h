#pragma once

#include <optional>
#include <string_view>

#include "game/lobby/widgets/widget_factory.h"

namespace game {

struct t_avatar;

/// Makes player portraits. `avatar_` is a row of t_avatar and `frame` one of t_toukuang; a row that is
/// missing leaves its picture as it was. `sex` is 0 for male and 1 for female. Pictures are never fetched, so
/// `avatar_url` is "".
class AvaIconPanel : public WidgetFactory {
public:
    static inline Ref<AvaIconPanel> Instance;

    void OnInit() override;

    /// A new portrait without a sex badge; empty for an unknown model.
    Ref<Object> GetAvatar(std::string_view avatar_name, WidgetAction click_fun, int avatar_,
                          std::string_view avatar_url, std::optional<int> frame);
    /// The same, with the click passing through the gate of the panel `t`.
    Ref<Object> GetAvatar(std::string_view avatar_name, int avatar_, std::string_view avatar_url,
                          std::optional<int> frame, Ref<BEventListener> t = nullptr,
                          WidgetAction click_fun = {});
    /// Only a boy's badge shows.
    Ref<Object> GetAvatarSex(std::string_view avatar_name, WidgetAction click_fun, int avatar_,
                             std::string_view avatar_url, std::optional<int> frame, int sex);

    /// Shows another player in a portrait that `GetAvatarSex` made from the model `avatar_name`, just as a
    /// new one with `click_fun` would show them; false, leaving it as it is, when it is no copy of that
    /// model.
    bool RedressAvatarSex(Object& portrait, std::string_view avatar_name, WidgetAction click_fun, int avatar_,
                          std::optional<int> frame, int sex) const;

    /// Dresses a portrait again. Only a girl's sex changes the badge.
    void ModifyAvatar(Ref<Object> avatar_t, int avatar_, std::string_view avatar_url,
                      std::optional<int> frame, int sex) const;

    static const t_avatar* GetIcon(int avatar);

private:
    Ref<Object> MakePortrait(std::string_view avatar_name, int avatar_, std::optional<int> frame,
                             Ref<WidgetBinder> binder, WidgetAction click_fun) const;
};

}  // namespace game

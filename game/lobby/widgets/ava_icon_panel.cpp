/*
 * Builds a portrait by copying a named model and dressing the copy with the pictures of an avatar
 * row and a frame row. Both `GetAvatar` forms end in `MakePortrait`, which clones, dresses, binds
 * the click and hides the badge; `GetAvatarSex` then turns the badge on for a boy.
 * `RedressAvatarSex` reaches the same result on an existing copy by first putting back what the
 * model had, while `ModifyAvatar` dresses over whatever is there.
 */
#include "game/lobby/widgets/ava_icon_panel.h"

#include "engine/core/launch_resets.h"
#include "engine/ui/listener.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/shell/lua_ui_behaviour.h"

namespace game {
namespace {

// The constant is never read: its initializer registers `Instance` with the launch resets when the
// program loads.
[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("AvaIconPanel", AvaIconPanel::Instance);

constexpr int kMale = 0;
constexpr int kFemale = 1;

// Each picture is looked up on its own, so a missing avatar row doesn't stop the frame from
// changing, and the reverse. An empty `frame` skips the lookup and counts as a missing row.
void Dress(Object& portrait, int avatar, std::optional<int> frame, bool natural_frame) {
    if (const t_avatar* row = AvaIconPanel::GetIcon(avatar)) {
        IconPanel::SetIcon(portrait.Get<Sprite>("avatar"), row->icon);
    }
    if (const t_toukuang* row = frame ? Config::get_t_toukuang(*frame) : nullptr) {
        Sprite& border = portrait.Get<Sprite>("frame");
        IconPanel::SetIcon(border, row->big_icon);
        // The size follows the new picture, so it has to come after `SetIcon`.
        if (natural_frame) border.ResizeToNatural();
    }
}

// Callers that need a clean start hide "sex" first, because this can turn the badge on but never
// off.
void ShowBadge(Object& portrait, const char* sprite) {
    Sprite& badge = portrait.Get<Sprite>("sex");
    badge.SetSprite(sprite);
    badge.object().SetActive(true);
}

}  // namespace

void AvaIconPanel::OnInit() {
    Instance = this;
    WidgetFactory::OnInit();
}

// The click is bound through this widget's own behaviour, where the other form takes the caller's
// panel.
Ref<Object> AvaIconPanel::GetAvatar(std::string_view avatar_name, WidgetAction click_fun, int avatar_,
                                    std::string_view /*avatar_url*/, std::optional<int> frame) {
    return MakePortrait(avatar_name, avatar_, frame, Get<LuaUIBehaviour>(), std::move(click_fun));
}

// With a null `t` nothing is registered and `click_fun` is dropped, so the portrait takes no click
// from here.
Ref<Object> AvaIconPanel::GetAvatar(std::string_view avatar_name, int avatar_,
                                    std::string_view /*avatar_url*/, std::optional<int> frame,
                                    Ref<BEventListener> t, WidgetAction click_fun) {
    return MakePortrait(avatar_name, avatar_, frame, t, std::move(click_fun));
}

Ref<Object> AvaIconPanel::GetAvatarSex(std::string_view avatar_name, WidgetAction click_fun, int avatar_,
                                       std::string_view avatar_url, std::optional<int> frame, int sex) {
    const Ref<Object> portrait = GetAvatar(avatar_name, std::move(click_fun), avatar_, avatar_url, frame);
    if (portrait && sex == kMale) ShowBadge(*portrait, "boy_icon");
    return portrait;
}

// Undoes on the old portrait what dressing may have changed, then repeats the steps of
// `MakePortrait` and `GetAvatarSex`. The child count is compared before anything is touched, which
// is why a false result leaves the portrait as it was.
bool AvaIconPanel::RedressAvatarSex(Object& portrait, std::string_view avatar_name, WidgetAction click_fun,
                                    int avatar_, std::optional<int> frame, int sex) const {
    const Ref<Object> model = Model(avatar_name);
    if (!model || model->child_count() != portrait.child_count()) return false;
    // Back to the model's names and pictures first: a row that is missing leaves a picture as it was.
    for (int i = 0; i < model->child_count(); ++i) {
        const Object& from = model->child(i);
        Object& part = portrait.child(i);
        // Names go back before the lookups by name further down, which would otherwise miss a
        // child that was renamed.
        part.SetName(from.name());
        const Ref<Sprite> was = from.GetComponent<Sprite>();
        const Ref<Sprite> sprite = part.GetComponent<Sprite>();
        if (was && sprite) sprite->SetSprite(was->atlas(), was->sprite_name());
    }
    const bool natural_frame = avatar_name != "social_res";
    // An earlier `Dress` may have resized the border to its picture; if the new frame has no row,
    // nothing would bring the model's size back. The "social_res" border is never resized on this
    // path, so it needs no reset.
    if (natural_frame) portrait.Get<Sprite>("frame").SetSize(model->Get<Sprite>("frame").size());
    Dress(portrait, avatar_, frame, natural_frame);
    Object& picture = portrait.Child("avatar");
    if (click_fun) {
        Get<LuaUIBehaviour>().RegisterOnClick(picture, std::move(click_fun));
    } else if (const Ref<ui::Listener> clicks = picture.GetComponent<ui::Listener>()) {
        // A new one with no action takes no clicks.
        clicks->on_click = {};
    }
    // The portrait may still show the last player's badge, so it is hidden before the new player's
    // sex is looked at.
    SetActive(portrait.Find("sex"), false);
    if (sex == kMale) ShowBadge(portrait, "boy_icon");
    return true;
}

void AvaIconPanel::ModifyAvatar(Ref<Object> avatar_t, int avatar_, std::string_view /*avatar_url*/,
                                std::optional<int> frame, int sex) const {
    if (!avatar_t) return;
    Dress(*avatar_t, avatar_, frame, /*natural_frame=*/true);
    if (sex == kFemale) ShowBadge(*avatar_t, "girl_icon");
}

const t_avatar* AvaIconPanel::GetIcon(int avatar) { return Config::get_t_avatar(avatar); }

// An empty clone ends it here, and the callers pass the empty reference on. The badge is hidden
// last, whatever the model shows, so that a caller who wants one asks for it.
Ref<Object> AvaIconPanel::MakePortrait(std::string_view avatar_name, int avatar_, std::optional<int> frame,
                                       Ref<WidgetBinder> binder, WidgetAction click_fun) const {
    const Ref<Object> portrait = CloneModel(avatar_name);
    if (!portrait) return nullptr;
    Dress(*portrait, avatar_, frame, /*natural_frame=*/avatar_name != "social_res");
    if (binder) binder->RegisterOnClick(portrait->Child("avatar"), std::move(click_fun));
    SetActive(portrait->Find("sex"), false);
    return portrait;
}

}  // namespace game

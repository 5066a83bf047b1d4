/*
 * Clones icon models or redresses existing icons, finds the atlas that holds each sprite, and
 * opens the detail card when a reward's picture is clicked. Both GetIcon overloads set the picture
 * first and then share Dress for the click, count and frame. OnInit has to run before the rest,
 * since it fills the atlas lists and sets the Instance that the static SetIcon goes through.
 */
#include "game/lobby/widgets/icon_panel.h"

#include <map>

#include "engine/core/launch_resets.h"
#include "game/shell/lua_ui_behaviour.h"

namespace game {
namespace {

[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("IconPanel", IconPanel::Instance);

constexpr size_t kFallbackAtlas = 1;

const std::map<int, std::string> kFrames = {
    {1, "djframe-blue"},     {2, "djframe-purple"},     {3, "djframe-y"},
    {11, "djframe-blue_sp"}, {12, "djframe-purple_sp"}, {13, "djframe-y_sp"},
};

/// The key of kFrames, which may lack it.
int FrameKey(int quality) {
    // Above 10 just the last digit counts: 23 gives 10 + 3 = 13, the special yellow, while 20
    // gives 10, which has no frame.
    constexpr int kSpecial = IconPanel::kSpecialQuality;
    return quality > kSpecial ? kSpecial + quality % kSpecial : quality;
}

void SetFrame(Object& widget, int quality) {
    const auto frame = kFrames.find(FrameKey(quality));
    if (frame != kFrames.end()) widget.Get<Sprite>("frame").SetSprite(frame->second);
}

std::vector<std::string> AtlasesUnder(const Object& root) {
    std::vector<std::string> atlases;
    for (const Ref<Object>& child : root.children()) atlases.push_back(child->Get<Sprite>().atlas());
    return atlases;
}

Ref<Object> ReportUnknown(std::string_view icon_name) {
    Log::Error("{}:=====null", icon_name);
    return nullptr;
}

}  // namespace

void IconPanel::OnInit() {
    Instance = this;
    WidgetFactory::OnInit();
    altas_list = AtlasesUnder(Child("altas_root"));
    NewAltas_list = AtlasesUnder(Child("new_altas_root"));
}

Ref<Object> IconPanel::GetIcon(std::string_view icon_name, const IconClick& click_parm,
                               const std::string& icon_, std::optional<int> frame, std::optional<int> num) {
    const Ref<Object> widget = CloneModel(icon_name);
    if (!widget) return ReportUnknown(icon_name);
    Sprite& picture = widget->Get<Sprite>("icon");
    // A battle item keeps the atlas its model was made with, so the lists are not searched for it.
    picture.SetSprite(icon_name == "battle_item_res" ? picture.atlas() : GetAltas(icon_), icon_);
    Dress(*widget, picture.object(), icon_name, click_parm, frame, num);
    return widget;
}

Ref<Object> IconPanel::GetIcon(Object& icon_res, std::string_view icon_name, const IconClick& click_parm,
                               const std::string& icon_, std::optional<int> frame, std::optional<int> num) {
    if (!HasModel(icon_name)) return ReportUnknown(icon_name);
    const Ref<Object> named = icon_res.Find("icon");
    // CheckItem reads the detail key from the picture's name, so a reward's picture may no longer
    // be called "icon"; the first child then stands in for it.
    Object& picture = named ? *named : icon_res.child(0);
    SetIcon(picture.Get<Sprite>(), icon_);
    Dress(icon_res, picture, icon_name, click_parm, frame, num);
    return icon_res;
}

void IconPanel::Dress(Object& widget, Object& picture, std::string_view icon_name,
                      const IconClick& click_parm, std::optional<int> frame, std::optional<int> num) {
    LuaUIBehaviour& binder = Get<LuaUIBehaviour>();
    binder.RegisterOnClick(widget.Find(click_parm.path), click_parm.action);
    if (icon_name == "reward_res" || icon_name == "gain_reward_res") {
        binder.RegisterOnClick(picture, {this, &IconPanel::CheckItem});
    }
    // Without a count the label is not touched, so an icon dressed again keeps the one it had.
    if (num) {
        widget.Child("num").SetActive(*num > 1);
        widget.Get<Label>("num").SetText(std::to_string(*num));
    }
    if (frame) {
        // A special quality that has no frame falls back to 11: both 14 and 20 end up special
        // blue. A plain one without a frame, such as 0 or 4, leaves the frame as it was.
        const bool unknown_special = *frame > kSpecialQuality && !kFrames.contains(FrameKey(*frame));
        SetFrame(widget, unknown_special ? kSpecialQuality + 1 : *frame);
    }
}

void IconPanel::ModifyIcon(Ref<Object> icon_temp, const std::string& icon_, std::optional<int> frame) const {
    if (!icon_temp) return;
    SetIcon(icon_temp->Get<Sprite>("icon"), icon_);
    // Dress's fallback does not apply here: a quality of 14 keeps the frame already shown.
    if (frame) SetFrame(*icon_temp, *frame);
}

const std::string& IconPanel::GetAltas(std::string_view icon) const {
    for (const auto* list : {&NewAltas_list, &altas_list}) {
        for (const std::string& atlas : *list) {
            if (ui::Atlas::Has(atlas, icon)) return atlas;
        }
    }
    // at() throws when "altas_root" has fewer than two children.
    return altas_list.at(kFallbackAtlas);
}

void IconPanel::SetIcon(Sprite& sprite, const std::string& icon) {
    sprite.SetSprite(Instance->GetAltas(icon), icon);
}

void IconPanel::CheckItem(Object& obj) { GUIRoot::ShowGUI("DetailPanel", {obj.name()}); }

}  // namespace game

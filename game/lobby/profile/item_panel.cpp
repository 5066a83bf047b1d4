/*
 * Lists the player's items and fashions by tab, shows the selected one and offers to sell, use or
 * wear it. SelectPage sets the page and InitListPanel clears the screen and refills it through
 * ListEntry, which reuses widgets from two pools. The fill then selects an entry, and
 * InitInforPanel draws its details and the buttons that fit. Wearing goes through the server:
 * OperateEffect keeps what it asked for, and SMSG_FASHION_ON applies it to the player, the hall
 * and the list.
 */
#include "game/lobby/profile/item_panel.h"

#include <utility>

#include "engine/core/parse_number.h"
#include "game/data/rules/possessions.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/hall/hall_scene.h"
#include "game/lobby/profile/side_camera.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/proto/profile.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/map_manager.h"

namespace game {
namespace {

/// Items of this type are never listed.
constexpr int kHiddenItemType = 5001;

/// The tabs, in order, and the fashion kind that each lists.
struct Tab {
    // Given to the tab's clone as its name, by which Click finds the page again.
    const char* button;
    const char* text;
    // Compared with a fashion row's type. The items' tab does not use it.
    int kind;
};
// A page is the index here plus one and differs from the kind: page 3 lists kind 3, but page 4
// lists kind 2.
constexpr Tab kTabs[] = {
    {"item_btn", "ItemPanel_001", 0},
    {"ball_btn", "ItemPanel_002", 1},
    {"weapon_btn", "ItemPanel_003", 3},
    {"effect_btn", "ItemPanel_004", 2},
};

/// The label of each fashion kind.
const char* KindText(int kind) {
    switch (kind) {
        case 1:
            return "ItemPanel_008";
        case 2:
            return "ItemPanel_009";
        default:
            return "ItemPanel_010";
    }
}
constexpr int kWeaponKind = 3;

// The worn list is indexed by kind. A kind outside it gives 0, the same id that a request sends to
// take a fashion off.
int Worn(int kind) {
    const auto& worn = self::player->fashion_on();
    return kind >= 0 && kind < worn.size() ? worn[kind] : 0;
}

void PaintTab(Object& tab, bool chosen) {
    tab.Child("Selected").SetActive(chosen);
    Label& label = tab.Get<Label>("Label");
    label.gradient = {
        .enabled = true, .top = Color::Rgb(0xFFFFFF), .bottom = Color::Rgb(chosen ? 0x61BBED : 0x487EBA)};
    label.effect_color = Color::Rgb(chosen ? 0x1993DC : 0x0D54A4);
}

}  // namespace

void ItemPanel::OnInit() {
    LuaHelper::GetMapManager()->SetTargetCam(SideCameraOffset());
    ShowBackBar(BackPanel::kNameOnly);

    Object& tabs = Child("Anchor_left/left_panel");
    Object& model = tabs.Child("btn_res");
    for (size_t i = 0; i < std::size(kTabs); ++i) {
        Object& tab = model.Clone(tabs);
        tab.SetLocalScale(Vec3(1));
        tab.SetName(kTabs[i].button);
        tab.Get<Label>("Label").SetText(ScriptText(kTabs[i].text));
        tab.SetActive(true);
        OnClick(tab, &ItemPanel::Click);
        // Kept in the order of kTabs, as SelectPage works out the page from the position here.
        page_btn_.emplace_back(&tab);
    }
    tabs.Get<Grid>().Reposition();

    pack_ = Child("Anchor_right/pack_panel");
    grid_ = pack_->Child("item_view/content");
    info_ = Child("Anchor_top_right/infor_panel");
    OnClick("Anchor_top_right/equip_panel/operate_btn", &ItemPanel::OperateEffect);
    OnClick("Anchor_top_right/single_sell_panel/sell_btn", &ItemPanel::Sell);
    OnClick("Anchor_top_right/double_sell_panel/sell_btn", &ItemPanel::Sell);
    OnClick("Anchor_top_right/double_sell_panel/use_btn", &ItemPanel::Use);
    for (const char* area : {"single_sell_panel", "double_sell_panel", "equip_panel", "infor_panel"})
        SetActive(Child("Anchor_top_right").Child(area), false);
    SetActive(pack_, false);

    OnReply(opclient_t::SMSG_FASHION_ON, &ItemPanel::SMSG_FASHION_ON);
    OnMessage(BackPanel::kRechargeMessage, &ItemPanel::Recharge);
    OnMessage("team_join_msg", &ItemPanel::TeamJoin);
    // Comes last, because filling the first page needs the tabs, the pack, the grid and the
    // details panel found above.
    SelectPage(kItems);
}

void ItemPanel::OnDestroy() {
    pre_item_ = nullptr;
    cur_item_id_ = 0;
    page_btn_.clear();
}

void ItemPanel::Back() {
    CloseWithBar();
    GUIRoot::ShowGUI("HallPanel", {});
}

void ItemPanel::Click(Object& button) {
    for (size_t i = 0; i < std::size(kTabs); ++i) {
        if (button.name() == kTabs[i].button) return SelectPage(static_cast<int>(i) + 1);
    }
}

void ItemPanel::SelectPage(int page) {
    for (size_t i = 0; i < page_btn_.size(); ++i) PaintTab(*page_btn_[i], static_cast<int>(i) + 1 == page);
    cur_page_ = page;
    InitListPanel();
}

void ItemPanel::InitListPanel() {
    // The selected widget is forgotten but cur_item_id_ is kept, so a refill can select the same
    // entry again.
    pre_item_ = nullptr;
    // Hidden up front because a tab with no entries selects nothing and would otherwise keep the
    // last details on screen.
    SetActive(info_, false);
    for (const char* area : {"single_sell_panel", "double_sell_panel", "equip_panel"})
        SetActive(Child("Anchor_top_right").Child(area), false);
    SetActive(pack_->Child("empty_tip"), false);
    // Both pools hang under the same grid, so the widgets of the tab left behind must be hidden
    // too.
    for (auto* pool : {&itemResList, &effectResList}) {
        for (const Ref<Object>& widget : *pool) widget->SetActive(false);
    }
    pack_->Get<ScrollView>("item_view").StopSpring();
    if (cur_page_ == kItems) {
        InitItemList();
    } else if (cur_page_ >= kBalls && cur_page_ <= kEffects) {
        InitEffectList(kTabs[cur_page_ - 1].kind);
    }
}

// Gives the widget for one place in the list, from the pool if it has one there and new otherwise.
// Callers count the index up by one from 0, so a new widget lands in the pool at that same index.
// With five pooled and three entries, the last two stay hidden from InitListPanel.
Object& ItemPanel::ListEntry(std::vector<Ref<Object>>& pool, size_t index, std::string_view model,
                             const tdic_reward& row, std::optional<int> count) {
    const IconClick click{"icon", Bind<Object&>(&ItemPanel::SelectItem)};
    Ref<Object> widget;
    if (index < pool.size()) {
        widget = IconPanel::Instance->GetIcon(*pool[index], model, click, row.icon, row.color, count);
    } else {
        widget = IconPanel::Instance->GetIcon(model, click, row.icon, row.color, count);
        widget->SetParent(grid_);
        pool.push_back(widget);
    }
    // Keeps the order under the grid equal to the order of the list, since two pools share that
    // parent.
    widget->SetSiblingIndex(static_cast<int>(index));
    widget->SetLocalScale(pack_->Child("entry_scale").local_scale());
    const Ref<Object> picture = widget->child_count() > 0 ? widget->child(0) : Ref<Object>{};
    if (picture) {
        // The id travels in the picture's name, and SelectItem parses it from there.
        picture->SetName(std::to_string(row.id));
        picture->SetActive(true);
    }
    widget->SetActive(true);
    return *widget;
}

void ItemPanel::InitItemList() {
    Object* candidate = nullptr;
    size_t listed = 0;
    for (const int id : Config::t_item_ids) {
        const tdic_item* item = Config::get_t_item(id);
        const int count = self::get_item_num(id);
        if (!item || count <= 0 || item->type == kHiddenItemType) continue;
        Object& entry = ListEntry(itemResList, listed++, "item_res", *item, count);
        Object& picture = entry.child(0);
        // A drag that starts on an entry is passed on to the scroll view, so the list can be moved
        // from there as well.
        OnDrag(entry, [this](Vec2 delta) { pack_->Get<ScrollView>("item_view").MoveBy(delta); });
        // The first entry is the default and the one selected before replaces it. An item whose
        // count has fallen to 0 is no longer listed, so the choice then falls on the first.
        if (!candidate || id == cur_item_id_) candidate = &picture;
    }
    if (candidate) SelectItem(*candidate);
    SetActive(pack_->Child("empty_tip"), listed == 0);
    SetActive(pack_, true);
    grid_->Get<Grid>().Reposition();
}

void ItemPanel::InitEffectList(int kind) {
    Object* candidate = nullptr;
    size_t listed = 0;
    for (const int id : Config::t_fashion_ids) {
        const t_fashion* fashion = Config::get_t_fashion(id);
        // Lists what is owned of this kind; a fashion has no count, so ListEntry gets none.
        if (!fashion || fashion->type != kind || !self::has_fashion(id)) continue;
        Object& entry = ListEntry(effectResList, listed++, "effect_res", *fashion, std::nullopt);
        entry.Child("equip_tip").SetActive(Worn(kind) == id);
        if (!candidate || id == cur_item_id_) candidate = &entry.child(0);
    }
    if (candidate) SelectItem(*candidate);
    SetActive(pack_->Child("empty_tip"), listed == 0);
    SetActive(pack_, true);
    grid_->Get<Grid>().Reposition();
}

void ItemPanel::SelectItem(Object& clicked) {
    // The pictures are what gets tapped, while the selection icon sits beside them under the
    // entry, hence the parent.
    if (pre_item_ && pre_item_->parent()) SetActive(pre_item_->parent()->Child("select_icon"), false);
    pre_item_ = &clicked;
    SetActive(clicked.parent()->Child("select_icon"), true);
    cur_item_id_ = engine::ParseNumber<int>(clicked.name());
    InitInforPanel();
}

// Hides the optional parts and the three button areas first, since the branches below only switch
// on what the selected entry needs. An id without a row ends there, with the details left as they
// were.
void ItemPanel::InitInforPanel() {
    Object& top = Child("Anchor_top_right");
    for (const char* area : {"single_sell_panel", "double_sell_panel", "equip_panel"})
        SetActive(top.Child(area), false);
    for (const char* part : {"limit_time", "sell_value", "item_icon/equip_tip"})
        SetActive(info_->Child(part), false);

    // Items and fashions come from different tables; the cast to the shared base gives both
    // branches one type.
    const tdic_reward* row = cur_page_ == kItems
                                 ? static_cast<const tdic_reward*>(Config::get_t_item(cur_item_id_))
                                 : Config::get_t_fashion(cur_item_id_);
    if (!row) return;
    IconPanel::Instance->ModifyIcon(&info_->Child("item_icon"), row->icon, row->color);
    const Ref<Label> name = info_->Get<Label>("item_name");
    name->SetText(row->name);
    // The remainder leaves the plain quality: a colour of kSpecialQuality + 1 is labelled like
    // colour 1.
    IconPanel::InitQualityLabel(name, row->color % IconPanel::kSpecialQuality);
    SetText(info_->Child("desc"), cur_page_ == kItems ? row->desc : row->desc1);

    if (cur_page_ != kItems) {
        const bool worn = Worn(row->type) == row->id;
        SetActive(info_->Child("item_icon/equip_tip"), worn);
        Object& button = top.Child("equip_panel/operate_btn");
        SetTextKey(button.Child("Label"), worn ? "ItemPanel_006" : "ItemPanel_007");
        button.Get<Sprite>().SetSprite(worn ? "b1_red" : "b1");
        SetTextKey(info_->Child("item_amount"), KindText(row->type));
        SetActive(top.Child("equip_panel"), true);
    } else {
        SetText(info_->Child("item_amount"),
                ScriptText("ItemPanel_005") + " " + std::to_string(self::get_item_num(row->id)));
        // An item without a selling price gets neither area, so it has no sell button and no use
        // button.
        if (row->sell > 0) {
            Object& value = info_->Child("sell_value");
            if (const tdic_resource* resource = Config::get_t_resource(row->sell_type)) {
                IconPanel::SetIcon(value.Get<Sprite>("icon"), resource->small_icon);
                // A colour missing from the table leaves the price without a prefix.
                const auto color = self::font_color.find(resource->color);
                SetText(value,
                        (color == self::font_color.end() ? "" : color->second) + std::to_string(row->sell));
            }
            value.SetActive(true);
            // An item box gets the area with both buttons, other items the one that just sells.
            SetActive(top.Child(row->type == kItemBox ? "double_sell_panel" : "single_sell_panel"), true);
        }
    }
    SetActive(info_, true);
}

void ItemPanel::OperateEffect() {
    const t_fashion* fashion = Config::get_t_fashion(cur_item_id_);
    if (cur_page_ == kItems || !fashion) return;
    protocol::game::cmsg_fashion_on request;
    // The one button toggles: for a fashion already worn the request carries id 0, which takes it
    // off, and otherwise the fashion's own id.
    request.set_id(Worn(fashion->type) == fashion->id ? 0 : fashion->id);
    request.set_type(fashion->type);
    // The handler takes kind and id from here, so a selection changed during the wait does not
    // alter what is applied.
    asked_ = {request.type(), request.id()};
    GameTcp::Send(opclient_t::CMSG_FASHION_ON, request, {opclient_t::SMSG_FASHION_ON});
}

void ItemPanel::SMSG_FASHION_ON() {
    // Emptied as it is read, so an answer with no request pending does nothing.
    const auto asked = std::exchange(asked_, std::nullopt);
    if (!asked) return;
    const auto [kind, id] = *asked;
    // The player's record changes first, so that the hall and the refilled list are redrawn after
    // it.
    rules::WearFashion(*self::player, kind, id);
    if (kind == kWeaponKind) HallScene::Instance().ChangeWeapon();
    HallScene::Instance().RemoveFashion();
    HallScene::Instance().AddFashion();
    // Moves the worn tip and updates the button. The items' tab shows neither, so it is left
    // alone.
    if (cur_page_ != kItems) InitListPanel();
}

// Hands over the selected id together with this panel's Refresh as a callback.
void ItemPanel::Sell() { GUIRoot::ShowGUI("SellPanel", {cur_item_id_, Action{this, &ItemPanel::Refresh}}); }

void ItemPanel::Use() { GUIRoot::ShowGUI("UsePanel", {cur_item_id_, Action{this, &ItemPanel::Refresh}}); }

}  // namespace game

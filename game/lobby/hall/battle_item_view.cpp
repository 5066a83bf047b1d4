/*
 * Fills a pop-up with an icon for each battle item in the table and shows the details of the
 * chosen one. The icons are kept between openings, and the name of an icon's first child carries
 * the item id, which SelectItem parses back. Each opening drops the old choice and picks the first
 * icon.
 */
#include "game/lobby/hall/battle_item_view.h"

#include "engine/core/parse_number.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"

namespace game {
namespace {

constexpr int kBattleItemType = 2001;
/// The tables colour descriptions for the detail card.
std::string Recoloured(std::string text) {
    text = TimeUtil::string_replace(text, "[c2e5ed]", "[ffffff]");
    text = TimeUtil::string_replace(text, "[5bd300]", "[ffffff]");
    return TimeUtil::string_replace(text, "[e4ac01]", "[9bff84]");
}

}  // namespace

BattleItemView::BattleItemView(BEventListener& hall) : hall_(hall), view_(hall, hall.Child("item_panel")) {
    // The handler holds `this`, so the view must stay where it was built; the hall constructs it
    // in place.
    hall.OnClick(view_.main_panel().Child("close_btn"), [this] { HideItemPanel(); });
}

void BattleItemView::OpenItemPanel() {
    view_.Open();
    InitItemPanel();
}

void BattleItemView::HideItemPanel() {
    view_.Close();
    ClearSelection();
}

void BattleItemView::InitItemPanel() {
    view_.root().Child("bg").SetActive(true);
    ClearSelection();
    for (const Ref<Object>& icon : itemList) icon->SetActive(false);
    view_.main_panel().Get<ScrollView>("item_view").StopSpring();

    Grid& content = view_.main_panel().Get<Grid>("item_view/content");
    const IconClick click{"icon", hall_.Bind<Object&>([this](Object& picture) { SelectItem(picture); })};
    size_t count = 0;
    for (const int id : Config::t_item_ids) {
        const tdic_item& item = *Config::get_t_item(id);
        if (item.type != kBattleItemType) continue;
        // Grows the pool only when it runs out: three items make three icons at the first opening
        // and none at the second. A reused icon gets a new name but keeps its picture, which
        // relies on the table listing the same items in the same order.
        if (count == itemList.size())
            itemList.push_back(
                IconPanel::Instance->GetIcon("battle_item_res", click, item.icon, item.color, 0));
        Attach(*itemList[count++], content.object()).child(0).SetName(std::to_string(id));
    }
    content.Reposition();
    if (count > 0) SelectItem(itemList.front()->child(0));
}

void BattleItemView::SelectItem(Object& picture) {
    // Must run before `pre_select_item` changes, as it uses the old value to switch off that
    // icon's mark.
    ClearSelection();
    pre_select_item = picture;
    picture.Child("../select_icon").SetActive(true);

    item_select_id = engine::ParseNumber<int>(picture.name());
    const tdic_item& item = *Config::get_t_item(item_select_id);
    const Object& main = view_.main_panel();
    main.Get<Label>("name").SetText("[bd985b]" + item.name);
    main.Get<Label>("desc").SetText(Recoloured(item.desc));
    const Sprite& art = picture.Get<Sprite>();
    main.Get<Sprite>("show_battle_item/icon").SetSprite(art.atlas(), art.sprite_name());
    main.Get<Sprite>("show_battle_item/frame").SetSprite(picture.Get<Sprite>("../frame").sprite_name());
}

void BattleItemView::ClearSelection() {
    if (pre_select_item) pre_select_item->Child("../select_icon").SetActive(false);
    pre_select_item = nullptr;
    item_select_id = 0;
}

}  // namespace game

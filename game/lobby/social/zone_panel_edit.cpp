// The own profile's edits: the name behind its rename card, sex and region, and the signature. The store
// changes only when the server's reply comes.

#include "engine/core/parse_number.h"
#include "engine/core/utf8.h"
#include "engine/ui/popup_list.h"
#include "game/data/rules/profile_rules.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/social/zone_panel.h"
#include "game/lobby/widgets/back_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/lobby/widgets/top_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/profile.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/nav_util_ui.h"

namespace game {
namespace {

using namespace protocol::game;

// How many region cells are added at a time, when the editor opens and again each time the list is
// dragged to its end.
constexpr int kRegionPage = 30;

}  // namespace

// Starts with an empty input, so text from a cancelled attempt does not come back. The tip depends
// on whether the player has renamed before, and the card count is read afresh on each opening.
void ZonePanel::OpenNamePanel() {
    Object& dialog = Child("name_panel");
    TextInput& input = dialog.Get<TextInput>("name");
    input.SetValue("");
    SetTextKey(dialog.Child("name/Label"), "ZonePanel_018");
    const int renames = self::player->change_name_num();
    if (renames == 0) SetTextKey(dialog.Child("use_tip"), "ZonePanel_010");
    if (renames > 0) SetTextKey(dialog.Child("use_tip"), "ZonePanel_011");
    SetText(dialog.Child("card_tip"),
            ScriptText("ZonePanel_012") + std::to_string(self::get_item_num(rules::kRenameCard)));
    OnClick(dialog.Child("random_btn"), &ZonePanel::RandomName);
    OnClick(dialog.Child("confirm_btn"), &ZonePanel::AlterName);
    OnClick(dialog.Child("cancel_btn"), &ZonePanel::CancelAlterName);
    dialog.SetActive(true);
}

// Only fills the input. Nothing is sent until the player confirms, and the name then passes the
// same checks in AlterName as a typed one.
void ZonePanel::RandomName() {
    // From the names that robots wear too, but not by the battle's draw, which has none before a battle.
    const std::vector<std::string>* names = Config::t_names.Find(Config::kRobotNames);
    if (!names || names->empty()) return;
    Get<TextInput>("name_panel/name").SetValue((*names)[Random::Range(0, static_cast<int>(names->size()))]);
}

// The right to rename is checked before the text, so a player without it is led to the shop even
// with an empty input. After that an empty name is ignored silently, while one that is too long or
// not allowed brings a notice.
void ZonePanel::AlterName() {
    const std::string name = Get<TextInput>("name_panel/name").value();
    if (!rules::MayRename(*self::player)) {
        const tdic_item* card = Config::get_t_item(rules::kRenameCard);
        prompts::ShowNotice((card ? card->name : "") + ScriptText("ZonePanel_015"));
        const tdic_shop* shop = Config::get_shop_by_item(rules::kRenameCard);
        if (shop) GUIRoot::ShowGUI("BuyPanel", {shop->id, std::vector<std::string>{"ZonePanel"}, nullptr});
        return;
    }
    if (name.empty()) return;
    // Length is counted in UTF-16 units, so a character outside the basic plane, such as most
    // emoji, counts as two.
    if (engine::Utf16Length(name) > rules::kLongestName || !rules::IsProfileText(name, false))
        return prompts::ShowNoticeKey("ZonePanel_017");
    // Kept for SMSG_CHANGE_NAME, which receives no arguments and has to know which name was asked
    // for.
    player_name_ = name;
    cmsg_player_name request;
    request.set_name(name);
    GameTcp::Send(opclient_t::CMSG_CHANGE_NAME, request, {opclient_t::SMSG_CHANGE_NAME});
}

void ZonePanel::CancelAlterName() { SetActive("name_panel", false); }

// The exchange empties `player_name_` as it is used, so a further reply without a new request
// renames nothing. The page is still redrawn and the dialog closed in that case.
void ZonePanel::SMSG_CHANGE_NAME() {
    if (!player_name_.empty()) {
        rules::Rename(*self::player, std::exchange(player_name_, ""));
        // These two bars are refreshed separately, as InitHomePanel redraws only the profile.
        BackPanel::RefreshInf();
        TopPanel::RefreshInf();
        prompts::ShowNoticeKey("ZonePanel_013");
    }
    InitHomePanel();
    SetActive("name_panel", false);
}

// Starts the region list from scratch: old cells are destroyed and `region_num` returns to 0
// before the first batch. The chosen region must be set before AddRegionItems runs, because the
// cells are marked by comparing with it.
void ZonePanel::OpenEditPage() {
    SetActive("data_panel", true);
    for (const Ref<Object>& item : region_obj) item->Destroy();
    region_obj.clear();
    region_num = 0;
    region_list.clear();
    // Holds pointers into the table, not copies, so the rows must stay where they are while the
    // editor uses them.
    for (const auto& [id, row] : Config::t_regions) region_list.push_back(&row);
    select_region_id = std::max(self::player->region_id(), 0);
    AddRegionItems();

    Object& sexes = Child("data_panel/sex_inf");
    SetActive(sexes.Child("boy/bg"), false);
    SetActive(sexes.Child("girl/bg"), false);
    player_sex_ = player->sex();
    SetActive(sexes.Child(player_sex_ != 0 ? "girl/bg" : "boy/bg"), true);
    OnClick(sexes.Child("boy"), &ZonePanel::SelectSex);
    OnClick(sexes.Child("girl"), &ZonePanel::SelectSex);
    OnClick("data_panel/confirm_btn", &ZonePanel::AlterData);
    OnClick("data_panel/cancel_btn", &ZonePanel::CancelAlterData);
    OnDrag("data_panel/dragbg", &ZonePanel::LoadRegion);
}

/// The first row of the table is the flag of players without a region, which is never offered.
void ZonePanel::AddRegionItems() {
    // `region_num` counts the cells made so far. With 71 rows, 70 are offered, and successive
    // calls bring it to 30, 60 and 70.
    const int offered = static_cast<int>(region_list.size()) - 1;
    Object& grid = Child("data_panel/country_show/cells");
    const Object& model = Child("data_panel/country_res");
    const int last = std::min(region_num + kRegionPage, offered);
    for (int position = region_num; position < last; ++position) {
        // The shift by one passes over the first row: position 0 is the second row of the table.
        const t_region& row = *region_list[position + 1];
        Object& item = model.Clone(grid);
        item.SetLocalScale(Vec3(1));
        IconPanel::SetIcon(item.Get<Sprite>("icon"), row.icon);
        // The id travels in the name, from which ClickRegion reads it back.
        item.SetName(std::to_string(row.id));
        item.Child("btn/selectBtn").SetActive(row.id == select_region_id);
        OnClick(item, &ZonePanel::ClickRegion);
        // The cells carry the drag handler as well as the background, so a drag that begins on a
        // cell can also load more.
        OnDrag(item, &ZonePanel::LoadRegion);
        item.SetActive(true);
        region_obj.emplace_back(item);
    }
    grid.Get<Grid>().Reposition();
    // With an empty table `last` is -1, and the maximum keeps the count at 0.
    region_num = std::max(region_num, last);
}

// Called on drags, so it first makes sure that the list is at its end and that regions are left to
// add.
void ZonePanel::LoadRegion() {
    if (!NavUtil::IsScrollviewEnd(Child("data_panel/country_show"))) return;
    if (region_num >= static_cast<int>(region_list.size()) - 1) return;
    AddRegionItems();
}

// Keeps at most one cell marked. The search can stop at the first marked one, and a click on the
// cell already marked changes nothing. The choice stays in `select_region_id` until AlterData
// sends it.
void ZonePanel::ClickRegion(Object& obj) {
    if (obj.Child("btn/selectBtn").active()) return;
    for (int i = 0; i < region_num && i < std::ssize(region_obj); ++i) {
        Object& marker = region_obj[i]->Child("btn/selectBtn");
        if (!marker.active()) continue;
        marker.SetActive(false);
        break;
    }
    obj.Child("btn/selectBtn").SetActive(true);
    select_region_id = engine::ParseNumber<int>(obj.name());
}

namespace {

/// Fills `menu` with `items` and chooses the first; with none it stays empty and chooses nothing.
void Offer(PopupList& menu, std::vector<std::string> items) {
    // Copied before the list is moved away on the next line, after which `items` can no longer be
    // relied on.
    const std::string first = items.empty() ? "" : items.front();
    menu.SetItems(std::move(items));
    menu.SetValue(first);
}

}  // namespace

// Fills the province menu from the chosen country; the cities follow from the province in
// OnProvinceChange.
void ZonePanel::OnCountryChange() {
    Offer(Get<PopupList>("data_panel/province_menu"),
          Config::get_t_province(Get<PopupList>("data_panel/country_menu").value()));
}

void ZonePanel::OnProvinceChange() {
    Offer(Get<PopupList>("data_panel/city_menu"),
          Config::get_t_city(Get<PopupList>("data_panel/province_menu").value()));
}

// Clears both marks before setting one. Any object not named "boy" counts as the girl, so the
// names in the template matter.
void ZonePanel::SelectSex(Object& obj) {
    Object& sexes = Child("data_panel/sex_inf");
    SetActive(sexes.Child("boy/bg"), false);
    SetActive(sexes.Child("girl/bg"), false);
    player_sex_ = obj.name() == "boy" ? 0 : rules::kGirl;
    SetActive(sexes.Child(player_sex_ == 0 ? "boy/bg" : "girl/bg"), true);
}

// Sends sex and region together, even if only one was changed, and leaves the store and the dialog
// alone until the reply.
void ZonePanel::AlterData() {
    cmsg_player_data request;
    request.set_sex(player_sex_);
    request.set_region_id(select_region_id);
    GameTcp::Send(opclient_t::CMSG_MODIFY_DATA, request, {opclient_t::SMSG_MODIFY_DATA});
}

void ZonePanel::CancelAlterData() { SetActive("data_panel", false); }

// The handler gets no arguments, so the values come from the members that AlterData put into the
// request. The store is updated before InitHomePanel, which draws from it.
void ZonePanel::SMSG_MODIFY_DATA() {
    self::player->set_sex(player_sex_);
    self::player->set_region_id(select_region_id);
    InitHomePanel();
    SetActive("data_panel", false);
}

// An empty signature is not sent. One that is too long is wiped from the input, while one with
// text that is not allowed stays there for correction.
void ZonePanel::OnSignatureSubmit() {
    TextInput& input = Get<TextInput>("home_panel/self_panel/signature");
    const std::string value = input.value();
    if (value.empty()) return;
    if (engine::Utf16Length(value) > rules::kLongestSignature) {
        input.SetValue("");
        return prompts::ShowNoticeKey("ZonePanel_016");
    }
    if (!rules::IsProfileText(value, true)) return prompts::ShowNoticeKey("ZonePanel_017");
    cmsg_infomation request;
    request.set_info(value);
    GameTcp::Send(opclient_t::CMSG_INFOMATION, request, {opclient_t::SMSG_INFOMATION});
}

// The text is read back from the input and must be stored before InitHomePanel, which overwrites
// the input with the store's signature.
void ZonePanel::SMSG_INFOMATION() {
    const std::string value = Get<TextInput>("home_panel/self_panel/signature").value();
    if (!value.empty()) self::player->set_infomation(value);
    InitHomePanel();
}

}  // namespace game

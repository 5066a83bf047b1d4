// One leaderboard row, the player's own one included, filled from its entry.

#include "engine/core/parse_number.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/social/rank_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/lobby/widgets/player_row.h"
#include "game/net/proto/records/player.pb.h"

namespace game {
namespace {

// Fills one leaderboard row from its entry, through InitJBRank for the cup board and InitOtherRank
// for the boards that show a plain number. Both set the place first, then the player's details and
// portrait, then the figure, and end with the gold or add-friend button. The is_friend flag
// decides where the figure comes from: a world entry carries it in value, a friend entry in its
// record. The badge and the number exclude each other, so each of the two methods switches off the
// one it does not use.
constexpr const char* kMedals[] = {"mc_one", "mc_two", "mc_three"};
constexpr const char* kLitStar = "star_icon1";
constexpr const char* kUnlitStar = "star_bg01";

}  // namespace

// The index counts from zero, and a negative one means the player has no place: a fixed text
// replaces the number and the background stays as it is. Index 2 is place 3 and takes the last
// medal; index 3 is place 4, which hides the medal and shows "4". The medal table is read only for
// places it covers.
void RankPanel::InitPlace(Object& row, int index, bool set_background) const {
    Sprite& medal = row.Get<Sprite>("rank/icon");
    Object& number = row.Child("rank/lb");
    if (index < 0) {
        medal.object().SetActive(false);
        SetTextKey(number, "RankPanel_007");
        number.SetActive(true);
        return;
    }
    const int place = index + 1;
    const bool medalled = place <= std::ssize(kMedals);
    if (medalled) medal.SetSprite(kMedals[index]);
    medal.object().SetActive(medalled);
    number.SetActive(!medalled);
    if (!medalled) SetText(number, std::to_string(place));
    if (set_background) row.Get<Sprite>("bg").SetSprite(place == 1 ? "rankbg_1" : "rankbg_2");
}

void RankPanel::InitCommon(Object& row, const social_t_1& entry) {
    const kez::social_t& record = entry.record;
    SetText(row.Child("player_info/icon/lb"), std::to_string(record.level()));
    Label& name = row.Get<Label>("player_info/name");
    name.SetText(record.name());
    IconPanel::InitVipLabel(name, record.name_color());
    // Region ids below 1 fall back to table row 0. If the table has no such row, the sprite keeps
    // its present icon.
    if (const t_region* region = Config::get_t_foregion(record.region_id() < 1 ? 0 : record.region_id()))
        IconPanel::SetIcon(row.Get<Sprite>("area"), region->icon);

    PlayerCard card = CardOf(record);
    card.guid = record.player_guid();  // A board entry names its player there, not as a relation's target.
    const Ref<Object> avatar =
        ShowPortrait(row.Child("tx"), card, "social_res", Bind<Object&>(&RankPanel::OpenZonePanel));
    // Without a portrait object there is nothing to size, so the filling stops here. Work that a
    // row needs in any case has to come before this line.
    if (!avatar) return;
    avatar->SetActive(true);
    avatar->Get<Sprite>("frame").SetSize(row.Get<Widget>("tx").size());
    // The picture takes the guid's name.
    avatar->Get<Sprite>(std::to_string(card.guid)).SetSize(row.Get<Widget>("tx_picture").size());
}

Object& RankPanel::GoldOf(Object& row) {
    // The button is named after the friend it gives to, so it is found by name only once.
    Ref<Object>& gold = gold_buttons_[&row];
    if (!gold) gold = row.Child("gold");
    return *gold;
}

// A friend's row can offer gold and any other row a friend request; the player's own row offers
// neither. Both buttons are set on each call, so a row that changes from one kind to the other
// keeps no stale button. The target's guid travels with the row, as the gold button's name or as
// the text of the add-friend button's guid label.
void RankPanel::InitAction(Object& row, const social_t_1& entry, bool is_friend) {
    const uint64_t guid = entry.record.player_guid();
    const bool own = guid == self::player->guid();
    // An earlier filling may have renamed this button to a guid, so it has to come from the cache
    // and not from a lookup by name.
    Object& gold = GoldOf(row);
    Object& add_friend = row.Child("add_friend");
    if (is_friend) {
        add_friend.SetActive(false);
        const bool hidden = own || self::send_social_golds(guid);
        gold.SetActive(!hidden);
        if (hidden) return;
        OnClick(gold, &RankPanel::GiveGold);
        gold.SetName(std::to_string(guid));
        return;
    }
    gold.SetActive(false);
    const bool hidden = own || self::social_type(guid) == self::kFriendList;
    add_friend.SetActive(!hidden);
    if (hidden) return;
    OnClick(add_friend, &RankPanel::AddFriend);
    SetText(add_friend.Child("guid"), std::to_string(guid));
}

Object& RankPanel::InitJBRank(Object& row, const social_t_1& entry, int index, bool is_friend) {
    InitPlace(row, index, false);
    InitCommon(row, entry);
    Object& badge = row.Child("cup_btn");
    badge.SetActive(true);
    const int tier = is_friend ? entry.record.cup() : entry.value;
    if (const t_cup* cup = Config::get_t_cup(tier)) {
        IconPanel::SetIcon(badge.Get<Sprite>(), cup->icon);
        Label& name = badge.Get<Label>("name");
        name.SetText(cup->name);
        IconPanel::InitCupLabel(cup->dai_icon, name);
        SetText(badge.Child("num"), "");
        for (const Ref<Object>& star : badge.Child("star_root").children()) {
            // Each star starts lit and hidden, because a row filled before may still hold unlit
            // sprites from another player.
            star->Get<Sprite>().SetSprite(kLitStar);
            star->SetActive(false);
            const int number = engine::ParseNumber<int>(star->name());
            // The stars' object names are their numbers. With max_star 5 and star 3, stars 1 to 5
            // are shown, 4 and 5 of them unlit, and a sixth stays hidden. When the table row's id
            // differs from the tier asked for, a single lit star is shown instead.
            if (cup->id == tier) {
                star->SetActive(number <= cup->max_star);
                if (number > cup->star) star->Get<Sprite>().SetSprite(kUnlitStar);
            } else {
                star->SetActive(number == 1);
            }
        }
        if (cup->id != tier) badge.Child("num").SetActive(false);
    }
    row.Child("final_lb").SetActive(false);
    InitAction(row, entry, is_friend);
    OnDrag(row.Child("bg"), &RankPanel::Drag);
    OnClick(row.Child("bg"), &RankPanel::Click);
    return row;
}

Object& RankPanel::InitOtherRank(Object& row, const social_t_1& entry, std::optional<int> index, int code,
                                 bool is_friend) {
    // A missing index becomes -1, which gives the text for an unplaced player and leaves the
    // background alone. Index 0 is a real place and gets the background of the first.
    InitPlace(row, index.value_or(-1), index.value_or(-1) >= 0);
    InitCommon(row, entry);
    row.Child("cup_btn").SetActive(false);
    SetText(row.Child("final_lb"), std::to_string(is_friend ? RankedValue(entry.record, code) : entry.value));
    row.Child("final_lb").SetActive(true);
    InitAction(row, entry, is_friend);
    OnDrag(row.Child("bg"), &RankPanel::Drag);
    return row;
}

}  // namespace game

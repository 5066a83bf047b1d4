#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/data/self.h"
#include "game/data/tables/place_tables.h"
#include "game/net/proto/fwd.h"
#include "game/shell/prelude.h"

namespace game {

/// A player's profile: `{player, battle history, open mode}`, where the player is a shared kez::player_t and
/// the history a self::BattleHistory. The own profile can be edited. Home, achievements and history are its
/// pages; back returns to where it was opened from (see the modes).
class ZonePanel : public BEventListener {
public:
    /// Set on creation and never cleared: callers test `alive()`.
    static inline Ref<ZonePanel> Instance;

    enum OpenMode : int { kFromHall = 0, kFromFriends = 1, kFromRanks = 2 };
    enum Page : int { kHome = 0, kAchievements = 1, kHistory = 2 };

    void OnInit() override;
    void OnParam(const Params& param) override;
    void OnDestroy() override;

    // What other screens call, whether or not a profile is open.

    /// The server accepted a friend request sent from here.
    static void AddFriend();
    static void AddFriendEnd(uint64_t guid);
    static void SMSG_SOCIAL_BLACK();

    /// The player and history of a look-up reply, as the panel's first two arguments; the caller may add a
    /// mode.
    static Params LookedUp(const protocol::game::smsg_player_look& reply);

    const kez::player_t* shown() const { return player.get(); }
    int open_mode() const { return open_mode_; }
    int GetCurrentAchieveLevel() const;
    bool IsComplete(int achieve_id) const;
    /// The overlays that a template may open: the tags, and one achievement, named by its id.
    void TagDetail();
    void SelectAchieve(Object& obj);
    /// For the change events of the country and province menus, which a template may bind.
    void OnCountryChange();
    void OnProvinceChange();

private:
    // zone_panel.cpp: the pages.
    static bool alive() { return Instance && Instance->lua_script_; }
    void Click(Object& button);
    void SelectPage(int page);
    void InitHomePanel();
    void InitHistoryPanel(bool is_delete);
    void InitAchievePanel();
    void Back();

    // zone_panel_edit.cpp: renaming, sex and region, and the signature.
    void OpenNamePanel();
    void RandomName();
    void AlterName();
    void CancelAlterName();
    void SMSG_CHANGE_NAME();
    void OpenEditPage();
    void AddRegionItems();
    void LoadRegion();
    void ClickRegion(Object& obj);
    void SelectSex(Object& obj);
    void AlterData();
    void CancelAlterData();
    void SMSG_MODIFY_DATA();
    void OnSignatureSubmit();
    void SMSG_INFOMATION();

    bool lua_script_ = false;  ///< From creation to destruction.
    std::shared_ptr<kez::player_t> player;
    self::BattleHistory battle_results;
    int open_mode_ = kFromHall;
    std::vector<Ref<Object>> page_btn_;
    std::array<std::string, 3> page_text_;
    std::vector<Ref<Object>> HistoryListObj;
    Vec3 achieve_view_pos;
    Ref<Object> friend_btn;
    Ref<Object> black_btn;
    Vec3 block_beside_add_;  ///< The block button's place in the template, beside the friend button.

    std::string player_name_;  ///< The name awaiting the server's rename reply.
    int player_sex_ = 0;
    int select_region_id = 0;
    std::vector<const t_region*> region_list;
    int region_num = 0;
    std::vector<Ref<Object>> region_obj;
};

}  // namespace game

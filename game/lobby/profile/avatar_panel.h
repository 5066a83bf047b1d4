#pragma once

#include <optional>
#include <vector>

#include "game/shell/prelude.h"

namespace game {

struct t_avatar;
struct t_toukuang;
struct tdic_reward;

/// The player's portraits and head frames, a tab each, with the chosen one's details and how to get it; an
/// owned one can be worn.
class AvatarPanel : public BEventListener {
public:
    /// Values of `panel_state_`.
    enum State : int { kNothing = 0, kAvatar = 1, kFrame = 2 };
    /// The detail view's states of an entry.
    enum Entry : int { kLocked = 1, kOwned = 2, kWorn = 3 };

    /// Where entry `index` of the grid stands, by the template's "grid". The first stands one column left of
    /// the rest.
    Vec3 GridPosition(int index) const;

    void OnInit() override;
    /// `{the open mode of the profile that opened it}`, handed back to the profile on return: none for the
    /// hall's.
    void OnParam(const Params& param) override;
    void OnDestroy() override;

    void SelectPage(int page);
    /// "avatar_btn" opens the portraits' tab, "frame_btn" the head frames'; other names do nothing.
    void Click(Object& button);
    /// The detail view of a portrait, and of a head frame.
    void InitDetailPanel(const t_avatar& row);
    void InitDetailPanel_2(const t_toukuang& row);
    int panel_state() const { return panel_state_; }
    int select_avatar_id() const { return select_avatar_id_; }

private:
    void Back();
    void Recharge() {}
    void TeamJoin() { CloseSelf(); }

    void ClearView();
    void InitAvatarList();
    void InitFrameList();
    void SelectAvatar(Object& clicked);
    void SelectFrame(Object& clicked);
    void Select(Object& mark_holder, Object& clicked, State state);
    void FillDetail(const tdic_reward& row, bool owned, bool worn);
    void EquipAvatar();
    void SMSG_AVATAR_ON();
    void SMSG_TOUKUANG_ON();

    std::vector<const t_avatar*> avatars;
    int panel_state_ = kNothing;
    int select_avatar_id_ = 0;
    Ref<Object> pre_select_ava_;  ///< The mark of the selection.
    Ref<Object> view_;
    // Where the list rests unscrolled, as the screen has it; clearing the list brings it back there.
    Vec3 view_pos;
    Vec2 view_offset;
    Ref<Object> grid_;
    int profile_mode_ = 0;
    /// What the last request of each kind asked to wear, which its answer books: once the wait has timed
    /// out, the player may choose another before the answer comes.
    std::optional<int> avatar_asked_;
    std::optional<int> frame_asked_;
};

}  // namespace game

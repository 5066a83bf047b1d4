#pragma once

#include "game/data/rules/card_claims.h"
#include "game/lobby/widgets/pending_claim.h"
#include "game/net/proto/fwd.h"
#include "game/shell/prelude.h"

namespace game {

/// The hall's two offers, the VIP cards and the first recharge: shows them beside the roles they bring, and
/// claims their rewards.
class OfferViews {
public:
    using Claim = rules::CardClaim;

    explicit OfferViews(BEventListener& hall);
    OfferViews(const OfferViews&) = delete;
    OfferViews& operator=(const OfferViews&) = delete;
    ~OfferViews() { LookFromAbove(false); }

    void InitVipPanel();
    void OpenVipPanel() { InitVipPanel(); }
    /// Hiding a view also takes its roles away; closing it does not.
    void HideVipPanel();
    void CloseVipPanel() { vip_panel_->SetActive(false); }
    void VipOperation(Claim card);

    void InitFirstPanel();
    void OpenFirstPanel() { InitFirstPanel(); }
    void HideFirstPanel();
    void CloseFirstPanel() { first_panel_->SetActive(false); }

    void SMSG_VIP_REWARD(const protocol::game::smsg_vip_reward& reply);

private:
    void ClaimFirstRecharge();
    void Request(Claim claim);
    /// The first recharge's role stands higher than the cards' roles, and the camera that draws them rises
    /// with it.
    void LookFromAbove(bool above);

    Ref<Object> vip_panel_;
    Ref<Object> first_panel_;
    Ref<Object> camera_;
    bool looks_from_above_ = false;
    /// What was last asked for, which the reply does not say. It outlives the hall, which a late reply may
    /// find replaced.
    static inline PendingClaim reward_id_;
    static const bool kReset;
};

}  // namespace game

#pragma once

#include <vector>

#include "game/lobby/widgets/full_screen_panel.h"
#include "game/lobby/widgets/request_guard.h"
#include "game/lobby/widgets/row_pool.h"
#include "game/net/proto/fwd.h"

namespace game {

/// The collectible roles that the player holds, and the claim of their daily token points.
class NftRewardPanel : public FullScreenPanel {
public:
    static inline Ref<NftRewardPanel> Instance;

    void OnInit() override;
    void OnDestroy() override { Instance = nullptr; }

    /// One row a token, reusing the rows made before; "empty" only for no tokens.
    void RefreshNft(const protocol::game::smsg_get_nft_reward_list& reply);

private:
    void InitNftData();
    void GetNftReward();
    void SMSG_GST_NFT_REWARD_LIST(const protocol::game::smsg_get_nft_reward_list& reply);
    void SMSG_GET_NFT_REWARD(const protocol::game::smsg_get_nft_reward& reply);

    RowPool nftList;
    RequestGuard request_;
};

}  // namespace game

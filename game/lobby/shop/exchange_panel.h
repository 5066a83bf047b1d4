#pragma once

#include <cstdint>
#include <map>

#include "game/data/rules/tokens.h"
#include "game/lobby/widgets/full_screen_panel.h"
#include "game/lobby/widgets/request_guard.h"
#include "game/lobby/widgets/row_pool.h"
#include "game/net/proto/fwd.h"

namespace game {

/// The token economy: `{page}`. Page 1 withdraws token points into tokens and lists the withdrawals, each
/// pending one counting down its day; page 2 exchanges tokens for jewels through the wallet application.
class ExchangePanel : public FullScreenPanel {
public:
    static inline Ref<ExchangePanel> Instance;

    enum class ExchangeType { none, qixp_qix, qixp_diamonds };

    void OnInit() override;
    void OnParam(const Params& param) override;
    void OnDestroy() override;

    void AddOrReduce(int direction);

private:
    void ShowWithdrawal();
    void ShowExchange();
    void WFormOnChange();
    void RFormOnChange();
    void SendExtract();
    void SendExchange();
    void RequestLog();
    void Refresh();
    void SetRecord(const protocol::game::msg_qixp_withdraw_log_list& log);
    void WalletCheckSinger(const protocol::game::smsg_get_qix_transfer_tx& reply);

    ExchangeType page_ = ExchangeType::none;
    rules::TokenLimits withdraw_ = rules::TokenLimits::Default(rules::kPointsToTokensRule);
    rules::TokenLimits exchange_ = rules::TokenLimits::Default(rules::kTokensToJewelsRule);
    std::uint64_t w_fromNum = 0;
    std::uint64_t r_fromNum = 0;
    /// Pending withdrawals by creation time, and the label that counts each one down. Rows that share a
    /// creation time each keep their own label.
    std::map<std::uint64_t, std::uint64_t> DicRecordData;
    std::multimap<std::uint64_t, Ref<Label>> DicRecordTime;
    RowPool recordListObj;
    RequestGuard request_;
};

}  // namespace game

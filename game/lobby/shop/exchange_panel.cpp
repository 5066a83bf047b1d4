/*
 * Runs a withdrawal page and an exchange page, of which OnParam shows one. Each page keeps its
 * amount in a whole-number field; steps and typed text pass through the token rules into that
 * field, and both texts are then rewritten from it, so the input shows the amount that will be
 * sent. Both sends pass the same request guard. A withdrawal reply fetches the log again, while a
 * transfer reply is carried on to the wallet. A timer updates the countdowns of pending
 * withdrawals.
 */
#include "game/lobby/shop/exchange_panel.h"

#include "engine/core/data.h"
#include "engine/core/launch_resets.h"
#include "game/data/rules/chest_clock.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/shop/wallet_manager.h"
#include "game/lobby/shop/wallet_select.h"
#include "game/net/prompts.h"
#include "game/net/proto/records/token.pb.h"
#include "game/net/proto/token.pb.h"

namespace game {
namespace {

[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("ExchangePanel", ExchangePanel::Instance);

constexpr float kTickSeconds = 0.1f;
constexpr int kTypedLimit = 10;
constexpr const char* kWithdrawInput = "withdraw/left_panel/content/form_num_label";
constexpr const char* kWithdrawResult = "withdraw/left_panel/content/to_num_label";
constexpr const char* kExchangeInput = "recharge/panel/content/form_num_label";
constexpr const char* kExchangeResult = "recharge/panel/content/to_num_label";

/// What the player typed when it reads as a decimal number; otherwise nothing, which stands for the least.
std::string Typed(const TextInput& input) {
    std::string typed = input.value();
    return self::IsDecimalSign(typed) ? typed : std::string();
}

}  // namespace

void ExchangePanel::OnInit() {
    Instance = this;
    ShowBackBar(BackPanel::kNameOnly);
    Object& log = Child("withdraw/right_panel/content");
    // This row is the template that SetRecord takes its rows from, so it stays hidden itself. The
    // empty notice shows until a log with entries arrives.
    log.Child("item").SetActive(false);
    SetActive(log.Child("empty"), true);
    OnClick(
        "withdraw/left_panel/content/add_btn", [this] { AddOrReduce(1); }, "du");
    OnClick(
        "withdraw/left_panel/content/reduce_btn", [this] { AddOrReduce(-1); }, "du");
    OnClick("withdraw/left_panel/content/extract_btn", &ExchangePanel::SendExtract, "ding");
    OnClick("recharge/panel/content/r_extract_btn", &ExchangePanel::SendExchange, "ding");
    for (const char* input : {kWithdrawInput, kExchangeInput}) Get<TextInput>(input).SetLimit(kTypedLimit);
    OnSubmit(kWithdrawInput, &ExchangePanel::WFormOnChange);
    OnSubmit(kExchangeInput, &ExchangePanel::RFormOnChange);
    AddRepeatTimer("ExchangePanel", &ExchangePanel::Refresh, kTickSeconds, kTickSeconds);

    // Names the replies of the two requests that TryBegin covers. The log request is not among
    // them, so it can go out right after a withdrawal reply.
    request_.Watch(*this, {opclient_t::SMSG_WITHDRAW_QIXP, opclient_t::SMSG_GET_QIX_TRANSFER_TX});
    OnReply(opclient_t::SMSG_WITHDRAW_QIXP_LOG, &ExchangePanel::SetRecord);
    // A new withdrawal is not added to the list locally; it appears once the fresh log comes back.
    OnReply(opclient_t::SMSG_WITHDRAW_QIXP, &ExchangePanel::RequestLog);
    OnReply(opclient_t::SMSG_GET_QIX_TRANSFER_TX, &ExchangePanel::WalletCheckSinger);
    OnReply<protocol::game::smsg_exchange_jewele>(opclient_t::SMSG_EXCHANGE_JEWEL, [](const auto&) {});

    SetText("withdraw/left_panel/content/t_title", Config::get_t_lang("t_withdrawal_04"));
    SetText("withdraw/left_panel/content/extract_btn/price", Config::get_t_lang("t_withdrawal_04"));
    SetTextKey("withdraw/left_panel/content/ratio_Label", "Exchange_003");
    SetText("withdraw/right_panel/content/r_Label", Config::get_t_lang("t_withdrawal_05"));
    SetText("recharge/panel/content/re_Label", Config::get_t_lang("t_withdrawal_06"));
    SetText("recharge/panel/content/r_extract_btn/price", Config::get_t_lang("t_withdrawal_06"));
}

void ExchangePanel::OnDestroy() {
    Instance = nullptr;
    RemoveRepeatTimer("ExchangePanel");
}

// A second argument, the jewels that a chest wanted, is not needed.
void ExchangePanel::OnParam(const Params& param) {
    // Without a first argument the withdrawal page opens. A value other than 1 or 2 hides both
    // pages and loads neither.
    page_ = static_cast<ExchangeType>(param.Or<int>(0, static_cast<int>(ExchangeType::qixp_qix)));
    SetActive("withdraw", page_ == ExchangeType::qixp_qix);
    SetActive("recharge", page_ == ExchangeType::qixp_diamonds);
    if (page_ == ExchangeType::qixp_diamonds) return ShowExchange();
    if (page_ == ExchangeType::qixp_qix) ShowWithdrawal();
}

// The limits are read first because AddOrReduce works from them. The amount from an earlier visit
// is kept as the starting point.
void ExchangePanel::ShowWithdrawal() {
    withdraw_ = rules::TokenLimits::Of(rules::kPointsToTokensRule);
    RequestLog();
    // Zero asks for no step: it passes the kept amount through the current limits and writes both
    // texts.
    AddOrReduce(0);
}

void ExchangePanel::ShowExchange() {
    exchange_ = rules::TokenLimits::Of(rules::kTokensToJewelsRule);
    // The field holds what is paid, while the minimum counts jewels. With a minimum of 5 and a
    // rate of 200 it starts at 1000, and dividing by the rate shows 5 again as the result.
    r_fromNum = exchange_.min * exchange_.rate;
    Get<TextInput>(kExchangeInput).SetValue(self::getNumRate(r_fromNum));
    SetText(kExchangeResult, std::to_string(r_fromNum / exchange_.rate));
}

// Takes 1 or -1 from the buttons and 0 from ShowWithdrawal. The result here is the amount times
// the rate, the reverse of the exchange page, which divides: with a rate of 3, an amount of 200
// yields 600 before formatting.
void ExchangePanel::AddOrReduce(int direction) {
    w_fromNum = rules::StepWithdrawal(withdraw_, w_fromNum, direction);
    Get<TextInput>(kWithdrawInput).SetValue(self::getNumRate(w_fromNum));
    SetText(kWithdrawResult, self::getNumRate(w_fromNum * withdraw_.rate));
}

// The input is overwritten with the value the rule returned, so a player whose entry was adjusted
// sees the adjusted amount. Text that is not a number reaches the rule as an empty string.
void ExchangePanel::WFormOnChange() {
    w_fromNum = rules::TypedWithdrawal(withdraw_, Typed(Get<TextInput>(kWithdrawInput)));
    Get<TextInput>(kWithdrawInput).SetValue(self::getNumRate(w_fromNum));
    SetText(kWithdrawResult, self::getNumRate(w_fromNum * withdraw_.rate));
}

void ExchangePanel::RFormOnChange() {
    r_fromNum = rules::TypedExchange(exchange_, Typed(Get<TextInput>(kExchangeInput)));
    Get<TextInput>(kExchangeInput).SetValue(self::getNumRate(r_fromNum));
    // Whole-number division drops any remainder: at a rate of 200, both 1000 and 1050 read as 5.
    SetText(kExchangeResult, std::to_string(r_fromNum / exchange_.rate));
}

void ExchangePanel::RequestLog() {
    protocol::game::cmsg_qixp_withdraw_log request;
    request.set_count(0);
    GameTcp::Send(opclient_t::CMSG_WITHDRAW_QIXP_LOG, request);
}

void ExchangePanel::SendExtract() {
    if (!request_.TryBegin()) return;
    protocol::game::cmsg_withdraw_qixp request;
    // Sends the stored amount, not the text in the input. The field changes only on a step or a
    // submitted entry.
    request.set_withdraw_num(w_fromNum);
    GameTcp::Send(opclient_t::CMSG_WITHDRAW_QIXP, request, {opclient_t::SMSG_WITHDRAW_QIXP});
}

void ExchangePanel::SendExchange() {
    if (!request_.TryBegin()) return;
    protocol::game::cmsg_get_qix_transfer_tx request;
    request.set_amount(r_fromNum);
    GameTcp::Send(opclient_t::CMSG_GET_QIX_TRANSFER_TX, request, {opclient_t::SMSG_GET_QIX_TRANSFER_TX});
}

// Rebuilds the whole list from the reply. Both maps are emptied first because they point at labels
// of rows about to be reused; an old entry would otherwise write its countdown into a row that now
// shows another withdrawal.
void ExchangePanel::SetRecord(const protocol::game::msg_qixp_withdraw_log_list& log) {
    DicRecordData.clear();
    DicRecordTime.clear();
    Object& content = Child("withdraw/right_panel/content");
    SetActive(content.Child("empty"), log.withdraw_list_size() == 0);
    // Rows are hidden and then taken again by index, so a list shorter than the last one leaves no
    // old rows showing.
    recordListObj.HideAll();
    Object& grid = content.Child("ScrollView/content");
    for (int i = 0; i < log.withdraw_list_size(); ++i) {
        const kez::qixp_withdraw_log& entry = log.withdraw_list(i);
        Object& row = recordListObj.Take(static_cast<size_t>(i), content.Child("item"), grid);
        // Any status other than 0 counts as done; only rows with status 0 enter the maps and get a
        // countdown.
        const bool done = entry.status() != 0;
        row.Get<Sprite>("state_bg").SetSprite(done ? "tab_di" : "tab_di_1");
        SetText(row.Child("state_bg/state_label"),
                Config::get_t_lang(done ? "t_withdrawal_02" : "t_withdrawal_01"));
        SetActive(row.Child("time_label"), !done);
        if (!done) {
            SetText(row.Child("time_label"), "");
            // Both maps gain the key together, which is what lets Refresh call at() without a
            // missing key throwing. Two entries with the same creation time share one key here and
            // keep two labels below.
            DicRecordData[entry.ctime()] = entry.ctime();
            DicRecordTime.emplace(entry.ctime(), row.Get<Label>("time_label"));
        }
        SetText(row.Child("dec_label"), Config::Format(Config::get_t_lang("t_withdrawal_03"),
                                                       {self::GetTime(static_cast<double>(entry.ctime())),
                                                        self::getNumRate(entry.amount())}));
        row.Get<Sprite>().SetSprite(i % 2 == 1 ? "purses_5" : "purses_6");
    }
    grid.Get<Grid>().Reposition();
}

// Only rewrites the labels. A countdown that runs out does not mark its row as done; that takes a
// new log.
void ExchangePanel::Refresh() {
    if (DicRecordData.empty()) return;
    const std::uint64_t now = self::GetTimeStamp(true);
    // The end is the creation time plus the wait, all in milliseconds: with a wait of 60000, an
    // entry created at 5000 has 40000 left when now is 25000.
    for (const auto& [ctime, time_label] : DicRecordTime) {
        if (time_label)
            time_label->SetText(TimeUtil::count_time(
                rules::TimeLeft(DicRecordData.at(ctime) + rules::kWithdrawalWaitMs, now)));
    }
}

// Reads both addresses from the reply and formats the amount from the panel's own field. The
// transfer action holds copies of all three, so it needs neither this function's locals nor the
// panel when it runs.
void ExchangePanel::WalletCheckSinger(const protocol::game::smsg_get_qix_transfer_tx& reply) {
    const engine::Data transaction = engine::Data::Parse(reply.qix_tx(), "the token transfer");
    const std::string from = transaction["from"].As<std::string>();
    const std::string to = transaction["to"].As<std::string>();
    const std::string amount = self::getNumRate(r_fromNum);
    WalletSelect::GetInstance().ShowActiove(
        {}, {kForever, [from, to, amount] { WalletManager::GetInstance().Transfer(from, to, amount); }},
        {kForever, [] {
             prompts::HideMask();
             GUIRoot::ShowGUI("SelectPanel", {ScriptText("Exchange_002"), ScriptText("HallPanel_023")});
         }});
}

}  // namespace game

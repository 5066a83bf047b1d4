/*
 * Lists the player's mail, shows the selected one with its attachments, and sends requests to
 * read, collect or delete. The mail arrives through OnParam and lives in `mail_list_`; the replies
 * change that copy and redraw from it. The replies for a single mail act on `mail_select_id_`,
 * while those for the whole box name the guids they concern. `self::post_num` is lowered as mails
 * are dealt with, and a timer drops those whose time is over.
 */
#include "game/lobby/social/mail_panel.h"

#include <algorithm>

#include "game/data/rules/social.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/flow/grants.h"
#include "game/lobby/widgets/back_panel.h"
#include "game/lobby/widgets/player_row.h"
#include "game/lobby/widgets/reward_icons.h"
#include "game/net/prompts.h"
#include "game/net/proto/mail.pb.h"
#include "game/shell/server_clock.h"
#include "game/shell/time_util.h"

namespace game {
namespace {

using namespace protocol::game;

constexpr float kRefreshSeconds = 60;
/// Days, hours and minutes.
constexpr int kTimeLeftUnits = 3;

void LowerPostNum() { self::post_num = std::max(0, self::post_num - 1); }

// The number of types decides the number of rewards, and a missing value counts as 0. With two
// types and a single `value1` of 5, the first reward gets 5 and the second 0.
std::vector<Rds> Attachments(const kez::post_t& mail) {
    std::vector<Rds> rewards;
    for (int i = 0; i < mail.type_size(); ++i) {
        rewards.push_back({mail.type(i), i < mail.value1_size() ? mail.value1(i) : 0,
                           i < mail.value2_size() ? mail.value2(i) : 0,
                           i < mail.value3_size() ? mail.value3(i) : 0});
    }
    return rewards;
}

/// The rewards and the roles are presented side by side: the role pop-up gets no rewards to show after its
/// last role.
void ShowGainPanel(const Grants& grants) {
    if (!grants.rewards.empty()) GUIRoot::ShowGUI("GainPanel", {grants.rewards});
}

void ShowRoleGetPanel(const Grants& grants) {
    if (grants.roles.empty()) return;
    GUIRoot::ShowGUI("RoleGetPanel",
                     {grants.roles, std::vector<std::string>{"MailPanel", "BackPanel"}, std::vector<Rds>{}});
}

}  // namespace

void MailPanel::OnInit() {
    GUIRoot::UIEffect(object(), GUIRoot::kFromAbove);
    GUIRoot::ShowGUI("BackPanel", {static_cast<int>(BackPanel::kNameOnly)});
    mail_rows_ =
        RowList(Child("mail_panel/mail_view/content"), Child("mail_panel/mail_view/content/mail_res"));
    for (const char* button :
         {"detail_panel/get_btn", "detail_panel/del_btn", "mail_panel/get_all_btn", "mail_panel/del_all_btn"})
        OnClick(button, &MailPanel::Click);
    SetActive("detail_panel", false);
    SetActive("empty_panel", false);
    AddRepeatTimer("MailPanel", &MailPanel::Refresh, kRefreshSeconds, kRefreshSeconds);

    OnMessage(BackPanel::kBackMessage, &MailPanel::Back);
    OnMessage(BackPanel::kRechargeMessage, [] {});
    OnMessage("team_join_msg", &MailPanel::TeamJoin);
    OnReply(opclient_t::SMSG_POST_READ, &MailPanel::SMSG_POST_READ);
    OnReply(opclient_t::SMSG_POST_GET, &MailPanel::SMSG_POST_GET);
    OnReply(opclient_t::SMSG_POST_DELETE, &MailPanel::SMSG_POST_DELETE);
    OnReply(opclient_t::SMSG_POST_GET_ALL, &MailPanel::SMSG_POST_GET_ALL);
    OnReply(opclient_t::SMSG_POST_DELETE_ALL, &MailPanel::SMSG_POST_DELETE_ALL);
    // The list is still empty here, so this shows the empty panel until OnParam brings the mail.
    InitMailList(false);
}

void MailPanel::OnParam(const Params& param) {
    if (param.empty()) return;
    mail_list_ = RankMail(param.Get<std::vector<kez::post_t>>(0));
    InitMailList(true);
}

void MailPanel::OnDestroy() {
    mail_select_id_ = 0;
    pre_select_mail = nullptr;
    mail_list_.clear();
    RemoveRepeatTimer("MailPanel");
}

// Every neighbouring pair is swapped unless it is already uncollected before collected, so equal
// neighbours change places too. The groups come out right, but the order inside a group can
// change: uncollected A and B followed by collected C become B, A, C. A standard sort would give a
// different order, and this condition is no valid comparison for one.
std::vector<kez::post_t> MailPanel::RankMail(std::vector<kez::post_t> list) {
    const size_t n = list.size();
    for (size_t pass = 0; pass < n; ++pass) {
        for (size_t k = 1; k < n; ++k) {
            if (!(list[k - 1].is_pick() == 0 && list[k].is_pick() == 1)) std::swap(list[k - 1], list[k]);
        }
    }
    return list;
}

uint64_t MailPanel::TimeLeft(const kez::post_t& mail, uint64_t now) {
    const uint64_t end = mail.send_date() + rules::kMailKeptMs;
    // The values are unsigned, so they are compared before subtracting. An end of 1000 at a `now`
    // of 1500 gives 0 instead of wrapping round to a huge number.
    return end > now ? end - now : 0;
}

void MailPanel::Click(Object& button) {
    const std::string& name = button.name();
    if (name == "get_btn") {
        GetReward();
    } else if (name == "del_btn") {
        DelMail();
    } else if (name == "get_all_btn") {
        TipGetAll();
    } else if (name == "del_all_btn") {
        TipDelAll();
    }
}

// Nothing is sent yet: GetAll goes to the dialog as the callback for the player's consent.
void MailPanel::TipGetAll() {
    GUIRoot::ShowGUI("SelectPanel", {ScriptText("MailPanel_002"), ScriptText("MailPanel_003"),
                                     Bind(&MailPanel::GetAll), ScriptText("MailPanel_004")});
}

void MailPanel::TipDelAll() {
    GUIRoot::ShowGUI("SelectPanel", {ScriptText("MailPanel_005"), ScriptText("MailPanel_003"),
                                     Bind(&MailPanel::DelAll), ScriptText("MailPanel_004")});
}

void MailPanel::TeamJoin() const { GUIRoot::HideGUI("MailPanel", true); }

// `is_delete` means that the list has changed under the selection. The detail closes and
// `pre_select_mail` is dropped, because rows are reused by index and that row may now show another
// mail.
void MailPanel::InitMailList(bool is_delete) {
    SetActive("empty_panel", false);
    if (is_delete) {
        SetActive("detail_panel", false);
        pre_select_mail = nullptr;
        for (size_t i = 0; i < mail_rows_.size(); ++i) mail_rows_[i].Child("select_tip").SetActive(false);
    }
    if (mail_list_.empty()) SetActive("empty_panel", true);
    mail_rows_.Fill(mail_list_.size(), [&](Object& row, size_t i) {
        const kez::post_t& mail = mail_list_[i];
        row.Child("yd_icon").SetActive(mail.is_read() != 0);
        row.Child("wd_icon").SetActive(mail.is_read() == 0);
        row.Child("pick_tip").SetActive(rules::HasAttachments(mail));
        row.Child("mask").SetActive(!rules::IsMailOpen(mail));
        row.Child("select_tip").SetActive(!is_delete && mail.guid() == mail_select_id_ && pre_select_mail);
        row.SetName(std::to_string(mail.guid()));
        row.Get<Label>("title").SetText(mail.title());
        row.Get<Label>("time").SetText(TimeUtil::get_time_show(mail.send_date(), 0));
        OnClick(row, &MailPanel::SelectMail);
    });
}

void MailPanel::SelectMail(Object& row) {
    // The old mark goes off before the new one comes on, so a second click on the same row leaves
    // it marked.
    if (pre_select_mail) pre_select_mail->Child("select_tip").SetActive(false);
    row.Child("select_tip").SetActive(true);
    // The row looks read at once, but the mail's own flag changes only when the server replies.
    row.Child("yd_icon").SetActive(true);
    row.Child("wd_icon").SetActive(false);
    pre_select_mail = row;
    mail_select_id_ = GuidOf(row);
    InitDetailPanel(mail_select_id_);
}

// Everything is hidden first, so a guid that is no longer in the list leaves the panel closed.
// SMSG_POST_GET calls this again to replace the collect button with the delete button.
void MailPanel::InitDetailPanel(uint64_t mail_id) {
    SetActive("detail_panel", false);
    SetActive("detail_panel/get_btn", false);
    SetActive("detail_panel/del_btn", false);
    const kez::post_t* mail = get_mail(mail_id);
    if (!mail) return;
    if (mail->is_read() == 0) {
        cmsg_post_read request;
        // The request uses the selection, not `mail_id`, so `mail_select_id_` must be set before
        // the call, as SelectMail does.
        request.set_post_guid(mail_select_id_);
        GameTcp::Send(opclient_t::CMSG_POST_READ, request, {opclient_t::SMSG_POST_READ});
    }
    ShowAttachments(*mail);
    SetActive(mail->is_pick() != 0 ? "detail_panel/del_btn" : "detail_panel/get_btn", true);

    SetText("detail_panel/desc", mail->text());
    SetText("detail_panel/title", mail->title());
    SetText("detail_panel/form/form_label", mail->sender_name());
    // A mail whose days are over shows no time left until the next refresh drops it.
    SetText(
        "detail_panel/limit_time",
        TimeUtil::count_time_day(static_cast<int64_t>(TimeLeft(*mail, ServerClock::now())), kTimeLeftUnits));
    SetActive("detail_panel", true);
}

// Icons from earlier mails are hidden and then taken again in order. After a mail with three
// rewards, a mail with one reuses the first icon and the other two stay hidden.
void MailPanel::ShowAttachments(const kez::post_t& mail) {
    for (const Ref<Object>& icon : rewardListObj) icon->SetActive(false);
    Object& root = Child("detail_panel/reward_root");
    size_t shown = 0;
    for (const Rds& reward : Attachments(mail)) {
        const Ref<Object> reused = shown < rewardListObj.size() ? rewardListObj[shown] : nullptr;
        const Ref<Object> icon = ShowRewardIcon(root, reused, reward, reward.value2);
        // A reward that yields no icon doesn't advance `shown`, so the next reward takes the same
        // place and no gap is left.
        if (!icon) continue;
        if (!reused) rewardListObj.push_back(icon);
        ++shown;
        if (const Ref<Object> mask = icon->Find("mask")) mask->SetActive(mail.is_pick() == 1);
    }
    root.Get<Grid>().Reposition();
    SetActive("detail_panel/reward_title", shown > 0);
}

// The pointer leads into `mail_list_`, so don't keep it across anything that erases from, reorders
// or replaces the list. An unknown guid gives null.
kez::post_t* MailPanel::get_mail(uint64_t guid) {
    const auto mail = std::ranges::find(mail_list_, guid, &kez::post_t::guid);
    return mail == mail_list_.end() ? nullptr : &*mail;
}

void MailPanel::remove_mail(uint64_t guid) {
    const auto mail = std::ranges::find(mail_list_, guid, &kez::post_t::guid);
    if (mail != mail_list_.end()) mail_list_.erase(mail);
}

void MailPanel::GetReward() {
    if (!get_mail(mail_select_id_)) return;
    cmsg_post_get request;
    request.set_post_guid(mail_select_id_);
    GameTcp::Send(opclient_t::CMSG_POST_GET, request, {opclient_t::SMSG_POST_GET});
}

void MailPanel::DelMail() {
    const kez::post_t* mail = get_mail(mail_select_id_);
    // Only a mail that is both read and collected can be deleted. For any other the click does
    // nothing.
    if (!mail || mail->is_pick() != 1 || mail->is_read() != 1) return;
    cmsg_post_delete request;
    request.set_post_guid(mail_select_id_);
    GameTcp::Send(opclient_t::CMSG_POST_DELETE, request, {opclient_t::SMSG_POST_DELETE});
}

void MailPanel::GetAll() {
    if (mail_list_.empty()) return prompts::ShowNoticeKey("MailPanel_001");
    GameTcp::Send(opclient_t::CMSG_POST_GET_ALL, {opclient_t::SMSG_POST_GET_ALL});
}

void MailPanel::DelAll() {
    if (mail_list_.empty()) return prompts::ShowNoticeKey("MailPanel_001");
    GameTcp::Send(opclient_t::CMSG_POST_DELETE_ALL, {opclient_t::SMSG_POST_DELETE_ALL});
}

void MailPanel::SMSG_POST_READ() {
    kez::post_t* mail = get_mail(mail_select_id_);
    if (!mail) return;
    mail->set_is_read(1);
    // A mail with attachments stays unmasked and counted after reading; collecting it is what
    // finishes it.
    if (rules::HasAttachments(*mail)) return;
    if (pre_select_mail) pre_select_mail->Child("mask").SetActive(true);
    LowerPostNum();
}

void MailPanel::SMSG_POST_GET(const smsg_post_get& reply) {
    if (kez::post_t* mail = get_mail(mail_select_id_)) {
        // A mail without attachments was counted off when it was read.
        if (rules::IsMailOpen(*mail)) LowerPostNum();
        // The flag is set after the count is lowered, since the check above needs the mail's state
        // from before collection.
        mail->set_is_pick(1);
        if (pre_select_mail) pre_select_mail->Child("mask").SetActive(true);
        InitDetailPanel(mail_select_id_);
    }
    // The grants are booked even when the selected mail is no longer in the list, because the
    // server has already given them.
    const Grants grants = Grants::Of(reply);
    grants.Book();
    ShowGainPanel(grants);
    ShowRoleGetPanel(grants);
}

// The reply names no mail, so the one selected is taken as deleted. If it is already gone, nothing
// is redrawn.
void MailPanel::SMSG_POST_DELETE() {
    if (!get_mail(mail_select_id_)) return;
    remove_mail(mail_select_id_);
    mail_list_ = RankMail(std::move(mail_list_));
    InitMailList(true);
}

void MailPanel::SMSG_POST_GET_ALL(const smsg_post_get_all& reply) {
    for (const uint64_t guid : reply.post_guids()) {
        kez::post_t* mail = get_mail(guid);
        if (!mail) continue;
        // Asked before the two flags are set, so a mail that was already finished isn't counted
        // off twice. Guids that aren't in the list are skipped.
        if (rules::IsMailOpen(*mail)) LowerPostNum();
        mail->set_is_read(1);
        mail->set_is_pick(1);
    }
    const Grants grants = Grants::Of(reply);
    grants.Book();
    ShowGainPanel(grants);
    mail_list_ = RankMail(std::move(mail_list_));
    InitMailList(true);
    ShowRoleGetPanel(grants);
}

void MailPanel::SMSG_POST_DELETE_ALL(const smsg_post_delete_all& reply) {
    // Only the mails that the server names are removed; the rest stay and are ranked again.
    for (const uint64_t guid : reply.post_guids()) remove_mail(guid);
    mail_list_ = RankMail(std::move(mail_list_));
    InitMailList(true);
}

void MailPanel::Refresh() {
    const uint64_t now = ServerClock::now();
    const auto expired =
        std::erase_if(mail_list_, [now](const kez::post_t& mail) { return TimeLeft(mail, now) == 0; });
    // Redrawing closes the open detail, so it happens only when something has expired. Otherwise
    // the timer would interrupt the reader every minute.
    if (expired > 0) InitMailList(true);
}

void MailPanel::Back() {
    GUIRoot::HideGUI("MailPanel", true);
    GUIRoot::HideGUI("BackPanel", true);
    GUIRoot::ShowGUI("HallPanel", {});
}

}  // namespace game

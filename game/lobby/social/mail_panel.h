#pragma once

#include <cstdint>
#include <vector>

#include "game/net/proto/fwd.h"
#include "game/net/proto/records/mail.pb.h"
#include "game/shell/prelude.h"

namespace game {

/// The mailbox: mail from the server, read, collected and deleted one by one or all at once. Mail keeps
/// seven days.
class MailPanel : public BEventListener {
public:
    void OnInit() override;
    /// `{list of kez::post_t}`.
    void OnParam(const Params& param) override;
    void OnDestroy() override;

    /// Uncollected mail first; the passes are those of the server's own order, kept as players know it.
    static std::vector<kez::post_t> RankMail(std::vector<kez::post_t> list);
    /// What is left of a mail's seven days at `now`; none once they are over.
    static uint64_t TimeLeft(const kez::post_t& mail, uint64_t now);

private:
    void Click(Object& button);
    void InitMailList(bool is_delete);
    void SelectMail(Object& row);
    void InitDetailPanel(uint64_t mail_id);
    void ShowAttachments(const kez::post_t& mail);
    kez::post_t* get_mail(uint64_t guid);
    void remove_mail(uint64_t guid);
    void GetReward();
    void DelMail();
    void TipGetAll();
    void TipDelAll();
    void GetAll();
    void DelAll();
    void SMSG_POST_READ();
    void SMSG_POST_GET(const protocol::game::smsg_post_get& reply);
    void SMSG_POST_DELETE();
    void SMSG_POST_GET_ALL(const protocol::game::smsg_post_get_all& reply);
    void SMSG_POST_DELETE_ALL(const protocol::game::smsg_post_delete_all& reply);
    void Refresh();
    void Back();
    void TeamJoin() const;

    std::vector<kez::post_t> mail_list_;
    uint64_t mail_select_id_ = 0;
    Ref<Object> pre_select_mail;
    RowList mail_rows_;
    std::vector<Ref<Object>> rewardListObj;  ///< Reused in order from one mail to the next.
};

}  // namespace game

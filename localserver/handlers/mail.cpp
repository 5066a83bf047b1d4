#include "game/net/proto/mail.pb.h"

#include "engine/core/log.h"
#include "game/data/rules/possessions.h"
#include "game/data/rules/social.h"
#include "game/data/tables/reward.h"
#include "game/data/tables/text_tables.h"
#include "game/net/proto/codec.h"
#include "localserver/handlers/grant_reply.h"
#include "localserver/handlers/handlers.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;
using game::Rds;

/// The server's greeting to every new player, in the language that the server is set to speak.
struct Welcome {
    const char* title;
    const char* text;
};
constexpr Welcome kWelcomeEnglish{"Welcome!",
                                  "Welcome to the snowfield! Here is a little something to start with."};
constexpr Welcome kWelcomeChinese{"欢迎！", "欢迎来到雪原！送你一点见面礼。"};
constexpr const char* kWelcomeSender = "Glimmock";
const Rds kWelcomeGifts[] = {{game::kRewardResource, game::kResourceGold, 200},
                             {game::kRewardItem, game::rules::kHornItem, 2}};

/// The stored mail, or nothing when its record does not read: such a mail is kept as it is for whoever mends
/// the file, and the rest of the mail, and the sign-in that counts it, must not fail on it.
std::optional<kez::post_t> StoredMail(const Database::Row& row, std::uint64_t owner) {
    std::string damage;
    try {
        auto mail = game::Decode<kez::post_t>(row.bytes(1));
        // Each attachment is a type with three amounts, and lists of other lengths would be read past.
        const int attachments = mail.type_size();
        const bool whole = mail.value1_size() == attachments && mail.value2_size() == attachments &&
                           mail.value3_size() == attachments;
        // A mail is stored, marked collected and deleted by its own guid: under another one, it would pay
        // at every collection.
        if (whole && mail.guid() == row.number(0)) return mail;
        damage = whole ? "it names the mail " + std::to_string(mail.guid())
                       : "its attachments' lists differ in length";
    } catch (const game::DecodeError& error) {
        damage = error.what();
    }
    engine::Log::Error("server: the stored mail {} of the player {} does not read and is left out: {}",
                       row.number(0), owner, damage);
    return std::nullopt;
}

/// The player's mail that has not expired, oldest first. Expired mail is deleted, and mail that does not read
/// is left out.
std::vector<kez::post_t> Mailbox(Services& services, std::uint64_t owner) {
    std::vector<kez::post_t> mails;
    for (const Database::Row& row :
         services.database.Run("SELECT guid, record FROM mails WHERE owner = ? ORDER BY guid", {owner})) {
        std::optional<kez::post_t> mail = StoredMail(row, owner);
        if (!mail) continue;
        if (services.now() >= mail->send_date() + game::rules::kMailKeptMs) {
            services.database.Run("DELETE FROM mails WHERE guid = ?", {mail->guid()});
        } else {
            mails.push_back(std::move(*mail));
        }
    }
    return mails;
}

kez::post_t MailOf(const Request& request, std::uint64_t guid) {
    for (kez::post_t& mail : Mailbox(request.services, request.guid)) {
        if (mail.guid() == guid) return mail;
    }
    throw Refusal("Server_no_mail");
}

void Store(Services& services, const kez::post_t& mail) {
    services.database.Run("UPDATE mails SET record = ? WHERE guid = ?", {game::Encode(mail), mail.guid()});
}

void Forget(Services& services, std::uint64_t guid) {
    services.database.Run("DELETE FROM mails WHERE guid = ?", {guid});
}

/// Books a mail's attachments and lists them in the reply.
template <class Reply>
void Collect(const Request& request, Player& player, kez::post_t& mail, Reply& reply) {
    std::vector<Rds> rewards;
    for (int i = 0; i < mail.type_size(); ++i)
        rewards.push_back({mail.type(i), mail.value1(i), mail.value2(i), mail.value3(i)});
    GrantInto(request, player, rewards, reply);
    mail.set_is_read(1);
    mail.set_is_pick(1);
    Store(request.services, mail);
}

void Look(const Request& request) {
    pb::smsg_post_look reply;
    for (const kez::post_t& mail : Mailbox(request.services, request.guid)) *reply.add_posts() = mail;
    request.Reply(SMSG_POST_LOOK, reply);
}

void Read(const Request& request) {
    kez::post_t mail = MailOf(request, request.Read<pb::cmsg_post_read>().post_guid());
    mail.set_is_read(1);
    Store(request.services, mail);
    request.Reply(SMSG_POST_READ);
}

void Get(const Request& request) {
    Services& services = request.services;
    kez::post_t mail = MailOf(request, request.Read<pb::cmsg_post_get>().post_guid());
    if (mail.is_pick() != 0) throw Refusal("Server_claimed");
    Player player = services.players.Load(request.guid);
    pb::smsg_post_get reply;
    Collect(request, player, mail, reply);
    services.players.Save(player);
    request.Reply(SMSG_POST_GET, reply);
    services.PushBalances(player.record);
}

void Delete(const Request& request) {
    const kez::post_t mail = MailOf(request, request.Read<pb::cmsg_post_delete>().post_guid());
    if (mail.is_read() == 0 || mail.is_pick() == 0) throw Refusal("Server_mail_not_done");
    Forget(request.services, mail.guid());
    request.Reply(SMSG_POST_DELETE);
}

void GetAll(const Request& request) {
    Services& services = request.services;
    Player player = services.players.Load(request.guid);
    pb::smsg_post_get_all reply;
    for (kez::post_t& mail : Mailbox(services, request.guid)) {
        if (mail.is_pick() != 0) continue;
        Collect(request, player, mail, reply);
        reply.add_post_guids(mail.guid());
    }
    services.players.Save(player);
    request.Reply(SMSG_POST_GET_ALL, reply);
    services.PushBalances(player.record);
}

/// Only mail that is read and has nothing left to collect goes.
void DeleteAll(const Request& request) {
    pb::smsg_post_delete_all reply;
    for (const kez::post_t& mail : Mailbox(request.services, request.guid)) {
        if (mail.is_read() == 0 || mail.is_pick() == 0) continue;
        Forget(request.services, mail.guid());
        reply.add_post_guids(mail.guid());
    }
    request.Reply(SMSG_POST_DELETE_ALL, reply);
}

}  // namespace

void SendMail(Services& services, std::uint64_t owner, kez::post_t mail) {
    mail.set_guid(services.database.NewGuid());
    mail.set_player_guid(owner);
    mail.set_send_date(services.now());
    // A mail without attachments has nothing to collect.
    mail.set_is_pick(game::rules::HasAttachments(mail) ? 0 : 1);
    services.database.Run("INSERT INTO mails (guid, owner, record) VALUES (?, ?, ?)",
                          {mail.guid(), owner, game::Encode(mail)});
    pb::smsg_post_num count;
    count.set_post_num(OpenMailCount(services, owner));
    services.Push(owner, SMSG_POST_NUM, count);
}

void SendWelcomeMail(Services& services, std::uint64_t owner) {
    kez::post_t mail;
    // The languages below English are Chinese.
    const Welcome& welcome =
        services.settings.language < game::TextTables::kEnglish ? kWelcomeChinese : kWelcomeEnglish;
    mail.set_title(welcome.title);
    mail.set_text(welcome.text);
    mail.set_sender_name(kWelcomeSender);
    for (const Rds& gift : kWelcomeGifts) {
        mail.add_type(gift.type);
        mail.add_value1(gift.value1);
        mail.add_value2(gift.value2);
        mail.add_value3(gift.value3);
    }
    SendMail(services, owner, std::move(mail));
}

int OpenMailCount(Services& services, std::uint64_t owner) {
    return static_cast<int>(std::ranges::count_if(Mailbox(services, owner), game::rules::IsMailOpen));
}

Routes MailRoutes() {
    return {
        {CMSG_POST_LOOK, {Look}},     {CMSG_POST_READ, {Read}},      {CMSG_POST_GET, {Get}},
        {CMSG_POST_DELETE, {Delete}}, {CMSG_POST_GET_ALL, {GetAll}}, {CMSG_POST_DELETE_ALL, {DeleteAll}},
    };
}

}  // namespace localserver

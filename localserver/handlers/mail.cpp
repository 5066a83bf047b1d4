#include "game/net/proto/mail.pb.h"

#include "localserver/handlers/handlers.h"

namespace localserver {
namespace {

/// Nothing on this server sends mail, so every mailbox is empty.
void Look(const Request& request) { request.Reply(opclient_t::SMSG_POST_LOOK, pb::smsg_post_look()); }

}  // namespace

Routes MailRoutes() { return {{opclient_t::CMSG_POST_LOOK, {Look}}}; }

}  // namespace localserver

/*
 * Turns a thrown refusal into a framed error message, its text looked up by the key in what().
 */
#include "localserver/refusal.h"

#include "game/data/tables/config.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/error.pb.h"
#include "game/net/proto/frame.h"

namespace localserver {

std::string Refusal::frame() const {
    const game::Config::ReadLock lock;
    return FrameInTransaction();
}

// Takes no lock itself, so the caller must already hold the tables.
std::string Refusal::FrameInTransaction() const {
    protocol::game::smsg_error error;
    error.set_code(static_cast<int>(code_));
    error.set_text(game::Config::get_t_script_str(what()));
    return game::BuildFrame(opclient_t::SMSG_ERROR, game::Encode(error));
}

}  // namespace localserver

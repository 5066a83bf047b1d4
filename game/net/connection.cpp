/*
 * Turns what a link learns, be it an event or received bytes, into entries of the network
 * manager's queue under the link's name.
 */
#include "game/net/connection.h"

#include "engine/core/log.h"
#include "game/net/network_manager.h"

namespace game {

void Connection::Report(opclient_t event) const { NetworkManager::AddEvent(m_name, {.opcode = event}); }

bool Connection::ExtractFrames(std::string_view bytes) {
    try {
        reader.Append(bytes);
        while (std::optional<Frame> frame = reader.Next()) {
            NetworkManager::AddEvent(m_name, {.opcode = frame->opcode, .buffer = std::move(frame->body)});
        }
        return true;
    } catch (const FrameError& error) {
        // Frames completed before the faulty one are already queued and stay there.
        engine::Log::Warning("Closing {}: {}", m_name, error.what());
        return false;
    }
}

}  // namespace game

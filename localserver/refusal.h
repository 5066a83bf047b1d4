#pragma once

#include <stdexcept>
#include <string>

#include "game/net/proto/opcodes.h"

namespace localserver {

using game::opclient_t;

/// Thrown by a handler that will not honour its request. The client shows nothing for most error codes, so
/// the usual code is ERROR_SYSTEM, whose text it shows.
class Refusal : public std::runtime_error {
public:
    /// `text_key` names a row of t_script_str.
    explicit Refusal(const std::string& text_key, opclient_t code = opclient_t::ERROR_SYSTEM)
        : std::runtime_error(text_key), code_(code) {}

    /// The error message, ready to send. Takes the tables' read lock, so not for use within a transaction.
    std::string frame() const;
    /// The same, within a transaction, which holds the tables still.
    std::string FrameInTransaction() const;

private:
    opclient_t code_;
};

}  // namespace localserver

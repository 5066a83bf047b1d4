#pragma once

#include <google/protobuf/text_format.h>

#include <stdexcept>
#include <string>

#include "game/net/message.h"

namespace test {

/// Delivers a message as if the server had sent it. `fields` is in protobuf's text format.
template <class Body>
void Push(game::opclient_t opcode, const std::string& fields) {
    Body body;
    if (!google::protobuf::TextFormat::ParseFromString(fields, &body)) throw std::invalid_argument(fields);
    game::Message::OnNetMessage({.opcode = opcode, .buffer = game::Encode(body)});
}

/// Delivers a message as if the server had sent it.
template <class Body>
void Push(game::opclient_t opcode, const Body& body) {
    game::Message::OnNetMessage({.opcode = opcode, .buffer = game::Encode(body)});
}

}  // namespace test

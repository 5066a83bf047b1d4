#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/callback.h"
#include "game/net/proto/codec.h"
#include "game/shell/s_message.h"
#include "game/shell/s_net_message.h"

namespace game {

/// A callback for a message, written like an engine::Callback: `{this, &Panel::Method}`, `{this, lambda}` or
/// `{engine::kForever, &Function}`. The function takes nothing, the `Envelope` itself, or, for a server
/// message, a contract, which is then decoded from the body; a body that does not decode throws DecodeError.
template <class Envelope>
class Handler : public engine::Callback<void(const Envelope&)> {
public:
    template <class Function>
    requires(!std::is_member_function_pointer_v<Function>) Handler(engine::Owner owner, Function function)
        : engine::Callback<void(const Envelope&)>(owner, Adapt(std::function(std::move(function)))) {}

    template <class T, class Class, class... Parameter>
    Handler(T* owner, void (Class::*method)(Parameter...))
        : Handler(engine::Owner(owner), [owner, method](Parameter... value) { (owner->*method)(value...); }) {
    }

private:
    static auto Adapt(std::function<void()> function) {
        return [function = std::move(function)](const Envelope&) { function(); };
    }

    template <class Parameter>
    static auto Adapt(std::function<void(const Parameter&)> function) {
        return [function = std::move(function)](const Envelope& message) {
            if constexpr (std::is_same_v<Parameter, Envelope>) {
                function(message);
            } else {
                function(Decode<Parameter>(message.buffer));
            }
        };
    }
};

using NetMessage = Handler<s_net_message>;  ///< Handles a server message.
using LocalMessage = Handler<s_message>;    ///< Handles a local message.

}  // namespace game

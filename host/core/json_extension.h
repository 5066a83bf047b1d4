#pragma once

// The JSON side of StringExtension, apart because the JSON reader is costly to parse.

#include <memory>
#include <string>

#include "engine/core/json_includes.h"
#include "host/core/action.h"
#include "host/core/client_console.h"

namespace Tavrin::StringExtension {

/// Keys keep their order.
using JObject = engine::Json;

/// One JSON object; malformed text fails with the reader's failure.
JObject GetJObject(const std::string& text);

/// Compact, with the members in declaration order.
template <class T>
std::string ToJson(const T& value) {
    return JObject(value).dump();
}

template <class T>
T Deserialied(const std::string& text) {
    return JObject::parse(text).get<T>();
}

/// False, with the failure logged and `value` emptied, when the text does not hold a T.
template <class T>
bool TryGetJson(const std::string& text, std::shared_ptr<T>& value) {
    try {
        value = std::make_shared<T>(Deserialied<T>(text));
        return true;
    } catch (...) {
        Client::Console::WriteError(std::current_exception());
        value = nullptr;
        return false;
    }
}

/// True for "status" "100". Otherwise a non-zero "code" is logged and handed to `on_code`; without one, the
/// "message" shows in a toast. A "code" that is no number an int holds, as a number or as its text, throws.
bool EnsureResponseStatusCode(const JObject& reply, const Action<void(int)>& on_code = nullptr);

}  // namespace Tavrin::StringExtension

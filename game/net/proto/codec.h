#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace google::protobuf {
class Message;
}

namespace game {

/// A body that is not a valid message.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A message's bytes. Values decide, not presence bits: an optional member equal to its default is left out,
/// and a required member is written even if it was never set. Unknown fields follow the known ones.
std::string Encode(const google::protobuf::Message& message);

/// The body of a list of integers, each under field 1 as a repeated member is written.
std::string EncodeList(const std::vector<int>& values);

/// Replaces `message` by the content of `body`. Required members may be missing; a malformed or truncated
/// body throws DecodeError.
void Decode(std::string_view body, google::protobuf::Message& message);

/// Whether any text in the message, nested ones included, is not valid UTF-8.
bool HoldsInvalidUtf8(const google::protobuf::Message& message);

template <class Contract>
Contract Decode(std::string_view body) {
    Contract message;
    Decode(body, message);
    return message;
}

}  // namespace game

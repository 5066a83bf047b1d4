#include "game/net/proto/codec.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/utf8.h"

namespace game {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

/// Stores a scalar's value again where it must be written, and clears it where it must not.
template <class Value>
void SettleScalar(Message& message, const FieldDescriptor* field,
                  Value (Reflection::*get)(const Message&, const FieldDescriptor*) const,
                  void (Reflection::*set)(Message*, const FieldDescriptor*, Value) const) {
    const Reflection& reflection = *message.GetReflection();
    Value value = (reflection.*get)(message, field);
    if (field->is_required()) {
        (reflection.*set)(&message, field, std::move(value));
    } else if (value == Value{}) {
        reflection.ClearField(&message, field);
    }
}

void SettlePresence(Message& message);

void SettleSingular(Message& message, const FieldDescriptor* field) {
    switch (field->type()) {
        case FieldDescriptor::TYPE_INT32:
            return SettleScalar(message, field, &Reflection::GetInt32, &Reflection::SetInt32);
        case FieldDescriptor::TYPE_UINT32:
            return SettleScalar(message, field, &Reflection::GetUInt32, &Reflection::SetUInt32);
        case FieldDescriptor::TYPE_UINT64:
            return SettleScalar(message, field, &Reflection::GetUInt64, &Reflection::SetUInt64);
        case FieldDescriptor::TYPE_FLOAT:
            return SettleScalar(message, field, &Reflection::GetFloat, &Reflection::SetFloat);
        case FieldDescriptor::TYPE_BOOL:
            return SettleScalar(message, field, &Reflection::GetBool, &Reflection::SetBool);
        case FieldDescriptor::TYPE_ENUM:
            return SettleScalar(message, field, &Reflection::GetEnumValue, &Reflection::SetEnumValue);
        case FieldDescriptor::TYPE_BYTES:
            // The default of bytes is "absent", so optional bytes that were set empty are written.
            if (field->is_optional()) return;
            [[fallthrough]];
        case FieldDescriptor::TYPE_STRING:
            return SettleScalar(message, field, &Reflection::GetString, &Reflection::SetString);
        case FieldDescriptor::TYPE_MESSAGE:
            return SettlePresence(*message.GetReflection()->MutableMessage(&message, field));
        default:
            throw std::logic_error(field->full_name() + " has a type that contracts do not use");
    }
}

/// Makes the presence bits say which members are to be written.
void SettlePresence(Message& message) {
    const Reflection& reflection = *message.GetReflection();
    const google::protobuf::Descriptor& contract = *message.GetDescriptor();
    for (int i = 0; i < contract.field_count(); ++i) {
        const FieldDescriptor* field = contract.field(i);
        if (!field->is_repeated()) {
            if (field->is_required() || reflection.HasField(message, field)) SettleSingular(message, field);
        } else if (field->type() == FieldDescriptor::TYPE_MESSAGE) {
            for (int element = 0; element < reflection.FieldSize(message, field); ++element) {
                SettlePresence(*reflection.MutableRepeatedMessage(&message, field, element));
            }
        }
    }
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        if (engine::NextCharacter(text, at) == engine::kReplacementCharacter &&
            text.substr(start, at - start) != "\xEF\xBF\xBD") {
            return false;
        }
    }
    return true;
}

}  // namespace

bool HoldsInvalidUtf8(const Message& message) {
    const Reflection& reflection = *message.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    reflection.ListFields(message, &fields);
    for (const FieldDescriptor* field : fields) {
        const int count = field->is_repeated() ? reflection.FieldSize(message, field) : 1;
        for (int i = 0; i < count; ++i) {
            if (field->type() == FieldDescriptor::TYPE_STRING) {
                std::string scratch;
                const std::string& text =
                    field->is_repeated() ? reflection.GetRepeatedStringReference(message, field, i, &scratch)
                                         : reflection.GetStringReference(message, field, &scratch);
                if (!IsValidUtf8(text)) return true;
            } else if (field->type() == FieldDescriptor::TYPE_MESSAGE) {
                const Message& nested = field->is_repeated()
                                            ? reflection.GetRepeatedMessage(message, field, i)
                                            : reflection.GetMessage(message, field);
                if (HoldsInvalidUtf8(nested)) return true;
            }
        }
    }
    return false;
}

std::string Encode(const Message& message) {
    const std::unique_ptr<Message> copy(message.New());
    copy->CopyFrom(message);
    SettlePresence(*copy);
    return copy->SerializeAsString();
}

std::string EncodeList(const std::vector<int>& values) {
    constexpr char kFieldOneVarint = 0x08;
    constexpr unsigned kLow = 0x7f;
    constexpr unsigned char kMore = 0x80;
    std::string body;
    for (const int value : values) {
        body += kFieldOneVarint;
        // A negative value takes all ten bytes, as the 64 bits it widens to.
        auto bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
        for (; bits > kLow; bits >>= 7) body += static_cast<char>((bits & kLow) | kMore);
        body += static_cast<char>(bits);
    }
    return body;
}

void Decode(std::string_view body, Message& message) {
    if (!message.ParsePartialFromArray(body.data(), static_cast<int>(body.size()))) {
        throw DecodeError("not a valid " + message.GetTypeName());
    }
}

}  // namespace game

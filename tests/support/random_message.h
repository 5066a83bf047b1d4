/*
 * Fills a protobuf message with random content through reflection, so that no message type needs
 * code of its own. FillRandomly goes through the fields in the message's descriptor, settles how
 * many values each gets, and calls itself for nested messages. All randomness comes from the
 * caller's generator, so a test can repeat a message by starting from the same seed.
 */
#pragma once

#include <google/protobuf/message.h>

#include <cstdint>
#include <random>
#include <string>

namespace test {

/// Numbers from the smallest to the most extreme, either sign.
template <class Number>
Number RandomNumber(std::mt19937_64& random) {
    // Shifting 64 random bits right by 0 to 63 places makes small numbers as likely as huge ones:
    // a shift of 63 leaves 0 or 1, a shift of 0 the full width. The cast keeps the low bits, so a
    // 32-bit signed number can be negative only if the shift was 32 or less.
    return static_cast<Number>(random() >> (random() % 64));
}

/// Every member set, with random numbers and texts. The lists of a message are mostly of one length, as
/// parallel lists must be.
inline void FillRandomly(google::protobuf::Message& message, std::mt19937_64& random, int depth = 0) {
    using google::protobuf::FieldDescriptor;
    using google::protobuf::Reflection;
    const Reflection& reflection = *message.GetReflection();
    const google::protobuf::Descriptor& contract = *message.GetDescriptor();
    // Drawn once for each message, from 0 to 4, and shared by its lists.
    const int list_length = static_cast<int>(random() % 5);
    for (int i = 0; i < contract.field_count(); ++i) {
        const FieldDescriptor* field = contract.field(i);
        // Takes both accessors for the field's type and calls the one that fits. The choice
        // matters because protobuf treats Set on a repeated field, or Add on a single one, as a
        // fatal error.
        const auto put = [&](auto value, auto add, auto set) {
            field->is_repeated() ? (reflection.*add)(&message, field, value)
                                 : (reflection.*set)(&message, field, value);
        };
        // A list takes the shared length three times out of four and otherwise draws one of its
        // own, which may happen to be the same.
        const int count = !field->is_repeated() ? 1
                          : random() % 4 != 0   ? list_length
                                                : static_cast<int>(random() % 5);
        for (int n = 0; n < count; ++n) {
            switch (field->cpp_type()) {
                case FieldDescriptor::CPPTYPE_INT32:
                    put(RandomNumber<std::int32_t>(random), &Reflection::AddInt32, &Reflection::SetInt32);
                    break;
                case FieldDescriptor::CPPTYPE_UINT32:
                    put(RandomNumber<std::uint32_t>(random), &Reflection::AddUInt32, &Reflection::SetUInt32);
                    break;
                case FieldDescriptor::CPPTYPE_UINT64:
                    put(RandomNumber<std::uint64_t>(random), &Reflection::AddUInt64, &Reflection::SetUInt64);
                    break;
                case FieldDescriptor::CPPTYPE_FLOAT:
                    // Made from a whole number, so the float is always finite. Random bits could
                    // give NaN, which does not even equal itself and would spoil a comparison.
                    put(static_cast<float>(RandomNumber<std::int32_t>(random)), &Reflection::AddFloat,
                        &Reflection::SetFloat);
                    break;
                case FieldDescriptor::CPPTYPE_BOOL:
                    put(random() % 2 == 0, &Reflection::AddBool, &Reflection::SetBool);
                    break;
                case FieldDescriptor::CPPTYPE_STRING: {
                    // Sound UTF-8, with wide characters, digits and the characters that quote or escape.
                    constexpr const char* kPieces[] = {"a",   "Z", "7", " ", "%", "'", "\\", "\xe9\x9b\xaa",
                                                       "\x01"};
                    std::string value;
                    // Adds 0 to 11 pieces, each whole, so the three-byte character is never cut.
                    // The 9 is the number of entries in kPieces and must change with it.
                    for (int length = static_cast<int>(random() % 12); length > 0; --length)
                        value += kPieces[random() % 9];
                    put(std::move(value), &Reflection::AddString, &Reflection::SetString);
                    break;
                }
                case FieldDescriptor::CPPTYPE_MESSAGE:
                    // Ends the recursion, which a message type that contains itself would
                    // otherwise carry on without limit. The outermost message has depth 0, so
                    // three levels are filled below it and message fields deeper down get no
                    // content.
                    if (depth < 3) {
                        FillRandomly(field->is_repeated() ? *reflection.AddMessage(&message, field)
                                                          : *reflection.MutableMessage(&message, field),
                                     random, depth + 1);
                    }
                    break;
                // Fields of the remaining types, such as enums, doubles and signed 64-bit
                // integers, keep their defaults.
                default:
                    break;
            }
        }
    }
}

}  // namespace test

#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/json_includes.h"
#include "host/core/singleton.h"

/// The avatar editor's vocabulary: slots, publish states, the settings the whole editor shares, and the
/// records that travel as JSON. Texts may be absent, which JSON writes as null; reading leaves a missing key
/// at its default and ignores keys it does not know.
namespace Tavrin::Avatar {

/// A text that may be absent.
using Text = std::optional<std::string>;

/// Empty for an absent text.
inline const std::string& Str(const Text& text) {
    static const std::string empty;
    return text ? *text : empty;
}
inline bool IsEmpty(const Text& text) { return !text || text->empty(); }

/// A part slot. Any integer may travel as a slot; only those listed have names.
enum class Element : std::int32_t {
    None = 0,
    Blush = 1,
    Pupli = 2,
    Freckles = 3,
    EyeAccessory = 4,
    Hair = 5,
    Beard = 6,
    Forehead = 7,
    HeadAccessory = 8,
    Tattoos = 9,
    Neck = 10,
    Body = 11,
    Coat = 12,
    Handheld_R = 13,
    Wings = 14,
    Tail = 15,
    Socks = 16,
    Shoes = 17,
    Legs = 18,
    Head = 19,
    Eyebrow = 20,
};

/// The slot's name, or its decimal number when it has none.
std::string ElementName(Element element);

enum class PublishState : std::uint8_t { None = 0, Publish = 1, Drafts = 2, Process = 3 };

/// Settings of the whole editor, for the life of the program.
struct AvatarSetting {
    /// Sent as the "pid" header of every upload.
    static std::int32_t pid;
    /// Sent as the "userid" header of every upload.
    static std::string user;
    /// The avatar service's base address; request paths are appended as they are.
    static std::string address;
    /// The slots that clearing one slot never empties.
    static const std::vector<Element> defaultElements;

    static bool IsDefault(Element element);
    /// Back to the values at start, for a new launch in the same process.
    static void Reset();
};

/// One avatar part.
struct ElementData {
    Text id;
    /// The model bundle's address; the address loaded is derived from it.
    Text model;
    Element element = Element::None;
    /// A picture's address, or for a draft the saved painting's.
    Text texture;
    Text icon;
    Text name;
    /// The skeleton group the part was made for.
    Text model_name;
    std::int32_t publish_status = 0;
    std::uint32_t version = 0;
    std::uint32_t crc = 0;

    /// Has a model and a texture, and a slot.
    bool IsUsable() const { return !IsEmpty(model) && !IsEmpty(texture) && element != Element::None; }
};

/// An exported avatar.
struct AvatarConfig {
    Text name;
    Text group;
    Text icon;
    Text md5;
    std::vector<std::shared_ptr<ElementData>> items;

    void AddConfig(std::shared_ptr<ElementData> data) { items.push_back(std::move(data)); }
    /// Removes that very record.
    void RemoveConfig(const std::shared_ptr<ElementData>& data);
    void Clear() { items.clear(); }
    void Dispose() { items.clear(); }
};

/// What an avatar is started with.
struct AvatarOptions {
    Text address;
    /// The skeleton bundle's address, loaded as it is.
    Text skeleton;
    std::uint32_t version = 0;
    std::uint32_t crc = 0;
    /// The bone mapping as the text of a JSON array of BonesData; empty keeps the mapping held.
    Text config;
    Text userId;
    /// Carried; nothing reads it.
    Text quality;
    std::int32_t pid = 0;
};

/// Where a slot's part hangs: a bone path below the skeleton's root.
struct BonesData {
    Text location_path;
    Element position_type = Element::None;

    void Dispose() {}
};

/// The bone mapping.
class BonesConfig : public Singleton<BonesConfig> {
public:
    /// Replaces the mapping by the array in the text; an empty text keeps it. Malformed text throws.
    void Initialized(const std::string& text);
    void AddConfig(Element element, const std::string& path);
    void RemoveConfig(Element element);
    /// The slot's first entry while its path is not empty.
    std::shared_ptr<BonesData> GetConfig(Element element);
    void EnsureLoadConfig();

    std::vector<std::shared_ptr<BonesData>>& configs() {
        EnsureLoadConfig();
        return *configs_;
    }

private:
    std::optional<std::vector<std::shared_ptr<BonesData>>> configs_;
};

void to_json(engine::Json& json, const ElementData& data);
void from_json(const engine::Json& json, ElementData& data);
void to_json(engine::Json& json, const AvatarConfig& config);
void from_json(const engine::Json& json, AvatarConfig& config);
void to_json(engine::Json& json, const AvatarOptions& options);
void from_json(const engine::Json& json, AvatarOptions& options);
void to_json(engine::Json& json, const BonesData& bones);
void from_json(const engine::Json& json, BonesData& bones);

/// Compact JSON of a record.
template <class T>
std::string ToJsonText(const T& record) {
    return engine::Json(record).dump();
}
/// Throws on malformed text, a value of the wrong kind, or text that is not an object.
template <class T>
T FromJsonText(const std::string& text) {
    const engine::Json json = engine::Json::parse(text);
    if (!json.is_object()) throw std::invalid_argument("a JSON object was expected: " + text.substr(0, 64));
    return json.get<T>();
}
/// A JSON array of part records; throws as FromJsonText.
std::vector<std::shared_ptr<ElementData>> ElementDataListFromJson(const std::string& text);

// Helpers of the readers and writers of the editor's records.
void PutText(engine::Json& json, const char* key, const Text& text);
void GetText(const engine::Json& json, const char* key, Text& text);
/// Throws for a number that `T` cannot hold, as for a value of the wrong kind.
template <std::integral T>
void GetNumber(const engine::Json& json, const char* key, T& value) {
    const auto found = json.find(key);
    if (found != json.end() && !found->is_null()) value = engine::JsonInteger<T>(*found);
}

/// One key of a record's JSON, and the member that holds its value.
template <class Owner, class Member>
struct JsonKey {
    const char* key;
    Member Owner::*member;
};

template <class Owner, class Member>
constexpr JsonKey<Owner, Member> Key(const char* key, Member Owner::*member) {
    return {key, member};
}

/// The keys of a record's JSON, in the order they are written: its reader and its writer are made from them.
template <class... Keys>
struct JsonKeys {
    constexpr explicit JsonKeys(Keys... keys) : keys(keys...) {}
    std::tuple<Keys...> keys;
};

inline void PutValue(engine::Json& json, const char* key, const Text& text) { PutText(json, key, text); }
inline void GetValue(const engine::Json& json, const char* key, Text& text) { GetText(json, key, text); }
/// A slot travels as its number.
inline void PutValue(engine::Json& json, const char* key, Element element) {
    json[key] = static_cast<std::int32_t>(element);
}
void GetValue(const engine::Json& json, const char* key, Element& element);
template <std::integral T>
void PutValue(engine::Json& json, const char* key, T value) {
    json[key] = value;
}
template <std::integral T>
void GetValue(const engine::Json& json, const char* key, T& value) {
    GetNumber(json, key, value);
}

/// Adds the record's keys to the object `json`.
template <class Record, class... Keys>
void WriteKeys(engine::Json& json, const Record& record, const JsonKeys<Keys...>& keys) {
    std::apply([&](const auto&... each) { (PutValue(json, each.key, record.*each.member), ...); }, keys.keys);
}

/// Takes the keys that `json` has; the others keep their value.
template <class Record, class... Keys>
void ReadKeys(const engine::Json& json, Record& record, const JsonKeys<Keys...>& keys) {
    std::apply([&](const auto&... each) { (GetValue(json, each.key, record.*each.member), ...); }, keys.keys);
}

}  // namespace Tavrin::Avatar

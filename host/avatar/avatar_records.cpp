/*
 * Converts the editor's records between structs and JSON, and holds the shared settings and the
 * bone mapping. Tables of keys drive both directions: to_json starts an object and hands the
 * record's table to WriteKeys, from_json hands the same table to ReadKeys, and the PutValue and
 * GetValue overloads handle each member's type. Texts that are arrays of records go through one
 * reader, which converts the whole text before it returns anything. BonesConfig takes a new
 * mapping from that reader, while AddConfig and RemoveConfig edit the list in place.
 */
#include "host/avatar/avatar_records.h"
#include "engine/core/launch_resets.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace Tavrin::Avatar {

namespace {

[[maybe_unused]] const bool kReset = engine::LaunchResets::Add("AvatarSetting", &AvatarSetting::Reset);

}  // namespace
namespace {

/// A JSON array of records, each a JSON object; throws `not_list` or `not_record` for text that is not.
template <class Record>
std::vector<std::shared_ptr<Record>> RecordsFromJsonText(const std::string& text, const char* not_list,
                                                         const char* not_record) {
    const engine::Json json = engine::Json::parse(text);
    if (!json.is_array()) throw std::invalid_argument(not_list);
    // The list stays local until every entry has converted, so one bad entry discards the whole
    // result and the caller keeps what it had.
    std::vector<std::shared_ptr<Record>> records;
    for (const auto& entry : json) {
        if (!entry.is_object()) throw std::invalid_argument(not_record);
        records.push_back(std::make_shared<Record>(entry.get<Record>()));
    }
    return records;
}

// Indexed by the slot's number, so the order must follow Element: entry 13 is Handheld_R, as is
// Element 13. A new slot needs its name at the matching position and a larger array size.
constexpr std::array<std::string_view, 21> kElementNames = {
    "None",     "Blush",         "Pupli",   "Freckles", "EyeAccessory", "Hair", "Beard",
    "Forehead", "HeadAccessory", "Tattoos", "Neck",     "Body",         "Coat", "Handheld_R",
    "Wings",    "Tail",          "Socks",   "Shoes",    "Legs",         "Head", "Eyebrow"};

}  // namespace

std::string ElementName(Element element) {
    const auto value = static_cast<std::int32_t>(element);
    // Any integer may arrive as a slot, so both bounds are needed: 5 gives "Hair", while 21 gives
    // "21" and -1 gives "-1" instead of indexing outside the array.
    if (value >= 0 && value < static_cast<std::int32_t>(kElementNames.size()))
        return std::string(kElementNames[static_cast<std::size_t>(value)]);
    return std::to_string(value);
}

std::int32_t AvatarSetting::pid = 0;
std::string AvatarSetting::user;
std::string AvatarSetting::address;
const std::vector<Element> AvatarSetting::defaultElements = {Element::Body, Element::Head, Element::Pupli,
                                                             Element::Legs};

bool AvatarSetting::IsDefault(Element element) {
    return std::find(defaultElements.begin(), defaultElements.end(), element) != defaultElements.end();
}

void AvatarSetting::Reset() {
    pid = 0;
    user.clear();
    address.clear();
}

void AvatarConfig::RemoveConfig(const std::shared_ptr<ElementData>& data) {
    // Compares pointers, not contents: a copy with equal fields stays, and an unknown record
    // changes nothing.
    const auto found = std::find(items.begin(), items.end(), data);
    if (found != items.end()) items.erase(found);
}

void BonesConfig::Initialized(const std::string& text) {
    if (text.empty()) return;
    // Assigned only after the whole text has been read, so a throw leaves the old mapping in
    // place. The text "[]" replaces the mapping with an empty one, unlike an empty text.
    configs_ = RecordsFromJsonText<BonesData>(text, "the bone mapping is not a JSON array",
                                              "a bone mapping entry is not a JSON object");
}

void BonesConfig::AddConfig(Element element, const std::string& path) {
    // Must come before the push: GetConfig stops at the slot's first entry, so an older path left
    // ahead would hide the new one.
    RemoveConfig(element);
    configs().push_back(std::make_shared<BonesData>(BonesData{path, element}));
}

void BonesConfig::RemoveConfig(Element element) {
    const auto found = GetConfig(element);
    if (!found) return;
    auto& list = configs();
    // GetConfig took the pointer from this same list, so the search cannot end without a match.
    list.erase(std::find(list.begin(), list.end(), found));
}

std::shared_ptr<BonesData> BonesConfig::GetConfig(Element element) {
    for (const auto& entry : configs()) {
        if (entry->position_type != element) continue;
        // The first entry of a slot decides, so an empty path leaves the slot unmapped.
        return IsEmpty(entry->location_path) ? nullptr : entry;
    }
    return nullptr;
}

void BonesConfig::EnsureLoadConfig() {
    if (!configs_) configs_.emplace();
}

void PutText(engine::Json& json, const char* key, const Text& text) {
    json[key] = text ? engine::Json(*text) : engine::Json(nullptr);
}

void GetText(const engine::Json& json, const char* key, Text& text) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return;
    text = found->get<std::string>();
}

void GetValue(const engine::Json& json, const char* key, Element& element) {
    // Starts from the slot already held, so a missing or null key keeps it. Numbers without a name
    // are accepted, as long as they fit 32 bits.
    auto value = static_cast<std::int32_t>(element);
    GetNumber(json, key, value);
    element = static_cast<Element>(value);
}

namespace {

// Used for writing and reading alike, so a key added or renamed here changes both. A member's type
// needs a PutValue and a GetValue overload.
constexpr JsonKeys kElementKeys{Key("id", &ElementData::id),
                                Key("model", &ElementData::model),
                                Key("element", &ElementData::element),
                                Key("texture", &ElementData::texture),
                                Key("icon", &ElementData::icon),
                                Key("name", &ElementData::name),
                                Key("model_name", &ElementData::model_name),
                                Key("publish_status", &ElementData::publish_status),
                                Key("version", &ElementData::version),
                                Key("crc", &ElementData::crc)};

/// Its "items" apart.
constexpr JsonKeys kAvatarKeys{Key("name", &AvatarConfig::name), Key("group", &AvatarConfig::group),
                               Key("icon", &AvatarConfig::icon), Key("md5", &AvatarConfig::md5)};

// `config` is a text member, so the bone mapping travels as a JSON string that itself holds an
// array; a bare array under that key would throw on reading.
constexpr JsonKeys kOptionsKeys{
    Key("address", &AvatarOptions::address), Key("skeleton", &AvatarOptions::skeleton),
    Key("version", &AvatarOptions::version), Key("crc", &AvatarOptions::crc),
    Key("config", &AvatarOptions::config),   Key("userId", &AvatarOptions::userId),
    Key("quality", &AvatarOptions::quality), Key("pid", &AvatarOptions::pid)};

constexpr JsonKeys kBonesKeys{Key("location_path", &BonesData::location_path),
                              Key("position_type", &BonesData::position_type)};

}  // namespace

void to_json(engine::Json& json, const ElementData& data) {
    // WriteKeys only sets keys, so this assignment is what removes anything `json` held before.
    json = engine::Json::object();
    WriteKeys(json, data, kElementKeys);
}

void from_json(const engine::Json& json, ElementData& data) { ReadKeys(json, data, kElementKeys); }

void to_json(engine::Json& json, const AvatarConfig& config) {
    json = engine::Json::object();
    WriteKeys(json, config, kAvatarKeys);
    engine::Json items = engine::Json::array();
    for (const auto& item : config.items) items.push_back(item ? engine::Json(*item) : engine::Json(nullptr));
    json["items"] = std::move(items);
}

void from_json(const engine::Json& json, AvatarConfig& config) {
    ReadKeys(json, config, kAvatarKeys);
    const auto items = json.find("items");
    if (items == json.end() || items->is_null()) return;
    if (!items->is_array()) throw std::invalid_argument("the avatar's items are not a JSON array");
    for (const auto& item : *items) {
        if (!item.is_object()) throw std::invalid_argument("an avatar item is not a JSON object");
        // Appends to the items already in `config`; reading into a filled record adds to its list
        // rather than replacing it.
        config.items.push_back(std::make_shared<ElementData>(item.get<ElementData>()));
    }
}

void to_json(engine::Json& json, const AvatarOptions& options) {
    json = engine::Json::object();
    WriteKeys(json, options, kOptionsKeys);
}

void from_json(const engine::Json& json, AvatarOptions& options) { ReadKeys(json, options, kOptionsKeys); }

void to_json(engine::Json& json, const BonesData& bones) {
    json = engine::Json::object();
    WriteKeys(json, bones, kBonesKeys);
}

void from_json(const engine::Json& json, BonesData& bones) { ReadKeys(json, bones, kBonesKeys); }

std::vector<std::shared_ptr<ElementData>> ElementDataListFromJson(const std::string& text) {
    return RecordsFromJsonText<ElementData>(text, "a JSON array of parts was expected",
                                            "a part record is not a JSON object");
}

}  // namespace Tavrin::Avatar

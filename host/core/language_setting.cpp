/*
 * Reads a JSON table of texts into a map by id and answers lookups in the language currently
 * selected. Deserialized fills units from an array of entries, while from_json and to_json work
 * with an object keyed by id. Client::Language::Get asks the shared instance and falls back to the
 * id's digits when there is none.
 */
#include "host/core/language_setting.h"
#include "engine/core/json_includes.h"
#include "engine/core/launch_resets.h"
#include "engine/core/parse_number.h"

namespace Tavrin {

namespace {

[[maybe_unused]] const bool kReset =
    engine::LaunchResets::Keep("LanguageSetting", LanguageSetting::language_type);

}  // namespace
namespace {

int IdOf(const nlohmann::json& value) {
    if (value.is_number_integer()) return value.get<int>();
    if (value.is_string()) return engine::ParseNumber<int>(value.get<std::string>());
    throw std::invalid_argument("an entry has no id_num");
}

}  // namespace

bool LanguageSetting::Deserialized(const std::string& text) {
    try {
        // Parsing finishes before units is touched, so malformed text adds nothing.
        const nlohmann::json table = nlohmann::json::parse(text);
        if (!table.is_array()) return false;
        for (const nlohmann::json& entry : table) {
            if (!entry.is_object() || !entry.contains("id_num")) return false;
            // An id already present keeps its entry, so reading a second text adds new ids but
            // replaces none.
            units.try_emplace(IdOf(entry["id_num"]), entry);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string LanguageSetting::Serialized() { return nlohmann::json(*this).dump(); }

std::string LanguageSetting::Get(int id) const {
    const auto found = units.find(id);
    if (found == units.end()) return std::to_string(id);
    const auto text = found->second.find(language_type);
    if (text == found->second.end()) return {};
    return engine::JsonText(*text);
}

void from_json(const nlohmann::json& json, LanguageSetting& setting) {
    if (!json.is_object()) throw std::invalid_argument("a language table written out is an object");
    // Member names arrive as strings, so wrapping one as JSON sends it through IdOf's text branch:
    // "12" becomes 12.
    for (const auto& [id, texts] : json.items()) setting.units.emplace(IdOf(nlohmann::json(id)), texts);
}

void to_json(nlohmann::json& json, const LanguageSetting& setting) {
    json = nlohmann::json::object();
    for (const auto& [id, texts] : setting.units) json[std::to_string(id)] = texts;
}

std::string Client::Language::Get(int id) {
    const auto table = LanguageSetting::instance();
    return table ? table->Get(id) : std::to_string(id);
}

}  // namespace Tavrin

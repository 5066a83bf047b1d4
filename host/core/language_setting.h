#pragma once

#include <map>
#include <string>

#include "host/core/config.h"

namespace Tavrin {

/// The launcher's texts: each id with one text per language key, from a packaged JSON table.
class LanguageSetting : public Config<LanguageSetting>, public ISerializeble {
public:
    static constexpr PathOptions kPathOptions{"Assets/Avatar/Config/language.json", Localtion::Packaged};
    static constexpr const char* kDefaultLanguage = "language_en";

    /// The table is an array of objects, each with an "id_num" (a number or a text of digits) and a text per
    /// language key. The first object of an id wins; a failure keeps what was read before it.
    bool Deserialized(const std::string& text) override;
    /// The table as an object whose member names are the ids.
    std::string Serialized() override;

    static void LanguageOptions(const std::string& key) { language_type = key; }
    /// The id's text in the current language; empty when it has none; the id's digits for an unknown id.
    std::string Get(int id) const;

    static inline std::string language_type = kDefaultLanguage;
    std::map<int, nlohmann::json> units;
};

/// Only a table of the launcher's own shape reads as one.
void from_json(const nlohmann::json& json, LanguageSetting& setting);
void to_json(nlohmann::json& json, const LanguageSetting& setting);

}  // namespace Tavrin

/// The launcher's texts.
namespace Tavrin::Client::Language {

inline void Options(const std::string& key) { LanguageSetting::LanguageOptions(key); }
/// An id's digits while the table cannot be read.
std::string Get(int id);

}  // namespace Tavrin::Client::Language

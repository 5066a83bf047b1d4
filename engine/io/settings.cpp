#include "engine/io/settings.h"

#include <fmt/format.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/parse_number.h"
#include "engine/io/files.h"
#include "engine/io/io_error.h"

namespace engine::io {

namespace {

/// Far above what the game keeps here, which is a few hundred bytes for a player and a few more for each
/// friend; a larger file is damaged, and is not read into memory.
constexpr std::size_t kMostSettingsBytes = 16 << 20;

}  // namespace

Settings::Settings(std::string path) : path_(std::move(path)) {
    std::error_code error;
    if (!std::filesystem::exists(path_, error)) return;
    try {
        Load();
    } catch (const std::exception& damage) {
        const std::optional<std::string> aside = SetAside(path_);
        Log::Error("The settings in {} are damaged ({}) and {} as {}", path_, damage.what(),
                   aside ? "were set aside" : "could not be set aside", aside.value_or(path_ + ".damaged"));
    }
}

Settings::~Settings() { Save(); }

void Settings::Load() {
    const auto stored =
        nlohmann::json::parse(ReadFile(path_, kMostSettingsBytes)).get<std::map<std::string, std::string>>();
    values_.insert(stored.begin(), stored.end());
}

bool Settings::Has(std::string_view key) const { return values_.contains(key); }

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::string(fallback) : found->second;
}

int Settings::GetInt(std::string_view key, int fallback) const {
    return TryParseNumber<int>(GetString(key)).value_or(fallback);
}

float Settings::GetFloat(std::string_view key, float fallback) const {
    return TryParseNumber<float>(GetString(key)).value_or(fallback);
}

void Settings::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = value;
    changed_ = true;
}

void Settings::SetInt(std::string_view key, int value) { SetString(key, fmt::to_string(value)); }

void Settings::SetFloat(std::string_view key, float value) { SetString(key, fmt::to_string(value)); }

void Settings::Remove(std::string_view key) { changed_ |= values_.erase(std::string(key)) > 0; }

bool Settings::Save() {
    if (!changed_) return true;
    try {
        // Chat lines from other players are stored here too, and need not be valid UTF-8.
        WriteFile(
            path_,
            nlohmann::json(values_).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    } catch (const IoError& error) {
        Log::Error("The settings were not saved: {}", error.what());
        return false;
    }
    changed_ = false;
    return true;
}

}  // namespace engine::io

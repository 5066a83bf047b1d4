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

/// Moves a damaged file set aside before to the first free "<aside>.<n>", so that a later damage loses
/// nothing of it.
void KeepEarlierDamage(const std::string& aside) {
    std::error_code error;
    if (!std::filesystem::exists(aside, error)) return;
    for (int earlier = 1;; ++earlier) {
        const std::string kept = aside + "." + std::to_string(earlier);
        if (std::filesystem::exists(kept, error)) continue;
        std::filesystem::rename(aside, kept, error);
        return;
    }
}

}  // namespace

Settings::Settings(std::string path) : path_(std::move(path)) {
    std::error_code error;
    if (!std::filesystem::exists(path_, error)) return;
    try {
        Load();
    } catch (const std::exception& damage) {
        const std::string aside = path_ + ".damaged";
        KeepEarlierDamage(aside);
        std::filesystem::rename(path_, aside, error);
        Log::Error("The settings in {} are damaged ({}) and {} as {}", path_, damage.what(),
                   error ? "could not be set aside" : "were set aside", aside);
    }
}

Settings::~Settings() { Save(); }

void Settings::Load() {
    const auto stored = nlohmann::json::parse(ReadFile(path_)).get<std::map<std::string, std::string>>();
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

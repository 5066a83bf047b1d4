#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine::io {

/// The key-value pairs kept on the device. Changes reach the file on Save and on destruction.
class Settings {
public:
    /// A damaged file is reported and set aside as "<path>.damaged", where one set aside earlier moves on to
    /// the first free "<path>.damaged.<n>"; the settings then start empty.
    explicit Settings(std::string path);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    bool Has(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    /// The fallback also stands in for a value that is not a number.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void Remove(std::string_view key);

    /// A failure is logged and gives false; the changes are kept for the next attempt.
    bool Save();

private:
    void Load();

    std::string path_;
    std::map<std::string, std::string, std::less<>> values_;
    bool changed_ = false;
};

}  // namespace engine::io

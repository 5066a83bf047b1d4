#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test {

/// The place of a committed file or folder below tests/.
std::string FixturePath(std::string_view relative);

/// A fresh folder that is removed with everything in it.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    ~TempFolder();

    const std::string& path() const { return path_; }
    /// Makes the folders on the way, and returns the file's full path.
    std::string Write(std::string_view relative, std::string_view content) const;

private:
    std::string path_;
};

/// A temporary folder that is searched for assets before the shipped content.
class TempAssets : public TempFolder {
public:
    TempAssets();
    ~TempAssets();

private:
    std::vector<std::string> saved_roots_;
};

}  // namespace test

#pragma once

#include <string>

#include "engine/core/image.h"

/// These need no window, and throw when they fail.
namespace engine::desktop {

std::string EncodePng(const Image& image);
std::string EncodeJpeg(const Image& image);
void SavePng(const Image& image, const std::string& path);

}  // namespace engine::desktop

/*
 * Keeps the installed font as a pointer it does not own and, while that is null, hands out one
 * shared estimator with advances of 1 or 0.5.
 */
#include "engine/ui/font.h"

namespace engine::ui {
namespace {

Font* installed = nullptr;

}  // namespace

float Font::Advance(char32_t code) { return IsFullWidth(code) ? 1.0f : 0.5f; }

Font& Font::Current() {
    static Font estimates;
    return installed ? *installed : estimates;
}

void Font::SetCurrent(Font* font) { installed = font; }

bool IsFullWidth(char32_t code) {
    return (code >= 0x2E80 && code <= 0xD7AF) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFF00 && code <= 0xFF60) || (code >= 0x20000 && code <= 0x3FFFF);
}

}  // namespace engine::ui

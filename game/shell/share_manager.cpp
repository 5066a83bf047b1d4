#include "game/shell/share_manager.h"

#include "engine/core/log.h"
#include "engine/core/parse_number.h"
#include "game/shell/platform.h"
#include "game/shell/qr_code.h"

namespace game {
namespace {

constexpr std::string_view jz52 = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr uint64_t kShareIdBase = 52;
/// Replaces a guid's top byte, which gives every share id the same length.
constexpr uint64_t kShareIdMark = 9;
constexpr int kShareIdGuidBits = 56;

/// Cut from each side of a code, most of whose quiet zone the screen around it supplies.
constexpr int kCroppedMargin = 40;
constexpr engine::Pixel kBlack{0, 0, 0, 255};
constexpr engine::Pixel kWhite{255, 255, 255, 255};

}  // namespace

void ShareManager::OnStart() { platform::_instance().share_init(); }

void ShareManager::Share(int plat, const std::string& title, const std::string& text, const std::string& url,
                         const std::string& imageurl) {
    platform::_instance().share(std::to_string(plat), title, text, url, imageurl);
}

std::shared_ptr<const engine::Image> ShareManager::ShareZcode(const std::string& url, int z_width,
                                                              int z_height) {
    if (url.empty()) return nullptr;
    const QrMatrix matrix(url, z_width + 2 * kCroppedMargin, z_height + 2 * kCroppedMargin);
    engine::Image image(z_width, z_height, kWhite);
    // Transposed, and counted from the bottom: the code shows a quarter turn round, which readers accept.
    for (int y = 0; y < z_height; ++y) {
        for (int x = 0; x < z_width; ++x) {
            if (matrix.IsDark(y + kCroppedMargin, x + kCroppedMargin)) image.at(x, y) = kBlack;
        }
    }
    share_code = std::make_shared<const engine::Image>(std::move(image));
    return share_code;
}

std::string ShareManager::GetShareID(std::string_view guid) {
    const uint64_t low_bits = engine::ParseNumber<uint64_t>(guid) % (uint64_t{1} << kShareIdGuidBits);
    std::string id;
    for (uint64_t rest = kShareIdMark << kShareIdGuidBits | low_bits; rest > 0; rest /= kShareIdBase) {
        id.insert(id.begin(), jz52[rest % kShareIdBase]);
    }
    return id;
}

void ShareManager::OnShareResultHandler(const std::string& code) {
    engine::Log::Info("{}", code);
    if (code == "0") {
        engine::Log::Info("share successfully");
        ShareFunc();
    } else if (code == "-2") {
        engine::Log::Info("cancel !");
    } else {
        engine::Log::Info("error code !{}", code);
    }
}

}  // namespace game

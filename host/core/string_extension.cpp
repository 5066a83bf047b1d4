/*
 * Gathers independent text helpers: hashes, type keywords, an e-mail check, random codes, path
 * pieces, colours, JSON replies and QR images. The counter rep, advanced by GenerateCheckCode, is
 * the state that lasts between calls. Bad input is handled in two ways: colours, bundle paths,
 * JSON and QR text throw, while the e-mail check, GetFolder and the type lookup answer with false,
 * an empty string or the type Value.
 */
#include "host/core/string_extension.h"

#include <qrencode.h>

#include <chrono>
#include <random>
#include <regex>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/parse_number.h"
#include "engine/core/replace_all.h"
#include "engine/core/split.h"
#include "engine/io/digest.h"
#include "host/core/client_window.h"
#include "host/core/json_extension.h"
#include "host/core/value.h"

namespace Tavrin::StringExtension {
namespace {

constexpr int kQrPixelsPerModule = 10;
constexpr int kQrQuietModules = 4;

/// .NET's tick: 100 ns since 0001-01-01.
constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000;

// Turns a pair that is not hexadecimal into an exception, so ToColor never returns a half-read
// colour. The caller checks the length first.
int HexByte(const std::string& text, std::size_t at) {
    const std::optional<unsigned char> byte = engine::io::ByteFromHex(std::string_view(text).substr(at, 2));
    if (!byte) throw std::invalid_argument("Could not find any recognizable digits.");
    return *byte;
}

}  // namespace

bool IsNullOrEmpty(const std::string& text) { return text.empty(); }
std::string GetMd5(const std::string& text) { return engine::io::Md5Hex(text); }
std::string Sha256(const std::string& text) { return engine::io::Sha256Hex(text); }

std::type_index GetTypeWithStringName(const std::string& keyword) {
    if (keyword == "string") return typeid(std::string);
    if (keyword == "byte") return typeid(std::uint8_t);
    if (keyword == "int") return typeid(std::int32_t);
    if (keyword == "uint") return typeid(std::uint32_t);
    if (keyword == "long") return typeid(std::int64_t);
    if (keyword == "ulong") return typeid(std::uint64_t);
    if (keyword == "float") return typeid(float);
    if (keyword == "double") return typeid(double);
    if (keyword == "bool") return typeid(bool);
    // The comparison is case-sensitive, so "Int" ends up here just like an unknown word.
    return typeid(Value);
}

bool IsValidEmail(const std::string& text) {
    // Covers empty text too, since nothing other than whitespace is found in it.
    if (text.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return false;
    static const std::regex kEmail(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)", std::regex::icase);
    // Matching itself can throw when the text makes it too complex; such text counts as invalid.
    try {
        return std::regex_match(text, kEmail);
    } catch (const std::regex_error&) {
        return false;
    }
}

std::string GenerateCheckCode(int count) {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const std::int64_t ticks =
        kTicksAtUnixEpoch + std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count() / 100;
    // The counter goes into the seed, so two calls within the same tick still start from different
    // numbers.
    const std::int32_t r = rep++;
    const std::int64_t num = ticks + r;
    // The mask keeps the shift between 0 and 63, where shifting a 64-bit value is defined, however
    // large the counter grows.
    const auto seed = static_cast<std::uint32_t>(num) | static_cast<std::uint32_t>(num >> ((r + 1) & 63));
    std::mt19937 generator(seed);
    std::uniform_int_distribution<std::int32_t> draw(0, std::numeric_limits<std::int32_t>::max() - 1);
    std::string code;
    for (int i = 0; i < count; ++i) {
        const std::int32_t x = draw(generator);
        // An even draw gives a digit and an odd one a letter: 14 gives '4', and 27 gives 'B'
        // because 27 % 26 is 1. Since the parity carries over into the remainder, the digits are
        // even and the letters run B, D, F up to Z.
        code += x % 2 == 0 ? static_cast<char>('0' + x % 10) : static_cast<char>('A' + x % 26);
    }
    return code;
}

std::string GetElementAssetBundlePath(const std::string& path) {
    const std::size_t last = path.rfind('/');
    // A slash at position 0 is refused here because last - 1 would wrap round and make the next
    // search start from the end.
    if (last == std::string::npos || last == 0) throw std::out_of_range("the path has fewer than two '/'");
    const std::size_t second = path.rfind('/', last - 1);
    if (second == std::string::npos) throw std::out_of_range("the path has fewer than two '/'");
    // Replaces the folder between the last two slashes: "a/b/c.x" becomes "a/android/c.x".
    return path.substr(0, second) + "/android/" + path.substr(last + 1);
}

std::string NormalPath(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

std::string GetFolder(const std::string& path, int index) {
    const std::string normal = NormalPath(path);
    // The parts are views into normal, so it has to stay in a local until the chosen part is
    // copied out. An index outside the parts gives an empty string.
    const std::vector<std::string_view> parts = engine::Split(normal, '/');
    return index >= 0 && index < std::ssize(parts) ? std::string(parts[index]) : std::string();
}

engine::Color ToColor(const std::string& text) {
    std::string clean = engine::ReplaceAll(engine::ReplaceAll(text, "0x", ""), "#", "");
    for (char& c : clean) {
        // Accepts the letter O written for a zero, so "FFOO00" reads as "FF0000".
        if (c == 'O' || c == 'o') c = '0';
    }
    if (clean.size() < 6) throw std::invalid_argument("a colour needs six hexadecimal digits: " + text);
    // Alpha is read only when exactly eight digits are left; any other accepted length uses the
    // first six and is opaque. "#FF8000" gives red 1, green 128 / 255 or about 0.5, blue 0 and
    // alpha 1.
    const int alpha = clean.size() == 8 ? HexByte(clean, 6) : 255;
    return {HexByte(clean, 0) / 255.0f, HexByte(clean, 2) / 255.0f, HexByte(clean, 4) / 255.0f,
            alpha / 255.0f};
}

std::vector<engine::Color> ToColors(const std::string& text) {
    std::vector<engine::Color> colours;
    // A part without the "0x" prefix still adds a transparent entry, so each colour keeps the
    // position of its part. A malformed part with the prefix throws from ToColor.
    for (const std::string_view part : engine::Split(text, ','))
        colours.push_back(part.starts_with("0x") ? ToColor(std::string(part)) : engine::Color{0, 0, 0, 0});
    return colours;
}

JObject GetJObject(const std::string& text) {
    JObject object = JObject::parse(text);
    // Arrays and bare values are valid JSON as well, so parsing alone does not prove that there is
    // an object.
    if (!object.is_object()) throw std::invalid_argument("the text holds no JSON object");
    return object;
}

bool EnsureResponseStatusCode(const JObject& reply, const Action<void(int)>& on_code) {
    const auto status = reply.find("status");
    // Status 100 decides first, whatever else the reply holds. Otherwise a non-zero code goes to
    // the log and to on_code without a toast, and a code that is 0 or absent falls through to the
    // toast; both ways return false.
    if (status != reply.end() && engine::JsonText(*status) == "100") return true;
    if (const auto code = reply.find("code"); code != reply.end()) {
        const int value = code->is_string() ? engine::ParseNumber<int>(code->get<std::string>())
                                            : engine::JsonInteger<int>(*code);
        if (value != 0) {
            engine::Log::Error("{}", value);
            if (on_code) on_code(value);
            return false;
        }
    }
    const auto message = reply.find("message");
    Client::Window::Toast(message == reply.end() ? std::string() : engine::JsonText(*message));
    return false;
}

std::shared_ptr<const engine::Image> GenericSprite(const std::string& text) {
    constexpr int kSmallestFittingVersion = 0, kCaseSensitive = 1;
    // The pointer frees the code on every way out, including the throw below. The text is passed
    // as a C string, so it ends at its first null character.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(text.c_str(), kSmallestFittingVersion, QR_ECLEVEL_Q, QR_MODE_8, kCaseSensitive),
        QRcode_free);
    if (!code) throw std::invalid_argument("the text does not fit in a QR code");
    // The margin is added on both sides: a 21-module code becomes 29 modules, or 290 pixels a
    // side.
    const int modules = code->width + 2 * kQrQuietModules;
    constexpr engine::Pixel kDark{0, 0, 0, 255}, kLight{255, 255, 255, 255};
    auto image =
        std::make_shared<engine::Image>(modules * kQrPixelsPerModule, modules * kQrPixelsPerModule, kLight);
    for (int row = 0; row < code->width; ++row) {
        for (int column = 0; column < code->width; ++column) {
            // The lowest bit of a module's byte says whether it is dark; the other bits describe
            // its role and are ignored. Light modules are skipped because the image starts out
            // light.
            if ((code->data[row * code->width + column] & 1) == 0) continue;
            // The code's first row is its top; the image's first row is its bottom.
            const int left = (kQrQuietModules + column) * kQrPixelsPerModule;
            // For 29 modules, row 0 starts at (29 - 1 - 4 - 0) * 10 = 240 and fills up to 249,
            // which leaves the 40-pixel margin above it; row 20 starts at 40.
            const int bottom = (modules - 1 - kQrQuietModules - row) * kQrPixelsPerModule;
            for (int y = bottom; y < bottom + kQrPixelsPerModule; ++y)
                for (int x = left; x < left + kQrPixelsPerModule; ++x) image->at(x, y) = kDark;
        }
    }
    return image;
}

}  // namespace Tavrin::StringExtension

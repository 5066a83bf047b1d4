// The player store's readers of the notice list and of the share description.
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/parse_number.h"
#include "engine/core/random.h"
#include "engine/io/device.h"
#include "game/data/self.h"
#include "game/shell/share_manager.h"

namespace game {
namespace {

using nlohmann::json;

// Turns downloaded JSON into the store's notices, links and share texts, and remembers the highest
// notice read. Parsing throws nothing, and each reader checks the outer shape before it stores
// anything, so a reply of the wrong shape leaves the fields as they were. Values pass through
// `TextOf`, and `get_gonggao` turns ids back into numbers to compare them. `read_gonggao` saves
// its mark in the device settings, where `load_gongao` picks it up.
constexpr std::string_view kHighestReadKey = "MaxGongGao";
constexpr int kShareCodeSide = 512;

/// Malformed text gives a value that is of no JSON type.
json Parse(std::string_view text) { return json::parse(text, nullptr, /*allow_exceptions=*/false); }

/// A string as it is, a number as it is written, anything else as the empty text.
std::string TextOf(const json& value) {
    // `dump` would put quotes round a string, so strings are taken out directly; an id sent as 12
    // or as "12" gives the same text.
    if (value.is_string()) return value.get<std::string>();
    return value.is_number() ? value.dump() : std::string();
}

std::string TextOf(const json& object, const char* member) {
    // Indexing a constant object by a missing key is undefined behaviour, hence the test first. It
    // is also false for a value that is no object, which so gives empty texts.
    return object.contains(member) ? TextOf(object[member]) : std::string();
}

self::TextMap TextsOf(const json& object, std::initializer_list<const char*> members) {
    self::TextMap texts;
    // Every requested member gets an entry, even when it is missing from the reply; `get_gonggao`
    // relies on this when it calls `at("id")`.
    for (const char* member : members) texts[member] = TextOf(object, member);
    return texts;
}

}  // namespace

void self::load_gongao(const engine::io::HttpResponse& download) {
    engine::Log::Info("wwwGaongao:{}", download.body);
    const json notices = Parse(download.body);
    if (!notices.is_array()) return;
    load_gonggao_state = 1;
    max_gonggao_id = engine::io::Device::Current().settings().GetInt(kHighestReadKey, max_gonggao_id);
    for (const json& notice : notices) gonggao.push_back(TextsOf(notice, {"id", "title", "url"}));
}

const self::TextMap* self::get_gonggao(int id) {
    for (const TextMap& notice : gonggao) {
        if (engine::TryParseNumber<int>(notice.at("id")) == id) return &notice;
    }
    return nullptr;
}

void self::read_gonggao(int id) {
    const TextMap* notice = get_gonggao(id);
    // A notice that was found proves the list is not empty, so `front` is valid here. The mark
    // only rises: with 7 read, opening 5 changes nothing.
    if (!notice || notice == &gonggao.front() || id <= max_gonggao_id) return;
    max_gonggao_id = id;
    engine::io::Settings& settings = engine::io::Device::Current().settings();
    settings.SetInt(kHighestReadKey, id);
    settings.Save();
}

void self::load_share(const engine::io::HttpResponse& download) {
    engine::Log::Info("{}", download.body);
    const json description = Parse(download.body);
    if (!description.is_object()) return;
    // Set before the links are looked at, so a description without any share link still counts as
    // loaded.
    load_share_state = 1;
    home_url = TextOf(description, "home_url");
    activity_url = TextOf(description, "activity_url");
    help_url = TextOf(description, "help_url");
    bbs_url = TextOf(description, "bbs_url");
    icon_url = TextOf(description, "icon_url");

    const auto links = description.find("share_url");
    if (links == description.end() || !links->is_array() || links->empty()) return;
    // One link is picked at random and completed with an ID made from `guid`, so the guid held at
    // this moment is the one that the link and its code carry.
    share_url = TextOf(links->at(engine::Random::Range(0, static_cast<int>(links->size())))) +
                ShareManager::GetShareID(guid);
    share_code = ShareManager::Instance().ShareZcode(share_url, kShareCodeSide, kShareCodeSide);
}

bool self::ReadShareText(std::string_view reply) {
    const json texts = Parse(reply);
    if (!texts.contains("common")) return false;
    share_text = {{"common", TextsOf(texts["common"], {"title", "desc"})}};
    return true;
}

}  // namespace game

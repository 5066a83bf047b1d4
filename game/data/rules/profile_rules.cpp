/*
 * Validates profile text and handles renames. `change_name_num` counts the renames made so far and
 * decides whether a card is due; `Rename` does not test for one, so `MayRename` comes first.
 */
#include "game/data/rules/profile_rules.h"

#include <cctype>

#include "engine/core/utf8.h"
#include "game/data/rules/possessions.h"
#include "game/net/proto/records/player.pb.h"

namespace game::rules {
namespace {

constexpr char32_t kFirstIdeograph = 0x4E00;
constexpr char32_t kLastIdeograph = 0x9FA5;

bool Allowed(char32_t c, bool blank) {
    if (c < 0x80) {
        const auto ascii = static_cast<char>(c);
        return std::isalnum(static_cast<unsigned char>(ascii)) != 0 || ascii == '@' || ascii == '_' ||
               (blank && ascii == ' ');
    }
    return c >= kFirstIdeograph && c <= kLastIdeograph;
}

}  // namespace

bool IsProfileText(std::string_view text, bool blank) {
    if (text.empty()) return false;
    for (std::size_t offset = 0; offset < text.size();) {
        // `NextCharacter` moves `offset` past the character it reads, which is why the loop has no
        // step of its own.
        if (!Allowed(engine::NextCharacter(text, offset), blank)) return false;
    }
    return true;
}

bool MayRename(const kez::player_t& player) {
    return player.change_name_num() <= 0 || ItemCount(player, kRenameCard) > 0;
}

void Rename(kez::player_t& player, std::string_view name) {
    // The card is settled before the count goes up; the other way round, the free first rename
    // would take one too.
    if (player.change_name_num() > 0) RemoveItem(player, kRenameCard, 1);
    player.set_change_name_num(player.change_name_num() + 1);
    player.set_name(std::string(name));
}

}  // namespace game::rules

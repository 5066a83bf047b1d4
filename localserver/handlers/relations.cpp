/*
 * Keeps what players have made of each other as directed rows, one for an owner and a target, and
 * builds the card that shows one player to another. A friendship therefore takes two rows, and
 * callers that need both sides must ask, change or delete each of them.
 */
#include "localserver/handlers/relations.h"

#include "game/data/rules/bonuses.h"
#include "game/data/rules/social.h"
#include "localserver/services.h"

namespace localserver {

RelationKind KindOf(Services& services, std::uint64_t owner, std::uint64_t target) {
    const auto row = services.database.FirstRow("SELECT kind FROM relations WHERE owner = ? AND target = ?",
                                                {owner, target});
    // A missing row and kNoRelation mean the same to callers.
    return row ? static_cast<RelationKind>(row->number(0)) : kNoRelation;
}

std::vector<std::uint64_t> RelatedTo(Services& services, std::uint64_t owner, RelationKind kind) {
    std::vector<std::uint64_t> guids;
    // Relate changes a kind in place, so a request that turns into a friend keeps its rowid and
    // with it its place in this order.
    for (const Database::Row& row :
         services.database.Run("SELECT target FROM relations WHERE owner = ? AND kind = ? ORDER BY rowid",
                               {owner, Stored(kind)})) {
        guids.push_back(row.number(0));
    }
    return guids;
}

int CountRelated(Services& services, std::uint64_t owner, RelationKind kind) {
    // count(*) without grouping yields one row even when nothing matches, so at(0) holds and the
    // result is then 0.
    return static_cast<int>(
        services.database
            .Run("SELECT count(*) FROM relations WHERE owner = ? AND kind = ?", {owner, Stored(kind)})
            .at(0)
            .number(0));
}

void Relate(Services& services, std::uint64_t owner, std::uint64_t target, RelationKind kind) {
    // Updating the row, instead of deleting and inserting it, is what preserves its guid and gold.
    if (KindOf(services, owner, target) != kNoRelation) {
        services.database.Run("UPDATE relations SET kind = ? WHERE owner = ? AND target = ?",
                              {Stored(kind), owner, target});
        return;
    }
    // Gold isn't named here, so a new relation starts with the column's default.
    services.database.Run("INSERT INTO relations (owner, target, kind, guid) VALUES (?, ?, ?, ?)",
                          {owner, target, Stored(kind), services.database.NewGuid()});
}

// Removes the owner's side only, together with its guid and gold; the target's row about the owner
// stays. Without such a row nothing happens.
void Unrelate(Services& services, std::uint64_t owner, std::uint64_t target) {
    services.database.Run("DELETE FROM relations WHERE owner = ? AND target = ?", {owner, target});
}

kez::social_t CardOf(Services& services, std::uint64_t owner, std::uint64_t target) {
    const kez::player_t other = services.players.Load(target).record;
    kez::social_t card;
    card.set_player_guid(owner);
    card.set_target_guid(target);
    card.set_name(other.name());
    card.set_sex(other.sex());
    card.set_level(other.level());
    card.set_cup(other.cup());
    card.set_avatar(other.avatar_on());
    card.set_toukuang(other.toukuang_on());
    card.set_region_id(other.region_id());
    card.set_name_color(game::rules::NameColor(other, services.now()));
    // Session 0 stands for a player who isn't connected.
    card.set_sflag(services.sessions.SessionOf(target) != 0 ? game::rules::kOnlineFlag : 0);
    card.set_achieve_point(other.achieve_point());
    card.set_max_score(other.max_score());
    card.set_max_sha(other.max_sha());
    card.set_max_lsha(other.max_lsha());
    // Without a relation these three fields stay unset and the card holds just the profile.
    // Private chat relies on this when it asks for a sender's card with the sender as both owner
    // and target.
    if (const auto row = services.database.FirstRow(
            "SELECT kind, guid, gold FROM relations WHERE owner = ? AND target = ?", {owner, target})) {
        card.set_stype(static_cast<int>(row->number(0)));
        card.set_guid(row->number(1));
        card.set_gold(static_cast<int>(row->number(2)));
    }
    return card;
}

}  // namespace localserver

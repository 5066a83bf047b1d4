#include "game/battle_view/hud/talents.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <span>

#include "engine/core/replace_all.h"
#include "game/battle/battle_operation.h"
#include "game/data/tables/config.h"
#include "game/units/unit_records.h"

namespace game {
namespace {

constexpr std::size_t kOffers = 3;
/// Its table value is in hundredths.
constexpr int kFractionalTalent = 3;

/// Draws from all the candidates until one is not among `taken`; none when every candidate is.
const t_talent* DrawOther(const std::vector<const t_talent*>& candidates,
                          std::span<const t_talent* const> taken) {
    if (candidates.size() <= taken.size()) return nullptr;
    for (;;) {
        // The view may draw from the battle's sequence, not only the engine's generator: every frame refills
        // the sequence from its seed before its first draw, so a draw between frames never reaches the
        // simulation and every peer stays in step.
        const t_talent* drawn = candidates[BattleOperation::random(0, std::ssize(candidates))];
        if (std::ranges::find(taken, drawn) == taken.end()) return drawn;
    }
}

}  // namespace

TalentLevels OwnedTalents(const battle_player& player) {
    TalentLevels owned;
    for (std::size_t i = 0; i < player.talent_id.size(); ++i)
        owned[player.talent_id[i]] = player.talent_level.at(i);
    return owned;
}

int TalentLevel(const battle_player& player, int id) { return OwnedTalents(player)[id]; }

std::vector<const t_talent*> TalentCandidates(const battle_player& player) {
    TalentLevels owned = OwnedTalents(player);
    std::vector<const t_talent*> candidates;
    for (const auto& [id, talent] : Config::t_talents) {
        if (owned[id] < talent.max_level) candidates.push_back(&talent);
    }
    return candidates;
}

std::vector<TalentReel> DrawTalentReels(const std::vector<const t_talent*>& candidates) {
    std::vector<const t_talent*> offers;
    while (offers.size() < std::min(kOffers, candidates.size()))
        offers.push_back(DrawOther(candidates, offers));
    // Offers first, then each reel's decoys in turn: one position of the sequence gives one roll.
    std::vector<TalentReel> reels;
    for (const t_talent* offer : offers) {
        const t_talent* above = DrawOther(candidates, std::array{offer});
        const t_talent* below = above ? DrawOther(candidates, std::array{offer, above}) : nullptr;
        reels.push_back({above ? above : offer, offer, below ? below : offer});
    }
    return reels;
}

std::string TalentName(const t_talent& talent, int level) {
    return engine::ReplaceAll(talent.desc1, "{N1}", std::to_string(level));
}

double TalentValue(const t_talent& talent, int level) {
    // Dividing last keeps 3 times 0.8 from reading 2.4000000000000004.
    return talent.param3 * level / (talent.id == kFractionalTalent ? 100.0 : 1.0);
}

std::string TalentEffect(const t_talent& talent, double value) {
    return engine::ReplaceAll(talent.desc2, "{N2}", fmt::format("{}", value));
}

}  // namespace game

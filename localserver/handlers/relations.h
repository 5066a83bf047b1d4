#pragma once

#include <cstdint>
#include <vector>

#include "game/net/proto/records/social.pb.h"

namespace localserver {

class Services;

/// Kinds of relation, as the client numbers them.
enum RelationKind : int { kNoRelation = 0, kRequest = 1, kFriend = 2, kBlocked = 3 };

/// As a statement's parameter.
inline std::uint64_t Stored(RelationKind kind) { return static_cast<std::uint64_t>(kind); }

/// What `owner` has made of `target`.
RelationKind KindOf(Services& services, std::uint64_t owner, std::uint64_t target);
std::vector<std::uint64_t> RelatedTo(Services& services, std::uint64_t owner, RelationKind kind);
int CountRelated(Services& services, std::uint64_t owner, RelationKind kind);

/// Records or changes one side of a relation; a relation keeps its guid and waiting gold through changes.
void Relate(Services& services, std::uint64_t owner, std::uint64_t target, RelationKind kind);
void Unrelate(Services& services, std::uint64_t owner, std::uint64_t target);

/// The card of `target` as `owner` sees it: presence, the relation's guid and the gold it waits with.
kez::social_t CardOf(Services& services, std::uint64_t owner, std::uint64_t target);

}  // namespace localserver

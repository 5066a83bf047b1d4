#pragma once

#include <cstdint>

namespace localserver {

class Services;

/// Stored players that the server plays itself, so that a small server's boards, searches and suggestions
/// are not empty. They never sign in, take every friend request at once and answer nothing else.
void EnlistRobots(Services& services);

bool IsRobot(Services& services, std::uint64_t guid);

}  // namespace localserver

#pragma once

#include <cstdint>

namespace test {

/// A port on loopback that is free for TCP and UDP. It lies below those that the system hands out by itself,
/// and no other test program picks it while this one runs, so it stays free while the server behind it is
/// down or a client closes and binds it again.
std::uint16_t FreePort();

}  // namespace test

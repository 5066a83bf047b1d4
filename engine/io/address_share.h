#pragma once

#include <string>

namespace engine::io {

/// The name under which an address shares a bound with the others of its machine, as far as the address
/// tells. An IPv6 host is commonly given a whole /64, so those addresses go by their first 64 bits; a
/// link-local one, which any machine of the link may take as many of as it likes, goes by its link's /64 and
/// the zone that it was heard on ("fe80::%eth0/64"); an IPv4 address seen through an IPv6 socket goes by the
/// IPv4 address. Any other text, a share's name among them, stands for itself. Every bound, count and
/// allowance kept for an address goes by this name, so that one machine takes it once.
std::string AddressShare(const std::string& address);

/// Whether the address is this machine's own: its owner, not a stranger on the network, who cannot send from
/// there. Only 127.0.0.1, as itself or seen through an IPv6 socket, and ::1.
bool IsOwnMachine(const std::string& address);

}  // namespace engine::io

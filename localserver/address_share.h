#pragma once

#include <string>

namespace localserver {

/// The name under which requests from an address share a bound: one machine's, as far as the address tells.
/// An IPv6 host is commonly given a whole /64, so those addresses go by their first 64 bits; an IPv4 address
/// seen through an IPv6 socket goes by the IPv4 address. Any other text stands for itself. Every bound, count
/// and allowance that the server keeps for an address goes by this name.
std::string AddressShare(const std::string& address);

/// Whether a request from the address comes from the server's own machine: its owner, not a stranger on the
/// network, who cannot send from there. Only 127.0.0.1, as itself or seen through an IPv6 socket, and ::1.
bool IsOwnMachine(const std::string& address);

}  // namespace localserver

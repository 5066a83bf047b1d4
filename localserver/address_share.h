#pragma once

#include <string>

namespace localserver {

/// The name under which requests from an address share a bound: one machine's, as far as the address tells.
/// An IPv6 host is commonly given a whole /64, so those addresses go by their first 64 bits; an IPv4 address
/// seen through an IPv6 socket goes by the IPv4 address. Any other text stands for itself.
std::string AddressShare(const std::string& address);

}  // namespace localserver

#include "engine/io/address_share.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <array>
#include <cstring>
#include <string_view>

namespace engine::io {
namespace {

constexpr std::size_t kHostPart = 8;
constexpr std::size_t kMappedIpv4 = 12;
constexpr std::string_view kOwnIpv4 = "127.0.0.1";

}  // namespace

std::string AddressShare(const std::string& address) {
    // A link-local address comes with the zone of the link that it was heard on, where another machine may
    // have the same address.
    const std::size_t percent = address.find('%');
    const std::string zone = percent == std::string::npos ? "" : address.substr(percent);
    if (zone == "%" || zone.find('/') != std::string::npos) return address;
    in6_addr bytes{};
    if (inet_pton(AF_INET6, address.substr(0, percent).c_str(), &bytes) != 1) return address;
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (IN6_IS_ADDR_V4MAPPED(&bytes)) {
        in_addr ipv4{};
        std::memcpy(&ipv4, &bytes.s6_addr[kMappedIpv4], sizeof ipv4);
        return inet_ntop(AF_INET, &ipv4, text.data(), text.size());
    }
    std::memset(&bytes.s6_addr[kHostPart], 0, sizeof bytes.s6_addr - kHostPart);
    return std::string(inet_ntop(AF_INET6, &bytes, text.data(), text.size())) + zone + "/64";
}

bool IsOwnMachine(const std::string& address) {
    // Not by the share: ::1 shares its /64 with addresses that are not this machine's.
    in6_addr bytes{};
    if (inet_pton(AF_INET6, address.c_str(), &bytes) == 1 && IN6_IS_ADDR_LOOPBACK(&bytes)) return true;
    return AddressShare(address) == kOwnIpv4;
}

}  // namespace engine::io

#include "localserver/other_sites.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>

namespace localserver {
namespace {

constexpr std::string_view kLoopbackName = "localhost";
constexpr std::size_t kMappedIpv4 = 12;
constexpr unsigned char kLoopbackNet = 127;

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    return lowered;
}

/// Whether the name is this machine by itself: "localhost" and the names under it, which browsers and our
/// clients take for this machine without asking a name server, and the numeric loopback addresses.
bool IsThisMachine(const std::string& name) {
    if (name == kLoopbackName || name.ends_with("." + std::string(kLoopbackName))) return true;
    in_addr ipv4{};
    if (inet_pton(AF_INET, name.c_str(), &ipv4) == 1) {
        return reinterpret_cast<const unsigned char*>(&ipv4)[0] == kLoopbackNet;
    }
    in6_addr ipv6{};
    if (inet_pton(AF_INET6, name.c_str(), &ipv6) != 1) return false;
    return IN6_IS_ADDR_LOOPBACK(&ipv6) ||
           (IN6_IS_ADDR_V4MAPPED(&ipv6) && ipv6.s6_addr[kMappedIpv4] == kLoopbackNet);
}

/// The host of a Host header's value, or of an origin's after its scheme, without the port or an IPv6
/// address's brackets, in lower case and without a final dot; empty when it is malformed.
std::string HostName(std::string_view authority) {
    std::string_view name = authority;
    if (name.starts_with('[')) {
        const auto end = name.find(']');
        if (end == std::string_view::npos) return {};
        const std::string_view rest = name.substr(end + 1);
        if (!rest.empty() && !rest.starts_with(':')) return {};
        name = name.substr(1, end - 1);
    } else if (const auto colon = name.find(':'); colon != std::string_view::npos) {
        if (name.find(':', colon + 1) != std::string_view::npos) return {};
        name = name.substr(0, colon);
    }
    if (name.ends_with('.')) name.remove_suffix(1);
    return Lowered(name);
}

/// A name or address of the server's settings, which has no port, as HostName gives it.
std::string SettingName(std::string_view name) {
    if (name.ends_with('.')) name.remove_suffix(1);
    return Lowered(name);
}

bool IsOwnName(const OwnNames& names, const std::string& name) {
    if (name.empty()) return false;
    return IsThisMachine(name) || name == SettingName(names.address) ||
           (!names.public_host.empty() && name == SettingName(names.public_host));
}

bool ChangesNothing(std::string_view method) { return method == "GET" || method == "HEAD"; }

}  // namespace

std::string_view OtherSiteRefusal(const OwnNames& names, std::string_view method,
                                  std::optional<std::string_view> host,
                                  std::optional<std::string_view> origin) {
    constexpr std::string_view kOtherHost = "the request names another host than this server";
    if (host && IsThisMachine(SettingName(names.address)) && !IsOwnName(names, HostName(*host)))
        return kOtherHost;
    if (!origin || ChangesNothing(method)) return {};
    // The same origin as the request's own, under a name of the server's.
    constexpr std::string_view kScheme = "http://";
    constexpr std::string_view kOtherOrigin = "the request comes from a page of another site";
    const std::string from = Lowered(*origin);
    if (!host || !from.starts_with(kScheme) || from.substr(kScheme.size()) != Lowered(*host) ||
        !IsOwnName(names, HostName(*host)))
        return kOtherOrigin;
    return {};
}

}  // namespace localserver

#include "engine/io/address_share.h"

#include <gtest/gtest.h>

namespace engine::io {
namespace {

// An IPv6 host is given a /64 and can ask from any address in it; counted by the whole address, one machine
// took a share for each.
TEST(AddressShare, OneMachinesAddressesShareOneName) {
    const struct {
        const char* a;
        const char* b;
        bool shared;
    } cases[] = {
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:ffff", true},
        {"2001:db8:1:2::1", "2001:DB8:1:2:0:0:0:7", true},
        {"2001:db8:1:2::1", "2001:db8:1:3::1", false},
        {"2001:db8:1:2::1", "2001:db9:1:2::1", false},
        {"::ffff:10.0.0.7", "10.0.0.7", true},
        {"::ffff:10.0.0.7", "::ffff:10.0.0.8", false},
        {"10.0.0.7", "10.0.0.8", false},
        {"10.0.0.7", "::ffff:10.0.0.7:1", false},
        // As the sockets give a link-local peer: with the zone of the link it was heard on.
        {"fe80::1%eth0", "fe80::2:3%eth0", true},
        {"fe80::1%eth0", "fe80::1%eth1", false},
        {"fe80::1%eth0", "2001:db8::1", false},
    };
    for (const auto& [a, b, shared] : cases) {
        EXPECT_EQ(AddressShare(a) == AddressShare(b), shared) << a << " and " << b;
        // Shares stored once are given their share again at every start.
        for (const char* address : {a, b})
            EXPECT_EQ(AddressShare(AddressShare(address)), AddressShare(address));
    }
    // Stored shares of IPv4 addresses keep their names.
    EXPECT_EQ(AddressShare("10.0.0.7"), "10.0.0.7");
    EXPECT_EQ(AddressShare("::ffff:10.0.0.7"), "10.0.0.7");
    EXPECT_EQ(AddressShare("2001:db8:1:2:3:4:5:6"), "2001:db8:1:2::/64");
    EXPECT_EQ(AddressShare("fe80::1:2%eth0"), "fe80::%eth0/64");
}

// Not by the share: ::1 shares its /64 with addresses that no stranger is kept from sending from.
TEST(AddressShare, OnlyLoopbackIsThisMachinesOwn) {
    for (const char* own : {"127.0.0.1", "::ffff:127.0.0.1", "::1", "0:0:0:0:0:0:0:1"})
        EXPECT_TRUE(IsOwnMachine(own)) << own;
    for (const char* other : {"127.0.0.2", "::ffff:127.0.0.2", "::2", "::", "::127.0.0.1", "10.0.0.1", ""})
        EXPECT_FALSE(IsOwnMachine(other)) << other;
}

}  // namespace
}  // namespace engine::io

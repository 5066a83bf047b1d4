#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

#include "localserver/password_tries.h"
#include "localserver/services.h"
#include "tests/localserver/server_fixture.h"

namespace localserver {
namespace {

using AddressBounds = ServerFixture;

// Each bound of an address went by the exact address: a machine given a /64 took it once for every address
// that it asked from, and one that a server on IPv6 saw through its IPv6 socket took it again over IPv4.
TEST_F(AddressBounds, OneMachinesAddressesShareEachBound) {
    std::uint64_t player = 0;
    const struct {
        const char* name;
        std::function<bool(Services&, const std::string& address)> take;
    } bounds[] = {
        {"new players",
         [](Services& services, const std::string& address) {
             return services.new_accounts.Take(address, services.now());
         }},
        {"password tries",
         [](Services& services, const std::string& address) {
             return !BeginPasswordTry(services, address, "nobody", "wrong").held_back;
         }},
        {"hashes under way",
         [](Services& services, const std::string& address) {
             return services.Defer(
                 address, [] {}, [](bool) {});
         }},
        // Each line from a new player, so that only the bound of the address holds them back.
        {"chat lines of its players",
         [&player](Services& services, const std::string& address) {
             return services.chat_lines.Take(++player, address, services.now());
         }},
    };
    const struct {
        const char* first;
        const char* then;
        const char* other;  ///< Another machine's, which still has its whole bound.
    } machines[] = {
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:3::1"},
        {"::ffff:10.0.0.7", "10.0.0.7", "::ffff:10.0.0.8"},
        {"10.0.0.9", "::ffff:10.0.0.9", "10.0.0.10"},
    };
    constexpr int kMostTaken = 1'000;
    for (const auto& bound : bounds) {
        for (const auto& machine : machines) {
            SCOPED_TRACE(fmt::format("{}, from {} and then {}", bound.name, machine.first, machine.then));
            server_->Run([&](Services& services) {
                int taken = 0;
                while (taken < kMostTaken && bound.take(services, machine.first)) ++taken;
                ASSERT_LT(taken, kMostTaken) << "no bound";
                EXPECT_FALSE(bound.take(services, machine.then));
                EXPECT_TRUE(bound.take(services, machine.other));
            });
        }
    }
}

}  // namespace
}  // namespace localserver

#include "host/core/singleton.h"

#include <vector>

namespace Tavrin {
namespace {

std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

void detail::OnReset(void (*reset)()) { Resets().push_back(reset); }

void ResetSingletons() {
    // A manager's destructor may reach another, which is then made afresh and dropped in a later round.
    while (!Resets().empty()) {
        const std::vector<void (*)()> resets = std::move(Resets());
        Resets().clear();
        for (auto reset = resets.rbegin(); reset != resets.rend(); ++reset) (*reset)();
    }
}

}  // namespace Tavrin

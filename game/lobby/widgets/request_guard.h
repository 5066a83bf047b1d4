#pragma once

#include <vector>

#include "game/shell/prelude.h"

namespace game {

/// Keeps one request of a screen in flight, so that a second tap before the answer pays nothing twice. The
/// answer, the server's error message, a new connection or the request's wait running out frees it.
class RequestGuard {
public:
    /// Listens through `panel` for the replies that end the request.
    void Watch(BEventListener& panel, const std::vector<opclient_t>& replies);
    /// False while a request is in flight; otherwise marks one as sent.
    bool TryBegin();
    void End() { busy_ = false; }
    bool busy() const;

private:
    bool busy_ = false;
    int link_ = 0;
    double since_ = 0;
};

}  // namespace game

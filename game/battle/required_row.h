#pragma once

#include <string_view>

#include "engine/core/log.h"

namespace game {

/// Passes `row` through, and reports it by name when it is missing. The caller goes on without it.
template <typename Row>
const Row* Required(const Row* row, std::string_view table, int key) {
    if (!row) engine::Log::Error("the battle needs row {} of {}", key, table);
    return row;
}

}  // namespace game

#pragma once

#include <stdexcept>

namespace engine::io {

/// What every failing operation of this layer throws. The text names the file or address concerned.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::io

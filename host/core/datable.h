#pragma once

#include <string>

#include "host/core/value.h"

namespace Tavrin {

/// The launcher's named disposable object, as the timed cache and the stored-value registry hold them.
class IDatable : public Instance {
public:
    virtual std::string name() const = 0;
    virtual void Dispose() = 0;
};

}  // namespace Tavrin

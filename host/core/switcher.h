#pragma once

#include <memory>
#include <string>

#include "host/core/datable.h"

namespace Tavrin::Execute {

/// A node of a decision tree that has no behaviour yet.
class SwitchNode : public IDatable {
public:
    std::string name() const override { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    /// Not carried by nodes: always fails.
    void Dispose() override;

    std::shared_ptr<SwitchNode> trued, or_, falsed;

private:
    std::string name_;
};

/// A decision tree whose walk does nothing yet.
class Switcher {
public:
    void Excuted() {}
    std::shared_ptr<SwitchNode> root;
};

}  // namespace Tavrin::Execute

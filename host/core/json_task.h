#pragma once

#include <memory>
#include <string>

#include "host/core/json_extension.h"
#include "host/core/runnable.h"

namespace Tavrin::Extension {

/// The text of a successful task read as a T; none, with the text logged, when the task failed.
template <class T>
std::shared_ptr<T> GetObject(const std::shared_ptr<Execute::Runnable<std::string>>& task) {
    if (!task->EnsureExecutedSuccessful()) {
        Client::Console::WriteError(task->result());
        return nullptr;
    }
    std::shared_ptr<T> value;
    StringExtension::TryGetJson(task->result(), value);
    return value;
}

}  // namespace Tavrin::Extension

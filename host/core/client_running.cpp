#include "host/core/client_running.h"

namespace Tavrin::Client::Running {

std::shared_ptr<Runnable<>> FromResult(Value value) {
    return Execute::RunnableManager::instance().FromCompleted(std::move(value));
}

std::shared_ptr<Runnable<>> FromException(std::exception_ptr failure) {
    return Execute::RunnableManager::instance().FromCompleted(std::move(failure));
}

std::shared_ptr<Runnable<>> Combine(const std::vector<std::shared_ptr<Runnable<>>>& /*tasks*/) {
    return nullptr;
}

}  // namespace Tavrin::Client::Running

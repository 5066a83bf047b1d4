#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "host/core/runnable_manager.h"

/// The string-keyed task registry.
namespace Tavrin::Client::Running {

using Execute::Runnable;

/// A task that completes with the value, registered under a fresh GUID.
std::shared_ptr<Runnable<>> FromResult(Value value);
template <class T>
std::shared_ptr<Runnable<T>> FromResult(T value) {
    return Execute::RunnableManager::instance().FromCompleted<T>(std::move(value));
}
/// A task that completes with the failure recorded.
std::shared_ptr<Runnable<>> FromException(std::exception_ptr failure);
template <class T>
std::shared_ptr<Runnable<T>> FromException(std::exception_ptr failure) {
    return Execute::RunnableManager::instance().FromException<T>(std::move(failure));
}

template <class T>
bool TryGetOrCreate(const std::string& key, std::shared_ptr<T>& task) {
    return Execute::RunnableManager::instance().TryGetOrCreate<T>(key, task);
}

/// Combining tasks is not offered: always none.
std::shared_ptr<Runnable<>> Combine(const std::vector<std::shared_ptr<Runnable<>>>& tasks);

}  // namespace Tavrin::Client::Running

/*
 * Supplies random keys for tasks that have no name of their own, removes tasks from the registry,
 * and wraps ready values or failures as tasks of Value.
 */
#include "host/core/runnable_manager.h"

#include <fstream>

namespace Tavrin::Execute {

std::string NewGuidText() {
    // The kernel's generator: random version-4 identifiers in their text form.
    std::ifstream source("/proc/sys/kernel/random/uuid");
    std::string text;
    if (!std::getline(source, text) || text.size() != 36) throw std::runtime_error("no GUID from the system");
    return text;
}

void RunnableManager::Remove(const std::string& key) {
    if (key.empty()) return;
    const auto found = runnables.find(key);
    if (found == runnables.end()) return;
    // This pointer keeps the task alive after the erase, so Dispose runs when the key is already
    // free.
    const std::shared_ptr<IRunning> task = found->second;
    runnables.erase(found);
    task->Dispose();
    Client::Console::WriteLine("[DISPOSE RUNNABLE] " + key);
}

std::shared_ptr<Runnable<>> RunnableManager::FromCompleted(Value value) {
    // The explicit argument selects the template; a plain call would pick this overload again and
    // recurse.
    return FromCompleted<Value>(std::move(value));
}

std::shared_ptr<Runnable<>> RunnableManager::FromCompleted(std::exception_ptr failure) {
    return FromException<Value>(std::move(failure));
}

}  // namespace Tavrin::Execute

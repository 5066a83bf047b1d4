#pragma once

#include <exception>
#include <map>
#include <memory>
#include <string>

#include "host/core/client_console.h"
#include "host/core/failures.h"
#include "host/core/runnable.h"
#include "host/core/singleton.h"

namespace Tavrin::Execute {

/// A new random GUID in its 36-character text form.
std::string NewGuidText();

/// The task registry: equal requests share the task of one key.
class RunnableManager : public Singleton<RunnableManager> {
public:
    /// True with the registered task; false with a new one, named by the key and registered. An empty key is
    /// an argument failure; a key held by a task of another class is a cast failure.
    template <class T>
    bool TryGetOrCreate(const std::string& key, std::shared_ptr<T>& task) {
        if (key.empty()) throw ArgumentNullException("key");
        if (const auto found = runnables.find(key); found != runnables.end()) {
            auto typed = std::dynamic_pointer_cast<T>(found->second);
            const auto& held = *found->second;
            if (!typed)
                throw InvalidCastException("the task under \"" + key + "\" is a " +
                                           engine::TypeName(typeid(held)) + ", not a " +
                                           engine::TypeName(typeid(T)));
            task = std::move(typed);
            return true;
        }
        task = std::make_shared<T>();
        task->set_name(key);
        runnables.emplace(key, task);
        Client::Console::WriteLine("[CREATE RUNNABLE] " + key);
        return false;
    }

    /// Disposes and forgets the task of the key; an empty or unknown key does nothing.
    void Remove(const std::string& key);

    std::shared_ptr<Runnable<>> FromCompleted(Value value);
    std::shared_ptr<Runnable<>> FromCompleted(std::exception_ptr failure);
    template <class T>
    std::shared_ptr<Runnable<T>> FromCompleted(T value) {
        std::shared_ptr<Runnable<T>> task;
        TryGetOrCreate(NewGuidText(), task);
        task->SetResult(std::move(value));
        StartSoon(task);
        return task;
    }
    template <class T>
    std::shared_ptr<Runnable<T>> FromException(std::exception_ptr failure) {
        std::shared_ptr<Runnable<T>> task;
        TryGetOrCreate(NewGuidText(), task);
        task->SetResult(std::move(failure));
        StartSoon(task);
        return task;
    }

    std::map<std::string, std::shared_ptr<IRunning>> runnables;

private:
    template <class T>
    static void StartSoon(const std::shared_ptr<Runnable<T>>& task) {
        FrameHub::OnStartCoroutine(WaitThenRun(task));
    }
    template <class T>
    static engine::Routine WaitThenRun(std::shared_ptr<Runnable<T>> task) {
        co_await engine::Seconds(Runnable<T>::kStartDelay);
        engine::Routine wait = task->Waitting();
        co_await wait;
    }
};

}  // namespace Tavrin::Execute

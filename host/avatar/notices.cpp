#include "host/avatar/notices.h"

#include <exception>
#include <stdexcept>

#include "host/avatar/event_names.h"
#include "host/core/client_events.h"

namespace Tavrin::Avatar {

void RaiseNotice(const std::string& text) { Client::Events::Notify(EventNames::ERROR_MESSAGE_NOTICE, text); }

void RaiseNotice() { Client::Events::Notify(EventNames::ERROR_MESSAGE_NOTICE); }

std::exception_ptr Failure(const std::string& text) {
    return std::make_exception_ptr(std::runtime_error(text));
}

std::string FailureText(const std::exception_ptr& failure) {
    if (!failure) return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace Tavrin::Avatar

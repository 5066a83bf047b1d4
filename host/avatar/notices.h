#pragma once

#include <exception>
#include <string>

namespace Tavrin::Avatar {

/// Tells the page of a problem: ERROR_MESSAGE_NOTICE with the text.
void RaiseNotice(const std::string& text);
/// The same without a text.
void RaiseNotice();

/// A failure with the text, to record on a task.
std::exception_ptr Failure(const std::string& text);
/// What a failure says.
std::string FailureText(const std::exception_ptr& failure);

}  // namespace Tavrin::Avatar

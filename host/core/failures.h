#pragma once

#include <stdexcept>
#include <string>

namespace Tavrin {

/// A required argument was missing or empty; `what()` names the parameter.
class ArgumentNullException : public std::invalid_argument {
public:
    explicit ArgumentNullException(const std::string& parameter)
        : std::invalid_argument("Value cannot be null. (Parameter '" + parameter + "')"),
          parameter_(parameter) {}
    const std::string& parameter() const { return parameter_; }

private:
    std::string parameter_;
};

/// A value was asked for as a type it does not have.
class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An operation that this class does not carry.
class NotImplementedException : public std::logic_error {
public:
    explicit NotImplementedException(const std::string& what = "The method or operation is not implemented.")
        : std::logic_error(what) {}
};

/// An object that an operation needs was not there: a caller's error, told apart from a crash.
class NullReferenceException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// The text of a recorded failure.
std::string TextOf(const std::exception_ptr& failure);

}  // namespace Tavrin

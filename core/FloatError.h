#pragma once

#include <stdexcept>
#include <string>

namespace ferrano {

// The three floating-point faults that stop a calculation. Masked faults
// (underflow, inexact results) are not faults here: an underflow becomes 0.
enum class FloatFault { InvalidOperation, DivisionByZero, Overflow };

// Raised the moment a computation meets a fault, so that no NaN or infinity
// ever reaches a result. what() is the message shown to the user.
class FloatError : public std::runtime_error {
public:
    explicit FloatError(FloatFault fault) : std::runtime_error(Message(fault)), m_fault(fault) {}

    FloatFault fault() const noexcept { return m_fault; }

    static std::string Message(FloatFault fault)
    {
        switch (fault) {
        case FloatFault::InvalidOperation: return "Invalid floating point operation";
        case FloatFault::DivisionByZero: return "Floating point division by zero";
        case FloatFault::Overflow: return "Floating point overflow";
        }
        return "Invalid floating point operation";
    }

private:
    FloatFault m_fault;
};

// A text that is not a complete valid number; what() names the text.
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace ferrano

// The run-time errors of the panel's procedures.
//
// A procedure that meets one of these lets it propagate; its error trap (see
// ui/error_trap.h) catches it and asks the operator whether to stop. They stand
// for the faults a procedure can hit while computing with settings: a number
// that does not fit its integer width, a division by zero, an index outside a
// table.
#ifndef PANEL_CORE_ERRORS_H
#define PANEL_CORE_ERRORS_H

#include <stdexcept>
#include <string>

namespace core {

class RunTimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A result does not fit its integer width, or is not a finite number.
class OverflowError : public RunTimeError {
public:
    using RunTimeError::RunTimeError;
};

class DivisionByZeroError : public RunTimeError {
public:
    using RunTimeError::RunTimeError;
};

// An index outside the bounds of a table.
class SubscriptError : public RunTimeError {
public:
    using RunTimeError::RunTimeError;
};

} // namespace core

#endif

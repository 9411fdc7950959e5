/*
 * Exception hierarchy rooted at std::runtime_error, so a catch of GS::Exception or std::exception
 * also takes the index, reference and memory errors; what() returns the message, and each class
 * supplies its own default.
 */
#ifndef GS_EXCEPTION_HPP
#define GS_EXCEPTION_HPP

#include <stdexcept>
#include <string>

namespace GS {

// The host's exception classes: all derive from GS::Exception.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message = "GS::Exception") : std::runtime_error(message) {}
};

// Inherits the base constructor, so its default message is "GS::Exception".
class LogicErrorException : public Exception {
public:
    using Exception::Exception;
};

class IllegalReferenceException : public LogicErrorException {
public:
    explicit IllegalReferenceException(const std::string& m = "Illegal reference") : LogicErrorException(m) {}
};

class IndexOutOfBoundsException : public LogicErrorException {
public:
    explicit IndexOutOfBoundsException(const std::string& m = "Index out of bounds") : LogicErrorException(m) {}
};

class OutOfMemoryException : public Exception {
public:
    explicit OutOfMemoryException(const std::string& m = "Out of memory") : Exception(m) {}
};

} // namespace GS

#endif

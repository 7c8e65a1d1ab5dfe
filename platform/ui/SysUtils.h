#pragma once
// Exceptions of the platform; standard library only,
// so that plain arithmetic can raise them without depending on the toolkit.
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that does not convert to the number or value asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The system's own text for an error number (errno), in English whatever
// the program's locale: "No space left on device".
std::string SystemErrorText(int errorNumber);

#pragma once
// Exceptions of the platform and a few text helpers; standard library only,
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

inline std::string IntToStr(long long value) { return std::to_string(value); }

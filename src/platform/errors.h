#pragma once
// Every failure the program reports carries a type name and a message. The
// type name is what the connection failure message shows after "Classe: ";
// the message is what the default error box shows.
#include <stdexcept>
#include <string>

namespace platform {

class Error : public std::runtime_error {
public:
    Error(std::string typeName, const std::string& message)
        : std::runtime_error(message), typeName_(std::move(typeName)) {}
    const std::string& typeName() const noexcept { return typeName_; }

private:
    std::string typeName_;
};

// A database refused something or could not be reached (record sets,
// connections, the Firebird layer).
class EDatabaseError : public Error {
public:
    explicit EDatabaseError(const std::string& message) : Error("EDatabaseError", message) {}

protected:
    EDatabaseError(std::string typeName, const std::string& message)
        : Error(std::move(typeName), message) {}
};

// A file could not be opened, read or written.
class EInOutError : public Error {
public:
    explicit EInOutError(const std::string& message) : Error("EInOutError", message) {}
};

// A text could not be converted to a number or a date.
class EConvertError : public Error {
public:
    explicit EConvertError(const std::string& message) : Error("EConvertError", message) {}
};

// The type name and message of any exception, for messages that show both.
std::string ErrorTypeName(const std::exception& e);

}  // namespace platform

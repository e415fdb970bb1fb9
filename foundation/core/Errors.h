#pragma once

#include <stdexcept>
#include <string>

// The programs report failures as exceptions carrying the finished text that a
// top-level handler shows as it is.
namespace orv {

class EOrvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure of the system, with its error code beside the text.
class ESystemError : public EOrvError {
public:
    ESystemError(int code, const std::string& text) : EOrvError(text), Code(code) {}
    int Code;
};

// Reading past the end of a binary format.
class EReadError : public EOrvError {
public:
    EReadError() : EOrvError("Stream read error") {}
};

// Ends an operation without a message (the user declined a question).
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return ""; }
};

// Tells the installer engine to skip one file.
class EIgnore : public std::exception {
public:
    const char* what() const noexcept override { return ""; }
};

} // namespace orv

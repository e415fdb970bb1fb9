#pragma once

#include <stdexcept>
#include <string>

// The emulated Windows calls fail as Windows did: with a Windows error code and
// the system's text for it, so that callers can show "(code): text" exactly as
// the programs always have.
namespace orv {

enum TWinErrorCode : int {
    kErrorSuccess = 0,
    kErrorInvalidFunction = 1,
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorTooManyOpenFiles = 4,
    kErrorAccessDenied = 5,
    kErrorInvalidHandle = 6,
    kErrorNotEnoughMemory = 8,
    kErrorInvalidData = 13,
    kErrorInvalidDrive = 15,
    kErrorCurrentDirectory = 16,
    kErrorNotSameDevice = 17,
    kErrorWriteProtect = 19,
    kErrorNotReady = 21,
    kErrorSharingViolation = 32,
    kErrorLockViolation = 33,
    kErrorHandleDiskFull = 39,
    kErrorNotSupported = 50,
    kErrorBadNetPath = 53,
    kErrorBadNetName = 67,
    kErrorFileExists = 80,
    kErrorCannotMake = 82,
    kErrorInvalidParameter = 87,
    kErrorAlreadyAssigned = 85,
    kErrorDiskFull = 112,
    kErrorInvalidName = 123,
    kErrorDirNotEmpty = 145,
    kErrorAlreadyExists = 183,
    kErrorBadExeFormat = 193,
    kErrorFilenameExcedRange = 206,
    kErrorDirectory = 267,
    kErrorBadDatabase = 1009,
    kErrorNotConnected = 2250,
};

// The system's (Russian) text for a code, as FormatMessage gave it.
std::string SysErrorMessage(int code);

// The Windows code for a failed host call's errno.
int WinErrorFromErrno(int error);

// A failure of an emulated system call. The text is the system's text for the
// code unless the call had something more precise to say (a damaged file).
class EWinError : public std::runtime_error {
public:
    explicit EWinError(int code) : EWinError(code, SysErrorMessage(code)) {}
    EWinError(int code, const std::string& text) : std::runtime_error(text), Code(code) {}
    int Code;
};

// Raises EWinError for the errno of the host call that just failed.
[[noreturn]] void RaiseHostError(int error);

} // namespace orv

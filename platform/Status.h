// How platform/ reports failure. One rule for every operation of our own design:
//
//   - An operation that can fail for a reason the caller shows or logs returns a
//     Status (nothing else to return) or a StatusOr<T> (a value or the reason).
//     The reason is a message for the user ("not a regular file", the system's
//     text for errno, "damaged link: ...") and, when the system gave one, the
//     errno code, so a caller can tell "missing" from "refused" without parsing.
//   - A read that either finds something or does not, where "not there" is an
//     answer and not a failure (a path with no host path, a value that is not
//     set), returns std::optional.
//
// Two families keep the form of what they stand in for, on purpose, because
// their callers are written against that contract:
//
//   - The stand-ins named after the original platform's calls (CopyFile,
//     DeleteFile, CreateDirectory, GetDiskFreeSpace, WinExec, GetVersionEx,
//     AddFontResource, the link object's HResult methods, the DDE conversation):
//     bool or int, with errno set as GetLastError would be.
//   - The form library's registry accessor TRegistry: its typed reads and its
//     writes throw ERegistryException, as the form library's do.
//
// Status is a value: cheap when it is success (an empty string), copied and
// compared freely. Both types are [[nodiscard]]: a failure nobody looks at is
// a fault.
#pragma once

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace platform {

class [[nodiscard]] Status {
  public:
    // Success.
    Status() = default;

    // A failure with the message the caller shows; code is the errno value
    // behind it, or 0 when the failure is not the system's.
    static Status Failure(std::string message, int code = 0) {
        Status s;
        s.FFailed = true;
        s.FCode = code;
        s.FMessage = std::move(message);
        return s;
    }
    // A failure the system reported with errno code: its text is the message.
    static Status FromErrno(int code) { return Failure(std::strerror(code), code); }

    bool Ok() const { return !FFailed; }
    // The errno value of a system failure; 0 on success or for our own reasons.
    int Code() const { return FCode; }
    // Empty on success.
    const std::string& Message() const { return FMessage; }

    bool operator==(const Status&) const = default;

  private:
    bool FFailed = false;
    int FCode = 0;
    std::string FMessage;
};

// A value, or the Status that says why there is none.
template <class T>
class [[nodiscard]] StatusOr {
  public:
    StatusOr(T value) : FValue(std::move(value)) {}
    // A failure; a success Status here would leave no value, so it becomes a
    // failure without a message.
    StatusOr(Status status) : FStatus(std::move(status)) {
        if (FStatus.Ok()) FStatus = Status::Failure(std::string());
    }

    bool Ok() const { return FValue.has_value(); }
    // Success when there is a value.
    const Status& GetStatus() const { return FStatus; }
    const std::string& Message() const { return FStatus.Message(); }
    int Code() const { return FStatus.Code(); }

    // The value; only when Ok().
    T& Value() & { return *FValue; }
    const T& Value() const& { return *FValue; }
    T&& Value() && { return std::move(*FValue); }
    T& operator*() & { return *FValue; }
    const T& operator*() const& { return *FValue; }
    T* operator->() { return &*FValue; }
    const T* operator->() const { return &*FValue; }

  private:
    std::optional<T> FValue;
    Status FStatus;
};

}  // namespace platform

#pragma once

#include <QString>
#include <stdexcept>

// A run-time error that ends the current operation and reaches its error handler, which reports
// the number, the description and the place where it was caught.
struct RunError {
    int number = 0;
    QString description;
};

namespace ErrorNumber {
constexpr int OutOfMemory = 7;
constexpr int Overflow = 6;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int DiskFull = 61;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidFileFormat = 321;
} // namespace ErrorNumber

[[noreturn]] inline void raiseOverflow()
{
    throw RunError{ErrorNumber::Overflow, QStringLiteral("Overflow")};
}

// Adds b to a 32-bit counter; going past its range raises the Overflow error.
inline qint32 checkedAdd(qint32 a, qint32 b)
{
    qint32 r;
    if (__builtin_add_overflow(a, b, &r))
        raiseOverflow();
    return r;
}

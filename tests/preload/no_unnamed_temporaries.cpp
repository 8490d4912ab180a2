// Preloaded into a program under test (LD_PRELOAD): opening an unnamed temporary file (O_TMPFILE)
// fails as it does on file systems without them (NFS, many FUSE file systems), so that QSaveFile
// makes a named temporary file "<target>.XXXXXX" beside its target instead.

#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>

namespace {

bool opensUnnamedTemporary(int flags)
{
    return (flags & O_TMPFILE) == O_TMPFILE;
}

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || opensUnnamedTemporary(flags) ? mode_t(va_arg(arguments, int)) : 0;
}

template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using Open = int (*)(const char*, int, ...);
using OpenAt = int (*)(int, const char*, int, ...);

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (opensUnnamedTemporary(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next<Open>("open")(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (opensUnnamedTemporary(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next<Open>("open64")(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (opensUnnamedTemporary(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next<OpenAt>("openat")(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (opensUnnamedTemporary(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next<OpenAt>("openat64")(folder, path, flags, mode);
}

} // extern "C"

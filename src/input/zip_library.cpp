/*
 * Loads the zip shared library on first use and fills one ZipLibrary table by looking up each
 * function by name. LoadZipLibrary caches the outcome, success or null, so loading and resolving
 * happen once per process.
 */
#include "input/zip_library.h"

#include <QLibrary>

namespace {

ZipLibrary* resolve()
{
    // The version the program was built against (its file name ends with this number).
    static QLibrary library(QStringLiteral("zip"), KVT_LIBZIP_SOVERSION);
    // A library that fails to load gives null, and because the result is cached this is never
    // retried.
    if (!library.load())
        return nullptr;
    static ZipLibrary zip;
    bool complete = true;
    const auto get = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        complete = complete && function != nullptr;
    };
    get(zip.open, "zip_open");
    get(zip.discard, "zip_discard");
    get(zip.nameLocate, "zip_name_locate");
    get(zip.statInit, "zip_stat_init");
    get(zip.statIndex, "zip_stat_index");
    get(zip.fopenIndex, "zip_fopen_index");
    get(zip.read, "zip_fread");
    get(zip.fclose, "zip_fclose");
    // A single missing symbol refuses the whole table, so callers never meet a null function
    // pointer.
    return complete ? &zip : nullptr;
}

} // namespace

const ZipLibrary* LoadZipLibrary()
{
    static const ZipLibrary* const zip = resolve();
    return zip;
}

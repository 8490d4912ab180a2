#pragma once

#include <zip.h>

// The libzip functions the docx reader uses. The library is loaded the first time a docx file
// is opened rather than when the program starts: together with the cryptography library it
// brings along, loading it takes longer than counting a few megabytes of text, and most runs
// never open a docx file.
struct ZipLibrary {
    decltype(&zip_open) open = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_name_locate) nameLocate = nullptr;
    decltype(&zip_stat_init) statInit = nullptr;
    decltype(&zip_stat_index) statIndex = nullptr;
    decltype(&zip_fopen_index) fopenIndex = nullptr;
    decltype(&zip_fread) read = nullptr;
    decltype(&zip_fclose) fclose = nullptr;
};

// The loaded library, or nullptr when it cannot be loaded (the docx file is then reported as
// one whose text cannot be extracted).
const ZipLibrary* LoadZipLibrary();

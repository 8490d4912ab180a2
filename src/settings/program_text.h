#pragma once

#include <QString>

// The numbered user-interface texts of the program, read from the text table kvt.dat.

// Loads the table; 0 on success, else the loader's negative result code.
int LoadProgramText(const QString& path);
// Text number n, or "" when the table has no such text.
QString GetProgramText(int n);

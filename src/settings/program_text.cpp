#include "settings/program_text.h"

// Placeholder until the text table loader lands.
int LoadProgramText(const QString& path)
{
    (void)path;
    return 0;
}

QString GetProgramText(int n)
{
    (void)n;
    return QString();
}

#pragma once

#include <QtGlobal>

#include <optional>

class LineReader;

// The number (from 0) of the first line the reader gives that holds both "<!DOCTYPE" and "HTML"
// in any letter case (IsHtmlDoctypeLine), or nullopt when none does. Lines are looked at in
// parts, never held whole; the reader is left wherever the search ended.
std::optional<qint64> FindHtmlDoctypeLine(LineReader& reader);

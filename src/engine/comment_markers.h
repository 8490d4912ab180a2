#pragma once

#include "engine/word_scanner.h"

#include <QString>
#include <QStringView>

struct CommentMarkers;
struct Settings;

// The regions a scan skips in a text, by what the text is. They are handed to the scanner when
// the text starts to be read (LegacyScanner::startText).

// The regions of a marker table (only its pairs in use); characterEntities: "&...;" regions are
// character entities.
WordScanner::Regions regionsOf(const CommentMarkers& markers, bool characterEntities = false);
// kind: "C" (the C comment pairs "/*" "*/" and "//"), "XML", "HTML", "PHP"; any other kind has
// no regions. No entity flag.
WordScanner::Regions regionsOfKind(QStringView kind);
// An input file, from its lower-case extension (see MarkupForExtension), entity flag included.
WordScanner::Regions regionsForExtension(const Settings& settings, const QString& extension);
// Plain text: the two comment pairs of the settings, or none when comment markers are not
// allowed.
WordScanner::Regions plainTextRegions(const Settings& settings);

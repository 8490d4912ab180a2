/*
 * Builds the regions a scan skips: regionsOf copies the pairs of a marker table into the scanner's
 * fixed arrays, and every other function here ends in it, or returns default regions, after
 * choosing the table by kind, by file extension, or by the plain-text settings.
 */
#include "engine/comment_markers.h"

#include "input/markup.h"

WordScanner::Regions regionsOf(const CommentMarkers& markers, bool characterEntities)
{
    WordScanner::Regions regions;
    // A negative count gives no regions and a count above kMax is cut to kMax, so the loop never
    // indexes past either array.
    regions.count = qBound(0, markers.count, WordScanner::Regions::kMax);
    for (int i = 0; i < regions.count; ++i) {
        regions.starts[i] = markers.start[i];
        regions.ends[i] = markers.end[i];
    }
    regions.characterEntities = characterEntities;
    return regions;
}

WordScanner::Regions regionsOfKind(QStringView kind)
{
    if (kind == u"C") {
        WordScanner::Regions regions;
        regions.starts[0] = QStringLiteral("/*");
        regions.ends[0] = QStringLiteral("*/");
        regions.starts[1] = QStringLiteral("//");
        // The line comment "//" gets a start but no end string here.
        regions.count = 2;
        return regions;
    }
    if (const std::optional<CommentMarkers> markers = MarkupCommentMarkers(kind))
        return regionsOf(*markers);
    return WordScanner::Regions();
}

WordScanner::Regions regionsForExtension(const Settings& settings, const QString& extension)
{
    const MarkupOfFile markup = MarkupForExtension(settings, extension);
    return regionsOf(markup.markers, markup.characterEntities);
}

WordScanner::Regions plainTextRegions(const Settings& settings)
{
    // A name without an extension is plain text.
    return regionsForExtension(settings, QString());
}

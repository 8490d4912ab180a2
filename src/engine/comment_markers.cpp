#include "engine/comment_markers.h"

#include "engine/counting_state.h"

#include <algorithm>

void UseCommentMarkers(CountingState& state, const CommentMarkers& markers)
{
    for (int i = 0; i < std::max(markers.count, 2); ++i) {
        state.startMarkers[i] = markers.start[i];
        state.endMarkers[i] = markers.end[i];
    }
    state.commentMarkerCount = markers.count;
}

void SetMarkupKindFromExtension(const Settings& settings, CountingState& state,
                                const QString& extension)
{
    const MarkupOfFile markup = MarkupForExtension(settings, extension);
    UseCommentMarkers(state, markup.markers);
    state.characterEntitiesPossible = markup.characterEntities;
}

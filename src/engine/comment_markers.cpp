#include "engine/comment_markers.h"

#include "engine/counting_state.h"

#include <algorithm>

void UseCommentMarkers(CountingState& state, const CommentMarkers& markers)
{
    for (int i = 0; i < std::max(markers.count, 2); ++i) {
        state.strStartMarkers[i] = markers.start[i];
        state.strEndMarkers[i] = markers.end[i];
    }
    state.intNumCommentMarkers = markers.count;
}

void SetMarkupKindFromExtension(const Settings& settings, CountingState& state,
                                const QString& extension)
{
    const MarkupOfFile markup = MarkupForExtension(settings, extension);
    UseCommentMarkers(state, markup.markers);
    state.blnCharacterEntitiesPossible = markup.characterEntities;
}

#include "script/picture_verbs.h"

#include "script/session_verbs.h"

PictureVerbs picture_verbs(const PictureHandlers &handlers, long long poster_side_limit) {
    using Kind = ScriptArgumentKind;
    const ScriptParameter file = {"FILE", Kind::text, 0, 0, 0, 0};
    const ScriptParameter width = {"W", Kind::number, 1, poster_side_limit, 0, 0};
    const ScriptParameter height = {"H", Kind::number, 1, poster_side_limit, 0, 0};
    return PictureVerbs{
        {"state", NULL, 0, {}, handlers.state},
        {"surface", NULL, 1, {file}, handlers.surface},
        {"counts", NULL, 1, {file}, handlers.counts},
        {"julia", NULL, 1, {file}, handlers.julia},
        {"poster", NULL, 3, {width, height, file}, handlers.poster},
    };
}

ScriptTable session_and_picture_verbs(const PictureVerbs &verbs) {
    ScriptTable table;
    add_session_verbs(&table);
    for (const ScriptVerb *verb :
         {&verbs.state, &verbs.surface, &verbs.counts, &verbs.julia, &verbs.poster}) {
        table.push_back(verb);
    }
    return table;
}

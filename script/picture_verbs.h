// The verbs that send nothing but take what the program shows, run by its
// host, which gives their handlers and the largest poster side it makes:
//
//   state            the view state as one JSON line
//   surface FILE     the display surface as a picture
//   counts FILE      the Mandelbrot frame's counts
//   julia FILE       the Julia frame's counts
//   poster W H FILE  the large picture of the frame on show, W x H
#pragma once

#include "script/command.h"

struct PictureHandlers {
    ScriptHandler state;
    ScriptHandler surface;
    ScriptHandler counts;
    ScriptHandler julia;
    ScriptHandler poster;
};

struct PictureVerbs {
    ScriptVerb state;
    ScriptVerb surface;
    ScriptVerb counts;
    ScriptVerb julia;
    ScriptVerb poster;
};

PictureVerbs picture_verbs(const PictureHandlers &handlers, long long poster_side_limit);

// The table of the program's hosts: the session's verbs and these, which
// must outlive it.
ScriptTable session_and_picture_verbs(const PictureVerbs &verbs);

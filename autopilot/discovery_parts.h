// The pieces the fast discovery and the literal one share.
#pragma once

#include "view/view.h"

// The rectangle a tenth of the view in size around (x, y): dx and dy are
// the half-width and half-height.
ViewRect rect_around(float x, float y, double dx, double dy);

// The point a probe of pixel `index` finds, the pixel size set first as
// every probe of the literal loop does.
void probe_point(int index, float *x, float *y);

// Pushes r on target_stack; a full stack drops its oldest entry.
void push_target(ViewRect r);

// The literal discovery: every probe drawn and tested one by one. The
// reference the fast discover_target is tested and measured against.
void discover_target_literal(float width, float height);

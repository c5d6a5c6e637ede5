// The literal renderers: every pixel through mandel_escape or julia_escape
// and scheme_color, in storage order. The reference the fast renderers are
// tested and measured against; the program itself does not use them.
#pragma once

void render_mandel_literal();
void render_julia_literal();

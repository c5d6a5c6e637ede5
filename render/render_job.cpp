// The renderers' core: a job's band through the vectorised engine, colours
// from the scheme tables.
#include "render/render_job.h"

#include "render/escape_lanes.h"
#include "render/render.h"

void render_job(const RenderJob *job) {
    EscapeJob escape;
    escape.kind = job->julia != 0            ? escape_julia
                  : job->circle_bailout != 0 ? escape_mandel_circle
                                             : escape_mandel_real_part;
    escape.width = job->width;
    escape.height = job->row_count;
    escape.top_row = job->height - 1 - job->first_row;
    escape.step_x = job->step_x;
    escape.step_y = job->step_y;
    escape.left = job->view.left;
    escape.bottom = job->view.bottom;
    escape.cr = job->julia != 0 ? job->cr : 0.0f;
    escape.ci = job->julia != 0 ? job->ci : 0.0f;
    escape.counts = job->counts;
    escape.rgb = job->rgb;
    escape.color_table = color_table(job->palette_index, job->julia != 0);
    escape_frame(&escape);
}

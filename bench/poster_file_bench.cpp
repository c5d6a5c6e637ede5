// Posters to files as the poster command writes them: the 3840 x 2880
// large picture of each view rendered on N threads and written as PPM and
// as PNG (deflated on a second pool of N threads) to a file in the temporary
// folder, so the two formats' times can be set side by side: the PNG's cost
// over the PPM's is what compressing it costs.
#include "bands/large_render.h"
#include "bands/pool_task_runner.h"
#include "bench/bench_scenes.h"
#include "picture/picture_file.h"
#include "shell/shell.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

struct PosterFile {
    const FrameRecord *frame;
    BandPool *render_pool;
    BandPool *deflate_pool;
    PictureFormat format;
    LargeRenderBuffers *buffers;
    PictureWriter *writer;
};

int take_rows(void *context, const unsigned char *rgb, int, int count) {
    return picture_rows(static_cast<PosterFile *>(context)->writer, rgb, count);
}

int produce(ByteSink sink, void *context) {
    PosterFile *p = static_cast<PosterFile *>(context);
    const TaskRunner runner = pool_task_runner(p->deflate_pool);
    p->writer = picture_begin(sink, p->format, PixelLayout::rgb8, 3840, 2880, &runner);
    if (p->writer == nullptr) {
        return 0;
    }
    const int rendered =
        render_large_picture(p->render_pool, p->frame, 3840, 2880, take_rows, p, p->buffers);
    return picture_end(p->writer) && rendered;
}

void poster_file(benchmark::State &state, ViewRect rect, PictureFormat format, int threads) {
    bench_show(rect);
    render_mandel();
    const FrameRecord frame = *last_frame(0);
    const char *folder = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
    const std::string path = std::string(folder) + "/zq-poster-bench-" + std::to_string(getpid()) +
                             (format == PictureFormat::png ? ".png" : ".ppm");
    LargeRenderBuffers buffers;
    PosterFile poster = {
        &frame, band_pool_start(threads), band_pool_start(threads), format, &buffers, nullptr};
    for (auto _ : state) {
        if (write_whole_file(path.c_str(), produce, &poster) != 0) {
            state.SkipWithError("the poster could not be written");
            break;
        }
    }
    std::remove(path.c_str());
    band_pool_stop(poster.render_pool);
    band_pool_stop(poster.deflate_pool);
}

} // namespace

void register_poster_file_benchmarks() {
    for (const BenchView &v : bench_views) {
        for (int threads : {1, 8}) {
            for (PictureFormat format : {PictureFormat::netpbm, PictureFormat::png}) {
                const std::string name = std::string("poster_file/") + v.name + "/3840x2880/" +
                                         (format == PictureFormat::png ? "png" : "ppm") +
                                         "/threads:" + std::to_string(threads);
                benchmark::RegisterBenchmark(
                    name.c_str(),
                    [=](benchmark::State &state) { poster_file(state, v.rect, format, threads); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
    }
}

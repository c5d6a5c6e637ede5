// The check behind one case of the rule for decaying zi (render/escape_lanes.inc):
// when zi was large two passes before a check and negligible one pass before,
// zr was within 2^-9 of 0 and cr lies in [-1.003, 2^-9]. For |cr| up to 0.2499
// the disk |z| <= 1/2 maps into itself; for every single cr from LO to HI this
// follows a disk of radius R0 around the rounded real orbit of 0 for 238
// passes, growing the radius each pass by the exact map's growth on the disk
// plus a bound on the rounding of both the disk's points and the centre, and
// requires the disk to stay inside |z| < 1.99: such orbits cannot escape
// before the pass limit, whatever the rule decided.
//
// Build and run (a few seconds on 13 cores):
//   g++ -O2 -ffp-contract=off -pthread tools/decaying_zi_bound_check.cpp -o /tmp/bound_check
//   /tmp/bound_check -1.01 -0.2499 0x1p-8
// Status 0 when every parameter passed.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

double rounded_to_single(double x) {
    return static_cast<double>(static_cast<float>(x));
}

// A bound on the rounding error of one pass at a point of magnitude at most
// m: the squares rounded to single, the double products and sums, and the
// singles' subnormal step.
double pass_rounding_bound(double m) {
    return 0x1p-23 * m * m * 1.0000001 + 0x1p-51 * (m * m + 1.1) + 0x1p-140;
}

std::atomic<long> checked{0};
std::atomic<long> failed{0};

void check_parameters(float low, float high, double start_radius, double *largest) {
    double worst = 0.0;
    for (float c = low; c <= high; c = std::nextafterf(c, 10.0f)) {
        double x = 0.0;
        double r = start_radius;
        int inside = 1;
        for (int pass = 0; pass < 238; ++pass) {
            const double m = std::fabs(x) + r;
            if (!(m < 1.99)) {
                inside = 0;
                break;
            }
            worst = m > worst ? m : worst;
            double next_r = r * (2 * std::fabs(x) + r) + pass_rounding_bound(m) +
                            pass_rounding_bound(std::fabs(x));
            next_r *= 1.0 + 0x1p-40;
            x = (rounded_to_single(x * x) - rounded_to_single(0.0)) + static_cast<double>(c);
            r = next_r;
        }
        ++checked;
        if (!inside && failed++ < 10) {
            std::printf("fails: c = %a\n", static_cast<double>(c));
        }
        if (c == high) {
            break;
        }
    }
    *largest = worst;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s LO HI R0\n", argv[0]);
        return 2;
    }
    const float low = std::strtof(argv[1], nullptr);
    const float high = std::strtof(argv[2], nullptr);
    const double start_radius = std::strtod(argv[3], nullptr);
    const int threads = std::thread::hardware_concurrency() > 0
                            ? static_cast<int>(std::thread::hardware_concurrency())
                            : 1;
    std::vector<std::thread> workers;
    std::vector<double> largest(threads, 0.0);
    for (int i = 0; i < threads; ++i) {
        const float a = low + (high - low) * i / threads;
        const float b = i + 1 < threads
                            ? std::nextafterf(low + (high - low) * (i + 1) / threads, -10.0f)
                            : high;
        workers.emplace_back(check_parameters, a, b, start_radius, &largest[i]);
    }
    double worst = 0.0;
    for (int i = 0; i < threads; ++i) {
        workers[i].join();
        worst = largest[i] > worst ? largest[i] : worst;
    }
    std::printf("checked %ld singles, %ld failed, largest |x| + r %.6f\n", checked.load(),
                failed.load(), worst);
    return failed.load() == 0 ? 0 : 1;
}

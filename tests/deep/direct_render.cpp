#include "tests/deep/direct_render.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <mpfr.h>
#include <stdexcept>
#include <thread>

namespace zq_deep_check {
namespace {

// How much precision a pixel needs.
//
// Each step z -> z^2 + c rounds a few times at P bits; while |z|^2 <= 4 and
// |c| <= 2 those roundings add at most 16 * 2^-P to z. An error d at step k
// reaches step n as d * prod_{j=k..n-1} 2|z_j| (the orbit's derivative with
// respect to its own earlier points), so the error at any step n is at most
// 16 * n * M * 2^-P, where M is the largest such product over the orbit.
// The rounding of c itself (2^-P * |c|) travels the same way. With
// P >= log2 M + log2 N + 48 every z_k is within 2^-40 of the exact orbit:
// only a pixel whose |z_k|^2 comes that close to 4 could be miscounted,
// which is the sensitivity no finite precision escapes.
//
// M is not known before the orbit is, so a pixel starts at the bits that
// tell its centre from its neighbours' (the coordinate's magnitude over the
// pixel spacing) plus log2 N + 48, measures M as it goes (in the log domain:
// log M_{k+1} = max(0, log M_k + log2 2|z_k|)), and is redone deeper
// whenever the bound asks for more than it had. Near a deep location M is
// about 1 / spacing, so most pixels need no second pass.
constexpr long kGuardBits = 48;

struct Mp {
    mpfr_t v;
    Mp() {
        mpfr_init2(v, 64);
    }
    ~Mp() {
        mpfr_clear(v);
    }
    Mp(const Mp &) = delete;
    Mp &operator=(const Mp &) = delete;
};

long bits_of(std::uint32_t n) {
    long bits = 0;
    while (n >> bits)
        ++bits;
    return bits;
}

// Every value one pixel's orbit needs, reused from pixel to pixel.
class PixelIterator {
  public:
    explicit PixelIterator(const DirectLocation &location) : location_(location) {}

    // The count of pixel (x, y) at precision bits; max_log2: the orbit's
    // largest error growth, log2 M.
    std::uint32_t count(int x, int y, long bits, double &max_log2) {
        set_precision(bits);
        centre(x, y);
        const std::uint32_t n = location_.iterations;
        double log_growth = 0.0;
        max_log2 = 0.0;
        mpfr_set(zr_.v, cr_.v, MPFR_RNDN);
        mpfr_set(zi_.v, ci_.v, MPFR_RNDN);
        for (std::uint32_t k = 1;; ++k) {
            mpfr_sqr(zr2_.v, zr_.v, MPFR_RNDN);
            mpfr_sqr(zi2_.v, zi_.v, MPFR_RNDN);
            mpfr_add(r2_.v, zr2_.v, zi2_.v, MPFR_RNDN);
            if (mpfr_cmp_ui(r2_.v, 4) > 0)
                return k;
            if (k == n)
                return 0;
            const double r2 = mpfr_get_d(r2_.v, MPFR_RNDN);
            log_growth = std::max(0.0, log_growth + 1.0 + 0.5 * std::log2(r2));
            max_log2 = std::max(max_log2, log_growth);
            mpfr_mul(t_.v, zr_.v, zi_.v, MPFR_RNDN);
            mpfr_sub(zr_.v, zr2_.v, zi2_.v, MPFR_RNDN);
            mpfr_add(zr_.v, zr_.v, cr_.v, MPFR_RNDN);
            mpfr_mul_2ui(zi_.v, t_.v, 1, MPFR_RNDN);
            mpfr_add(zi_.v, zi_.v, ci_.v, MPFR_RNDN);
        }
    }

  private:
    void set_precision(long bits) {
        for (Mp *m : {&cr_, &ci_, &zr_, &zi_, &zr2_, &zi2_, &r2_, &t_})
            mpfr_set_prec(m->v, bits);
        // The centre and spacing carry 32 bits more, so c's rounding at
        // P bits is the only one it sees.
        for (Mp *m : {&re_, &im_, &p_, &off_})
            mpfr_set_prec(m->v, bits + 32);
    }

    // c = (re + (x + 0.5 - W/2) p, im - (y + 0.5 - H/2) p), p = 4 / (zoom H).
    void centre(int x, int y) {
        mpfr_set_str(re_.v, location_.re.c_str(), 10, MPFR_RNDN);
        mpfr_set_str(im_.v, location_.im.c_str(), 10, MPFR_RNDN);
        mpfr_set_str(p_.v, location_.zoom.c_str(), 10, MPFR_RNDN);
        mpfr_mul_ui(p_.v, p_.v, static_cast<unsigned long>(location_.height), MPFR_RNDN);
        mpfr_ui_div(p_.v, 4, p_.v, MPFR_RNDN);
        // Half-integers: exact in a double.
        mpfr_mul_d(off_.v, p_.v, x + 0.5 - location_.width / 2.0, MPFR_RNDN);
        mpfr_add(cr_.v, re_.v, off_.v, MPFR_RNDN);
        mpfr_mul_d(off_.v, p_.v, y + 0.5 - location_.height / 2.0, MPFR_RNDN);
        mpfr_sub(ci_.v, im_.v, off_.v, MPFR_RNDN);
    }

    const DirectLocation &location_;
    Mp re_, im_, p_, off_, cr_, ci_, zr_, zi_, zr2_, zi2_, r2_, t_;
};

// The bits that tell a pixel's centre from its neighbours': the largest
// coordinate's binary exponent less the spacing's, at least 64.
long spacing_bits(const DirectLocation &location) {
    const long digits =
        static_cast<long>(std::max({location.re.size(), location.im.size(), location.zoom.size()}));
    Mp re, im, p;
    for (Mp *m : {&re, &im, &p})
        mpfr_set_prec(m->v, 64 + 4 * digits);
    mpfr_set_str(re.v, location.re.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(im.v, location.im.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(p.v, location.zoom.c_str(), 10, MPFR_RNDN);
    if (mpfr_sgn(p.v) <= 0 || !mpfr_number_p(p.v))
        throw std::invalid_argument("zoom must be above 0: " + location.zoom);
    mpfr_mul_ui(p.v, p.v, static_cast<unsigned long>(location.height), MPFR_RNDN);
    mpfr_ui_div(p.v, 4, p.v, MPFR_RNDN);
    long magnitude = 2;
    for (Mp *m : {&re, &im})
        if (!mpfr_zero_p(m->v))
            magnitude = std::max(magnitude, static_cast<long>(mpfr_get_exp(m->v)));
    return std::max(64L, magnitude - static_cast<long>(mpfr_get_exp(p.v)) + 1);
}

void atomic_max(std::atomic<long> &target, long value) {
    long seen = target.load();
    while (value > seen && !target.compare_exchange_weak(seen, value)) {
    }
}

} // namespace

bool is_decimal(const std::string &text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

std::vector<std::uint32_t> direct_render(const DirectLocation &location, int threads,
                                         long extra_bits, DirectStats *stats) {
    for (const std::string *text : {&location.re, &location.im, &location.zoom})
        if (!is_decimal(*text))
            throw std::invalid_argument("not a decimal: " + *text);
    if (location.iterations < 1 || location.iterations > 100000000)
        throw std::invalid_argument("iterations must be 1 to 10^8");
    if (location.width < 1 || location.height < 1 || location.width > 16384 ||
        location.height > 16384)
        throw std::invalid_argument("size must be 1..16384 on each side");
    const int rows =
        location.row_count > 0 ? location.row_count : location.height - location.first_row;
    if (location.first_row < 0 || rows < 1 || location.first_row + rows > location.height)
        throw std::invalid_argument("the rows must lie in the picture");
    const long guard = bits_of(location.iterations) + kGuardBits;
    // Near a deep location M runs a few dozen bits past 1 / spacing.
    const long start = spacing_bits(location) + guard + 40 + extra_bits;

    const std::size_t width = static_cast<std::size_t>(location.width);
    const std::size_t pixels = width * static_cast<std::size_t>(rows);
    std::vector<std::uint32_t> counts(pixels);
    // Pixel by pixel, so that a single row still keeps every thread busy.
    std::atomic<std::size_t> next_pixel{0};
    std::atomic<long> most_bits{start};
    std::atomic<long> redone{0};
    const auto work = [&] {
        PixelIterator pixel(location);
        for (std::size_t i; (i = next_pixel++) < pixels;) {
            const int x = static_cast<int>(i % width);
            const int y = location.first_row + static_cast<int>(i / width);
            long bits = start;
            double max_log2 = 0.0;
            std::uint32_t count = pixel.count(x, y, bits, max_log2);
            // The bound can only ask for more as the orbit gets truer;
            // a few rounds settle it.
            for (int round = 0; round < 8; ++round) {
                const long needed = static_cast<long>(std::ceil(max_log2)) + guard + extra_bits;
                if (needed <= bits)
                    break;
                bits = needed + 32;
                count = pixel.count(x, y, bits, max_log2);
                ++redone;
            }
            atomic_max(most_bits, bits);
            counts[i] = count;
        }
    };
    if (threads <= 0)
        threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    threads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), pixels));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
    if (stats) {
        stats->start_bits = start;
        stats->most_bits = most_bits.load();
        stats->redone_pixels = redone.load();
    }
    return counts;
}

} // namespace zq_deep_check

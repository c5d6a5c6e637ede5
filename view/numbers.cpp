#include "view/numbers.h"

#include <cmath>

int truncate_to_int(double value, int *result) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) {
        return 0;
    }
    *result = static_cast<int>(value);
    return 1;
}

double printable(double value) {
    return std::isnan(value) ? std::fabs(value) : value;
}

// Schoolbook addition and subtraction on digit strings aligned at the
// smaller exponent.
#include "deep-autopilot/exact_decimal.h"

#include "deep/deep_location.h"

#include <algorithm>

namespace {

// Leading and trailing zeros dropped (the trailing ones into the exponent).
ExactDecimal normal(ExactDecimal value) {
    const size_t first = value.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return ExactDecimal();
    }
    value.digits.erase(0, first);
    const size_t last = value.digits.find_last_not_of('0');
    value.exponent += static_cast<int64_t>(value.digits.size() - 1 - last);
    value.digits.erase(last + 1);
    return value;
}

// The digits of |value| written down to 10^exponent (exponent <= value's).
std::string digits_down_to(const ExactDecimal &value, int64_t exponent) {
    return value.digits + std::string(static_cast<size_t>(value.exponent - exponent), '0');
}

// |a| >= |b| for digit strings of the same exponent.
bool not_smaller(const std::string &a, const std::string &b) {
    const size_t a_first = std::min(a.find_first_not_of('0'), a.size());
    const size_t b_first = std::min(b.find_first_not_of('0'), b.size());
    const size_t a_length = a.size() - a_first;
    const size_t b_length = b.size() - b_first;
    if (a_length != b_length) {
        return a_length > b_length;
    }
    return a.compare(a_first, a_length, b, b_first, b_length) >= 0;
}

std::string digit_sum(const std::string &a, const std::string &b) {
    std::string sum;
    int carry = 0;
    for (size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
        const int x = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        const int d = x + y + carry;
        sum += static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    std::reverse(sum.begin(), sum.end());
    return sum;
}

// a - b for a >= b.
std::string digit_difference(const std::string &a, const std::string &b) {
    std::string difference;
    int borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int x = a[a.size() - 1 - i] - '0';
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        int d = x - y - borrow;
        borrow = d < 0 ? 1 : 0;
        difference += static_cast<char>('0' + d + 10 * borrow);
    }
    std::reverse(difference.begin(), difference.end());
    return difference;
}

} // namespace

bool exact_decimal_parse(const std::string &text, ExactDecimal *value) {
    if (!deep_decimal_valid(text)) {
        return false;
    }
    ExactDecimal parsed;
    size_t i = 0;
    if (text[i] == '+' || text[i] == '-') {
        parsed.negative = text[i] == '-';
        ++i;
    }
    int64_t after_point = 0;
    bool seen_point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            seen_point = true;
        } else {
            parsed.digits += text[i];
            after_point += seen_point ? 1 : 0;
        }
    }
    int64_t exponent = 0;
    if (i < text.size()) {
        const bool negative = text[i + 1] == '-';
        for (size_t e = i + 1; e < text.size(); ++e) {
            if (text[e] >= '0' && text[e] <= '9') {
                exponent = exponent * 10 + (text[e] - '0');
            }
        }
        exponent = negative ? -exponent : exponent;
    }
    parsed.exponent = exponent - after_point;
    *value = normal(parsed);
    return true;
}

ExactDecimal exact_decimal_of(int64_t units, int64_t exponent) {
    ExactDecimal value;
    value.negative = units < 0;
    // Through unsigned, so the most negative value has its digits too.
    uint64_t magnitude =
        units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    value.digits = std::to_string(magnitude);
    value.exponent = exponent;
    return normal(value);
}

ExactDecimal exact_decimal_add(const ExactDecimal &a, const ExactDecimal &b) {
    if (a.digits.empty()) {
        return b;
    }
    if (b.digits.empty()) {
        return a;
    }
    const int64_t exponent = std::min(a.exponent, b.exponent);
    const std::string x = digits_down_to(a, exponent);
    const std::string y = digits_down_to(b, exponent);
    ExactDecimal sum;
    sum.exponent = exponent;
    if (a.negative == b.negative) {
        sum.negative = a.negative;
        sum.digits = digit_sum(x, y);
    } else if (not_smaller(x, y)) {
        sum.negative = a.negative;
        sum.digits = digit_difference(x, y);
    } else {
        sum.negative = b.negative;
        sum.digits = digit_difference(y, x);
    }
    return normal(sum);
}

ExactDecimal exact_decimal_subtract(const ExactDecimal &a, const ExactDecimal &b) {
    ExactDecimal negated = b;
    negated.negative = !b.negative;
    return exact_decimal_add(a, negated);
}

double exact_decimal_in_units(const ExactDecimal &value, int64_t unit_exponent) {
    if (value.digits.empty()) {
        return 0.0;
    }
    const size_t used = std::min<size_t>(value.digits.size(), 15);
    double x = static_cast<double>(std::stoll(value.digits.substr(0, used)));
    int64_t tens =
        value.exponent + static_cast<int64_t>(value.digits.size() - used) - unit_exponent;
    // Beyond these the value is 0 or infinite to a double anyway.
    tens = std::max<int64_t>(-400, std::min<int64_t>(400, tens));
    for (; tens > 0; --tens) {
        x *= 10.0;
    }
    for (; tens < 0; ++tens) {
        x /= 10.0;
    }
    return value.negative ? -x : x;
}

ExactDecimal exact_decimal_truncated(const ExactDecimal &value, int64_t exponent) {
    if (value.exponent >= exponent) {
        return value;
    }
    const int64_t dropped = exponent - value.exponent;
    if (dropped >= static_cast<int64_t>(value.digits.size())) {
        return ExactDecimal();
    }
    ExactDecimal kept = value;
    kept.digits.erase(kept.digits.size() - static_cast<size_t>(dropped));
    kept.exponent = exponent;
    return normal(kept);
}

std::string exact_decimal_text(const ExactDecimal &value) {
    if (value.digits.empty()) {
        return "0";
    }
    std::string text = value.negative ? "-" : "";
    const int64_t length = static_cast<int64_t>(value.digits.size());
    const int64_t point = length + value.exponent; // digits before the point
    if (point <= 0) {
        text += "0." + std::string(static_cast<size_t>(-point), '0') + value.digits;
    } else if (value.exponent >= 0) {
        text += value.digits + std::string(static_cast<size_t>(value.exponent), '0');
    } else {
        text += value.digits.substr(0, static_cast<size_t>(point)) + "." +
                value.digits.substr(static_cast<size_t>(point));
    }
    return text;
}

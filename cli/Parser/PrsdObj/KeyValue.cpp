// Attribute entries and their number conversions.
#include "cli/Parser/PrsdObj/KeyValue.h"

#include <cctype>
#include <climits>

namespace {

// Leading decimal integer of `s` as a signed 64-bit value, saturating at the
// bounds; 0 when no digits follow the optional white space and sign.
long long leadingInteger(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    unsigned long long magnitude = 0;
    bool saturated = false;
    const unsigned long long limit =
        negative ? static_cast<unsigned long long>(LLONG_MAX) + 1ULL : LLONG_MAX;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (saturated) continue;
        unsigned digit = static_cast<unsigned>(s[i] - '0');
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            saturated = true;
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    if (!negative) return static_cast<long long>(magnitude);
    if (magnitude == static_cast<unsigned long long>(LLONG_MAX) + 1ULL) return LLONG_MIN;
    return -static_cast<long long>(magnitude);
}

} // namespace

int KeyValue::getIntValue() const {
    unsigned long long v = static_cast<unsigned long long>(leadingInteger(m_Value));
    return static_cast<int>(static_cast<unsigned int>(v & 0xFFFFFFFFULL));
}

KeyValue::operator unsigned long long() const {
    return static_cast<unsigned long long>(leadingInteger(m_Value));
}

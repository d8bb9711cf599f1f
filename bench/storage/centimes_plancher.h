#pragma once
// The floor's reading of an amount cell, in plain C++ without the program's
// code: digits, one decimal mark (point or comma), a sign, to cents.
#include <cstdint>
#include <string_view>

inline std::int64_t centimesPlancher(std::string_view s)
{
    std::int64_t entier = 0, fraction = 0;
    int decimales = -1;
    bool negatif = false;
    for (char ch : s) {
        if (ch >= '0' && ch <= '9') {
            if (decimales < 0) {
                entier = entier * 10 + (ch - '0');
            } else if (decimales < 2) {
                fraction = fraction * 10 + (ch - '0');
                ++decimales;
            }
        } else if (ch == '.' || ch == ',') {
            decimales = 0;
        } else if (ch == '-') {
            negatif = true;
        }
    }
    if (decimales == 1)
        fraction *= 10;
    const std::int64_t c = entier * 100 + fraction;
    return negatif ? -c : c;
}

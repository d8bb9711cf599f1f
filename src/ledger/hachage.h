#pragma once
// A quick hash of bytes, eight at a time: a reader hashes every libellé of
// a file, and a bank's card references are two hundred characters long.
#include <QtGlobal>

#include <bit>
#include <cstring>

inline quint64 hachageOctets(const char *d, size_t n)
{
    constexpr quint64 m = 0x9E3779B97F4A7C15ull;
    quint64 h = quint64(n) * m;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, d + i, 8);
        h = std::rotl((h ^ w) * m, 29);
    }
    if (i < n) {
        quint64 w = 0;
        std::memcpy(&w, d + i, n - i);
        h = std::rotl((h ^ w) * m, 29);
    }
    h *= m;
    return h ^ (h >> 32);
}

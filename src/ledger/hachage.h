#pragma once
// A quick hash of bytes, eight at a time: a reader hashes every libellé of
// a file, and a bank's card references are two hundred characters long.
#include <QtGlobal>

#include <bit>
#include <cstring>
#include <vector>

namespace Hachage {
constexpr quint64 kM = 0x9E3779B97F4A7C15ull;
inline quint64 melange(quint64 h, quint64 w) { return std::rotl((h ^ w) * kM, 29); }
inline quint64 fin(quint64 h)
{
    h *= kM;
    return h ^ (h >> 32);
}
} // namespace Hachage

inline quint64 hachageOctets(const char *d, size_t n)
{
    quint64 h = quint64(n) * Hachage::kM;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, d + i, 8);
        h = Hachage::melange(h, w);
    }
    if (i < n) {
        quint64 w = 0;
        std::memcpy(&w, d + i, n - i);
        h = Hachage::melange(h, w);
    }
    return Hachage::fin(h);
}

// The hash hachageOctets gives the UTF-16 form of a Latin-1 text, from the
// Latin-1 bytes: each four are spread into the word their four UTF-16 units
// make (on a little-endian machine; elsewhere the UTF-16 form is made).
inline quint64 hachageLatin1CommeUtf16(const char *d, size_t n)
{
    if constexpr (std::endian::native != std::endian::little) {
        std::vector<char16_t> u(n);
        for (size_t i = 0; i < n; ++i)
            u[i] = uchar(d[i]);
        return hachageOctets(reinterpret_cast<const char *>(u.data()), 2 * n);
    }
    const auto etale = [](quint64 y) {
        y = (y | (y << 16)) & 0x0000FFFF0000FFFFull;
        return (y | (y << 8)) & 0x00FF00FF00FF00FFull;
    };
    quint64 h = quint64(2 * n) * Hachage::kM;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        quint32 x;
        std::memcpy(&x, d + i, 4);
        h = Hachage::melange(h, etale(x));
    }
    if (i < n) {
        quint32 x = 0;
        std::memcpy(&x, d + i, n - i);
        h = Hachage::melange(h, etale(x));
    }
    return Hachage::fin(h);
}

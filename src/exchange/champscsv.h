#pragma once
// The fields of an exchange line: where a CSV field lies, the date fields'
// checks, one line cut into its ten fields.

#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#include "echangeinterne.h"

namespace Echange::Interne {

// Where the field that begins at p (0-based) lies in the line of n
// characters, and where the next one begins. Linear in the field's length
// whatever it holds.
struct Champ {
    qsizetype debut = 0;
    qsizetype fin = 0;
    qsizetype suivant = 0;
    bool guillemetDouble = false; // a doubled quote inside, to be undone
};

template <typename Car>
Champ champCsv(const Car *ligne, qsizetype n, qsizetype p)
{
    Champ c;
    if (p >= n) {
        c.debut = c.fin = c.suivant = n;
        return c;
    }
    if (ligne[p] == Car('"')) {
        c.debut = ++p;
        c.fin = n;
        while (p < n) {
            const Car x = ligne[p++];
            if (x == Car('"')) {
                // A doubled quote inside the field stands for one quote.
                if (p < n && ligne[p] == Car('"')) {
                    c.guillemetDouble = true;
                    ++p;
                    continue;
                }
                c.fin = p - 1;
                ++p; // over the character after the closing quote
                break;
            }
        }
        c.suivant = std::min(p, n);
        if (p > n)
            c.suivant = n + 1;
        return c;
    }
    const Car *virgule = std::find(ligne + p, ligne + n, Car(','));
    c.debut = p;
    c.fin = virgule - ligne;
    c.suivant = c.fin + 1;
    return c;
}

// The field's characters with each doubled quote made one, into d.
template <typename Car, typename Sortie>
void sansGuillemetsDoubles(const Car *debut, const Car *fin, Sortie &d)
{
    d.resize(fin - debut);
    Car *q = reinterpret_cast<Car *>(d.data());
    for (const Car *p = debut; p < fin; ++p) {
        *q++ = *p;
        if (*p == Car('"') && p + 1 < fin && p[1] == Car('"'))
            ++p;
    }
    d.resize(q - reinterpret_cast<Car *>(d.data()));
}

inline bool blanc(char c) { return c == ' ' || c == '\t'; }

// A date field: digits and blanks only (an empty field is a missing one).
inline bool champDate(QByteArrayView o)
{
    return std::all_of(o.begin(), o.end(), [](char c) { return (c >= '0' && c <= '9') || blanc(c); });
}

// The value of a field of one to eight digits, else -1.
inline qint32 valeurChiffres(QByteArrayView o)
{
    if (o.isEmpty() || o.size() > 8)
        return -1;
    // Unsigned: no sign, no blank, nothing but digits.
    quint32 v = 0;
    const char *fin = o.data() + o.size();
    const auto [p, erreur] = std::from_chars(o.data(), fin, v);
    return erreur == std::errc() && p == fin ? qint32(v) : -1;
}

// A one in the top bit of each zero byte of w, nothing elsewhere.
constexpr quint64 octetsNuls(quint64 w)
{
    constexpr quint64 k7F = 0x7F7F7F7F7F7F7F7Full;
    return ~(((w & k7F) + k7F) | w | k7F);
}

// The fields of one line, as bytes; a quoted CSV field with doubled quotes
// is undone into a buffer of its own.
class Champs {
public:
    QByteArrayView v[kNbChamps];

    void txt(QByteArrayView ligne)
    {
        // Field k runs from the end of field k - 1 to the k-th tab (the
        // last one to the end of the line); fields past the last tab are
        // empty. The tabs are found eight bytes at a time: one call a line.
        qsizetype tabs[kNbChamps];
        int nb = 0;
        const char *p = ligne.data();
        const qsizetype n = ligne.size();
        qsizetype i = 0;
        if constexpr (std::endian::native == std::endian::little) {
            for (; nb < kNbChamps && i + 8 <= n; i += 8) {
                quint64 w;
                std::memcpy(&w, p + i, 8);
                for (quint64 m = octetsNuls(w ^ 0x0909090909090909ull); m && nb < kNbChamps; m &= m - 1)
                    tabs[nb++] = i + (std::countr_zero(m) >> 3);
            }
        }
        for (; nb < kNbChamps && i < n; ++i)
            if (p[i] == '\t')
                tabs[nb++] = i;
        qsizetype debut = 0;
        for (int k = 0; k < kNbChamps; ++k) {
            if (debut > n) {
                v[k] = QByteArrayView();
                continue;
            }
            const qsizetype fin = k < nb ? tabs[k] : n;
            v[k] = ligne.sliced(debut, fin - debut);
            debut = fin + 1;
        }
    }

    void csv(QByteArrayView ligne)
    {
        const char *p = ligne.data();
        const qsizetype n = ligne.size();
        qsizetype pos = 0;
        for (int k = 0; k < kNbChamps; ++k) {
            const Champ c = champCsv(p, n, pos);
            pos = c.suivant;
            if (!c.guillemetDouble) {
                v[k] = QByteArrayView(p + c.debut, c.fin - c.debut);
                continue;
            }
            QByteArray &t = tampons_[size_t(k)];
            sansGuillemetsDoubles(p + c.debut, p + c.fin, t);
            v[k] = t;
        }
    }

private:
    std::array<QByteArray, kNbChamps> tampons_;
};

} // namespace Echange::Interne

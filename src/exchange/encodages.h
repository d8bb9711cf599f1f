#pragma once
// The encodings of exchange files: which one a file's bytes are read in, and
// Mac OS Roman decoded through a table.

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <array>

#include "echangeinterne.h"

namespace Echange::Interne {

// What a file's bytes tell of their encoding, given block after block (a
// block never cuts a character). UTF-8 is taken only when the bytes are
// valid UTF-8 and every character above ASCII is one Western text uses:
// Latin-1 Supplement and Latin Extended-A (U+00A0 to U+017F, the C1
// controls left out), General Punctuation (U+2000 to U+206F) and the euro
// sign. Mac OS Roman text forms such UTF-8 only when each of its
// characters above 127 follows one of "¬√ƒ≈‚" as UTF-8 continuation
// bytes; the writer marks those files by their line ends (see LignesMac).
struct Encodage {
    bool valide = true;
    bool haut = false;      // a byte above 127 was met
    bool occidental = true; // every character above ASCII in the ranges above

    void lis(QByteArrayView o)
    {
        if (!valide)
            return;
        const auto *p = reinterpret_cast<const uchar *>(o.data());
        const auto *fin = p + o.size();
        const auto *premier = std::find_if(p, fin, [](uchar c) { return c >= 0x80; });
        if (premier == fin)
            return;
        haut = true;
        valide = QByteArrayView(premier, fin - premier).isValidUtf8();
        // Valid already: each lead byte with its continuation bytes is one
        // character, told by its first two or three bytes.
        for (p = premier; valide && occidental && p < fin; ++p) {
            const uchar c = *p;
            if (c < 0xC0)
                continue;
            if (c == 0xC2)
                occidental = p[1] >= 0xA0;
            else if (c >= 0xC3 && c <= 0xC5)
                occidental = true;
            else if (c == 0xE2)
                occidental = p[1] == 0x80 || (p[1] == 0x81 && p[2] <= 0xAF) || (p[1] == 0x82 && p[2] == 0xAC);
            else
                occidental = false;
        }
    }
    bool utf8() const { return valide && haut && occidental; }
};

// Lines ended by a lone CR, as the first line end shows: the writer's mark
// of a Mac OS Roman file that would otherwise read as UTF-8 (a UTF-8 file
// from a bank or a spreadsheet ends its lines with LF or CR LF).
// `indecis`: the bytes end on a CR whose LF may be in the next block.
inline bool lignesMac(QByteArrayView o, bool &indecis)
{
    indecis = false;
    const char *p = o.data();
    const char *fin = p + o.size();
    const char *f = std::find_if(p, fin, [](char c) { return c == '\n' || c == '\r'; });
    if (f == fin || *f == '\n')
        return false;
    if (f + 1 == fin) {
        indecis = true;
        return false;
    }
    return f[1] != '\n';
}

// Mac OS Roman gives each byte one character: decoded through a table
// made once from the system's converter.
struct TableMacRoman {
    std::array<char16_t, 256> car{};
    bool valide = false;
    TableMacRoman()
    {
        char octets[256];
        for (int i = 0; i < 256; ++i)
            octets[i] = char(i);
        QStringDecoder d(kEncodage);
        if (!d.isValid())
            return;
        const QString s = d.decode(QByteArrayView(octets, 256));
        if (s.size() != 256)
            return;
        for (int i = 0; i < 256; ++i)
            car[size_t(i)] = s.at(i).unicode();
        valide = true;
    }
};
inline const TableMacRoman &macRoman()
{
    static const TableMacRoman t;
    return t;
}

class Decodeur {
public:
    explicit Decodeur(bool utf8) : utf8_(utf8) {}
    QString texte(QByteArrayView o) const
    {
        if (o.isEmpty())
            return QString();
        if (utf8_)
            return QString::fromUtf8(o);
        const TableMacRoman &t = macRoman();
        if (!t.valide)
            return QString::fromLatin1(o);
        QString s(o.size(), Qt::Uninitialized);
        char16_t *d = reinterpret_cast<char16_t *>(s.data());
        for (qsizetype i = 0; i < o.size(); ++i)
            d[i] = t.car[uchar(o[i])];
        return s;
    }
    // Characters (code points) in the bytes.
    qsizetype nbCaracteres(QByteArrayView o) const
    {
        if (!utf8_ || o.size() <= 1)
            return o.size();
        // As decoded: a file marked UTF-8 may hold bytes that are not.
        return QString::fromUtf8(o).toUcs4().size();
    }

private:
    bool utf8_;
};

} // namespace Echange::Interne

#pragma once
// The encodings of exchange files: which one a file's bytes are read in, and
// Mac OS Roman decoded through a table.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <array>

#include "echangeinterne.h"
#include "lignes.h"

namespace Echange::Interne {

// Whether bytes given block after block form valid UTF-8 holding a byte
// above 127. A character may be cut between two blocks of a file; fin()
// says that what follows is ASCII or nothing (the writer's separators), so
// that a character left cut there is not UTF-8.
class Utf8 {
public:
    void lis(QByteArrayView o)
    {
        if (!valide_ || o.isEmpty())
            return;
        if (nReste_ > 0) {
            // The end of the character the block before cut.
            const qsizetype manque = std::min<qsizetype>(longueur(uchar(reste_[0])) - nReste_, o.size());
            std::copy_n(o.data(), manque, reste_ + nReste_);
            nReste_ += int(manque);
            o = o.sliced(manque);
            if (nReste_ < longueur(uchar(reste_[0])))
                return;
            valide_ = QByteArrayView(reste_, nReste_).isValidUtf8();
            nReste_ = 0;
            if (!valide_ || o.isEmpty())
                return;
        }
        const auto *p = reinterpret_cast<const uchar *>(o.data());
        const auto *premier = std::find_if(p, p + o.size(), [](uchar c) { return c >= 0x80; });
        if (premier == p + o.size())
            return;
        haut_ = true;
        // A character cut by the block's end waits for the next block.
        qsizetype n = o.size();
        qsizetype j = n - 1;
        while (j > 0 && j > n - 4 && (p[j] & 0xC0) == 0x80)
            --j;
        if (p[j] >= 0xC0 && n - j < longueur(p[j])) {
            std::copy_n(o.data() + j, n - j, reste_);
            nReste_ = int(n - j);
            n = j;
        }
        if (premier < p + n)
            valide_ = QByteArrayView(premier, p + n - premier).isValidUtf8();
    }
    void fin()
    {
        if (nReste_ > 0)
            valide_ = false;
        nReste_ = 0;
    }
    bool oui() const { return valide_ && haut_ && nReste_ == 0; }

private:
    static int longueur(uchar tete) { return tete >= 0xF0 ? 4 : tete >= 0xE0 ? 3 : tete >= 0xC0 ? 2 : 1; }

    bool valide_ = true;
    bool haut_ = false;
    char reste_[4] = {};
    int nReste_ = 0;
};

// The encoding of an exchange file, told from its bytes given block after
// block (a block may end anywhere: inside a character, between the CR and
// the LF of a line end). The one rule of every reader:
// - a file that starts with the UTF-8 byte-order mark is UTF-8;
// - a file whose first line ends with a lone CR is Mac OS Roman (the
//   writer's mark on a file that would otherwise read as UTF-8, and the
//   classic Mac line end);
// - any other file that is valid UTF-8 with a byte above 127 is UTF-8,
//   whatever characters it holds;
// - anything else is Mac OS Roman.
// A Mac OS Roman file from elsewhere whose line ends are LF or CR LF and
// whose bytes all happen to form UTF-8 thus reads as UTF-8: such files are
// rare, where a bank's "™" or an emoji is common.
class Encodage {
public:
    void lis(QByteArrayView bloc)
    {
        if (bloc.isEmpty())
            return;
        if (debut_.size() < 3)
            debut_.append(bloc.first(std::min<qsizetype>(3 - debut_.size(), bloc.size())));
        if (premiereFin_ == FinPasVue) {
            const char *p = bloc.data();
            const char *fin = p + bloc.size();
            const char *f = std::find_if(p, fin, [](char c) { return c == '\n' || c == '\r'; });
            if (f != fin && *f == '\n')
                premiereFin_ = FinVue;
            else if (f != fin && f + 1 == fin)
                premiereFin_ = CREnFin;
            else if (f != fin)
                decideFin(f[1] != '\n');
        } else if (premiereFin_ == CREnFin) {
            decideFin(bloc[0] != '\n');
        }
        if (!mac_)
            utf8_.lis(bloc);
    }
    // The file's end: true when it reads as UTF-8.
    bool utf8()
    {
        if (bom())
            return true;
        if (premiereFin_ == CREnFin)
            decideFin(true); // the file's last byte: a lone CR
        utf8_.fin();
        return !mac_ && utf8_.oui();
    }
    // Where the first line begins: past the byte-order mark, as in the
    // program's own files.
    qsizetype debutDesLignes() const { return ::debutDesLignes(debut_); }
    bool bom() const { return debutDesLignes() > 0; }

private:
    enum { FinPasVue, CREnFin, FinVue } premiereFin_ = FinPasVue;
    void decideFin(bool crSeul)
    {
        mac_ = crSeul;
        premiereFin_ = FinVue;
    }

    QByteArray debut_;
    bool mac_ = false;
    Utf8 utf8_;
};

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

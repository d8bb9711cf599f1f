#include "echange.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include <cerrno>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "compte.h"
#include "disque.h"
#include "modeles.h"
#include "montant.h"
#include "routines.h"

namespace Echange {

namespace {
using Col = ModeleOperations::Colonne;
using Ligne = TableOperations::Ligne;
constexpr int kNbChamps = 10;
// Amounts of up to sixteen digits (cents included) read back exactly from
// their display form; longer ones go through their text, as the list has them.
constexpr qint64 kMontantExact = qint64(10000000000000000);
// An export is handed to the file in blocks of about this size.
constexpr qsizetype kBloc = qsizetype(1) << 16;

// The legacy encoding of exchange files, the same as the oldest account files.
constexpr const char *kEncodage = "macintosh";

enum class Sorte { TXT, CSV };

// --- The CSV field ---------------------------------------------------------------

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

// --- Encodings ------------------------------------------------------------------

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
bool lignesMac(QByteArrayView o, bool &indecis)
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
const TableMacRoman &macRoman()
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

// --- Reading -----------------------------------------------------------------------

bool blanc(char c) { return c == ' ' || c == '\t'; }

// A date field: digits and blanks only (an empty field is a missing one).
bool champDate(QByteArrayView o)
{
    return std::all_of(o.begin(), o.end(), [](char c) { return (c >= '0' && c <= '9') || blanc(c); });
}

// The value of a field of one to eight digits, else -1.
qint32 valeurChiffres(QByteArrayView o)
{
    if (o.isEmpty() || o.size() > 8)
        return -1;
    qint32 v = 0;
    for (char c : o) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// CompleteZeros for a date field, appended to d: plain digits are padded
// here directly; anything else goes through the ledger.
void ajouteZeros(char16_t *&d, QByteArrayView s, int n)
{
    if (!s.isEmpty() && s.size() <= 8 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // At least four digits, zero-filled on the left; the last n of them.
        for (qsizetype i = n; i > 0; --i)
            *d++ = i <= s.size() ? char16_t(s[s.size() - i]) : u'0';
        return;
    }
    const QString z = CompleteZeros(QString::fromLatin1(s), n);
    for (qsizetype i = 0; i < n; ++i)
        *d++ = i < z.size() ? z.at(i).unicode() : u'0';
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

// The texts of the file each read once: the bytes of a field give the
// reference they had the first time (open addressing, keyed by the bytes).
// Fields undone from doubled quotes are kept here so that their bytes stay
// while the reading lasts.
class Textes {
public:
    Textes(TableOperations &t, const Decodeur &d) : table_(t), decodeur_(d) {}

    void pose(qsizetype i, int col, QByteArrayView o, bool copie)
    {
        if (o.isEmpty())
            return;
        const bool nature = col == Col::ColNature;
        if (nature && chequeDuChamp(i, o))
            return;
        const quint32 h = hachage(o, nature);
        const size_t masque = cases_.size() - 1;
        size_t k = h & masque;
        for (;; k = (k + 1) & masque) {
            const Case &c = cases_[k];
            if (c.taille == 0)
                break;
            if (c.hachage == h && c.nature == nature && c.taille == quint32(o.size())
                && std::memcmp(c.octets, o.data(), size_t(o.size())) == 0) {
                table_.setRef(i, col, c.ref);
                return;
            }
        }
        table_.setTexteRef(i, col, NettoieTexte(decodeur_.texte(o)));
        if (copie)
            o = copies_.emplace_back(o.toByteArray());
        cases_[k] = {o.data(), quint32(o.size()), table_.refDe(i, col), h, nature};
        if (2 * ++nombre_ > cases_.size())
            agrandis();
    }

private:
    // Filled with zeros, a case is empty (an empty field is never kept).
    struct Case {
        const char *octets = nullptr;
        quint32 taille = 0;
        quint32 ref = 0;
        quint32 hachage = 0;
        quint32 nature = 0;
    };
    // A cheque number (up to eight digits below 2^24) is the row's number
    // straight away, as the table would make it from its text: the many
    // distinct ones never fill the lookup.
    bool chequeDuChamp(qsizetype i, QByteArrayView o)
    {
        if (o.size() > 8)
            return false;
        quint32 v = 0;
        for (char c : o) {
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + quint32(c - '0');
        }
        if (v >= (1u << 24))
            return false;
        table_.setRef(i, Col::ColNature, TableOperations::kNombre | (quint32(o.size()) << 24) | v);
        return true;
    }
    // Natures and the other texts are told apart: a nature of digits is a
    // number. Eight bytes at a time.
    static quint32 hachage(QByteArrayView o, bool nature)
    {
        quint64 h = nature ? 0x9E3779B97F4A7C15ull : 0xC2B2AE3D27D4EB4Full;
        const char *p = o.data();
        qsizetype n = o.size();
        for (; n >= 8; p += 8, n -= 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            h = (h ^ w) * 0x100000001B3ull;
            h ^= h >> 32;
        }
        quint64 w = 0;
        std::memcpy(&w, p, size_t(n));
        h = (h ^ w ^ (quint64(o.size()) << 56)) * 0x100000001B3ull;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return quint32(h >> 32);
    }
    void agrandis()
    {
        std::vector<Case> anciennes(cases_.size() * 2);
        anciennes.swap(cases_);
        const size_t masque = cases_.size() - 1;
        for (const Case &a : anciennes) {
            if (a.taille == 0)
                continue;
            size_t k = a.hachage & masque;
            while (cases_[k].taille != 0)
                k = (k + 1) & masque;
            cases_[k] = a;
        }
    }

    TableOperations &table_;
    const Decodeur &decodeur_;
    std::vector<Case> cases_ = std::vector<Case>(1024);
    size_t nombre_ = 0;
    std::deque<QByteArray> copies_;
};

// An amount field to cents, as VerifieMontant then ConvertitMontantCentimes
// read it; false when the check refuses it. The usual form ("-1234,56" with
// the locale's mark) is read straight from its bytes.
bool centimesDuChamp(QByteArrayView o, const Marques &m, const Decodeur &dec, qint64 &c)
{
    const char d = m.decimale == u'.' ? '.' : m.decimale == u',' ? ',' : 0;
    if (d != 0 && !o.isEmpty()) {
        qsizetype i = 0;
        const qsizetype n = o.size();
        const bool moins = o[0] == '-';
        if (moins || o[0] == '+')
            ++i;
        qint64 v = 0;
        const qsizetype debutEntier = i;
        while (i < n && o[i] >= '0' && o[i] <= '9' && i - debutEntier < 14)
            v = v * 10 + (o[i++] - '0');
        bool usuel = i > debutEntier;
        int decimales = 0;
        if (usuel && i < n && o[i] == d) {
            ++i;
            while (i < n && o[i] >= '0' && o[i] <= '9' && decimales < 2) {
                v = v * 10 + (o[i++] - '0');
                ++decimales;
            }
        }
        if (usuel && i == n) {
            for (; decimales < 2; ++decimales)
                v *= 10;
            c = moins ? -v : v;
            return true;
        }
    }
    QString s = dec.texte(o);
    if (!VerifieMontant(s, m))
        return false;
    c = ConvertitMontantCentimes(QStringView(s));
    return true;
}

// The reader: lines in, rows of a table out, then the table appended to the
// account. It is given the file's bytes whole or block by block; a block
// ends on a line end, so that every line it is given is whole.
class Lecteur {
public:
    Lecteur(Sorte sorte, bool utf8, qsizetype lignesPrevues)
        : sorte_(sorte), decodeur_(utf8), marques_(table_.marques()), textes_(table_, decodeur_),
          date_(10, Qt::Uninitialized)
    {
        table_.reserve(lignesPrevues);
    }

    // The lines of `octets`, all of them whole (the last one needs no end);
    // false once the reading stopped at a refused line. `stables`: the
    // bytes stay while the reading lasts (else every text met is copied).
    bool lignes(QByteArrayView octets, bool stables)
    {
        const char *p = octets.data();
        const qsizetype n = octets.size();
        qsizetype debut = 0;
        // The next CR, looked for again only once passed: most files hold none.
        qsizetype prochainCR = -1;
        while (debut < n) {
            if (prochainCR < debut) {
                const void *cr = std::memchr(p + debut, '\r', size_t(n - debut));
                prochainCR = cr ? static_cast<const char *>(cr) - p : n;
            }
            const void *lf = std::memchr(p + debut, '\n', size_t(prochainCR - debut));
            const qsizetype fin = lf ? static_cast<const char *>(lf) - p : prochainCR;
            ++numero_;
            const QByteArrayView ligne(p + debut, fin - debut);
            debut = fin + 1;
            if (fin < n && p[fin] == '\r' && fin + 1 < n && p[fin + 1] == '\n')
                ++debut;
            if (!this->ligne(ligne, stables ? octets : QByteArrayView()))
                return false;
        }
        return true;
    }

    ResultatImport termine(Compte &compte);

private:
    bool ligne(QByteArrayView ligne, QByteArrayView octetsStables);

    Sorte sorte_;
    Decodeur decodeur_;
    TableOperations table_; // the current marks
    Marques marques_;
    Textes textes_;
    Champs champs_;
    QString date_;
    int numero_ = 0;
    ResultatImport resultat_;
};

bool Lecteur::ligne(QByteArrayView ligne, QByteArrayView octetsStables)
{
    // Empty lines, and lines of blanks (a file's last line end, a blank
    // line, a spreadsheet's padding), carry no operation.
    if (std::all_of(ligne.begin(), ligne.end(), blanc))
        return true;
    if (sorte_ == Sorte::TXT)
        champs_.txt(ligne);
    else
        champs_.csv(ligne);
    const QByteArrayView *v = champs_.v;
    // A line of some other layout (a heading, a bank's own columns, bytes
    // of a picture) stops the reading where it stands.
    const qint32 jour = valeurChiffres(v[1]), mois = valeurChiffres(v[2]), annee = valeurChiffres(v[3]);
    if (decodeur_.nbCaracteres(v[0]) > 1 || (jour < 0 && !champDate(v[1])) || (mois < 0 && !champDate(v[2]))
        || (annee < 0 && !champDate(v[3]))) {
        resultat_.ligneNonReconnue = true;
        resultat_.numeroLigneRefusee = numero_;
        return false;
    }
    qint64 montants[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        if (v[7 + k].isEmpty())
            continue;
        if (!centimesDuChamp(v[7 + k], marques_, decodeur_, montants[k])) {
            resultat_.montantRefuse = true;
            resultat_.numeroLigneRefusee = numero_;
            return false;
        }
        if (k < 2 && (montants[k] > kPlafondImport || montants[k] < -kPlafondImport)) {
            resultat_.montantHorsLimite = true;
            resultat_.numeroLigneRefusee = numero_;
            return false;
        }
    }

    TableOperations &table = table_;
    const qsizetype i = table.ajoute();
    if (v[0].size() == 1 && (v[0][0] == ' ' || v[0][0] == 'x' || v[0][0] == 'X'))
        table.setMarque(i, v[0][0] == ' ' ? u" " : v[0][0] == 'x' ? u"x" : u"X");
    else if (!v[0].isEmpty())
        table.setTexte(i, Col::ColPointage, NettoieTexte(decodeur_.texte(v[0])));
    // Fields of plain digits: the last two digits of the day and month and
    // the last four of the year, as the date text zero-filled would read.
    const qint32 cle = jour >= 0 && mois >= 0 && annee >= 0
                           ? annee % 10000 * 10000 + mois % 100 * 100 + jour % 100
                           : 0;
    if (cle > 0) {
        table.setCleDate(i, cle);
    } else {
        char16_t *d = reinterpret_cast<char16_t *>(date_.data());
        ajouteZeros(d, v[1], 2);
        *d++ = u'/';
        ajouteZeros(d, v[2], 2);
        *d++ = u'/';
        ajouteZeros(d, v[3], 4);
        table.setDateCorrecte(i, date_);
    }
    const char *debutStable = octetsStables.data();
    const char *finStable = debutStable + octetsStables.size();
    for (int col = Col::ColNature; col <= Col::ColCategorie; ++col) {
        const QByteArrayView o = v[col + 2];
        // A field undone from doubled quotes, or read from a block that
        // will be replaced, is kept by copy.
        const bool copie = o.data() < debutStable || o.data() >= finStable;
        textes_.pose(i, col, o, copie);
    }
    for (int k = 0; k < 3; ++k) {
        const qint64 c = montants[k];
        if (c > -kMontantExact && c < kMontantExact)
            table.setMontant(i, Col::ColDebit + k, c);
        else
            table.setTexte(i, Col::ColDebit + k, FormatMontantCentimesAvec(c, marques_.decimale, marques_.groupe));
    }
    return true;
}

ResultatImport Lecteur::termine(Compte &compte)
{
    ResultatImport resultat = resultat_;
    ModeleOperations &liste = compte.ListOperation;
    const int avant = liste.nbLignes();
    resultat.lignesAjoutees = int(table_.taille());
    if (table_.taille() == 0)
        return resultat;

    // The list keeps counting as sorted by date only while the new rows
    // follow its order; otherwise the next entry sorts it before inserting.
    if (compte.TriListOperation == 1 || compte.TriListOperation == -1) {
        const int sens = compte.TriListOperation;
        qint32 precedente = avant > 0 ? liste.cleDate(avant - 1) : 0;
        bool enOrdre = true;
        for (qsizetype i = 0; i < table_.taille() && enOrdre; ++i) {
            const qint32 cle = table_.at(i).cle;
            if (i > 0 || avant > 0)
                enOrdre = sens == 1 ? cle >= precedente : cle <= precedente;
            precedente = cle;
        }
        if (!enOrdre)
            compte.TriListOperation = 0;
    }
    // Rows appended at the end keep no other column's order either.
    if (compte.TriListOperation != 1 && compte.TriListOperation != -1)
        liste.setColonneTriee(-1);
    liste.ajouteTable(std::move(table_));
    return resultat;
}

// Lines ends in the bytes: a bound on the number of lines.
qsizetype finsDeLigne(QByteArrayView o)
{
    // Eight bytes at a time: a byte equal to LF or CR is a zero byte of the
    // word xor its value, marked by a one in that byte; the marks add up in
    // the bytes of a word for up to 255 words, then are summed.
    constexpr quint64 k7F = 0x7F7F7F7F7F7F7F7Full;
    const auto marques = [](quint64 v) { return (~(((v & k7F) + k7F) | v | k7F)) >> 7; };
    const char *p = o.data();
    const qsizetype n = o.size();
    qsizetype total = 0, i = 0;
    while (i + 8 <= n) {
        quint64 somme = 0;
        for (int k = 0; k < 255 && i + 8 <= n; ++k, i += 8) {
            quint64 v;
            std::memcpy(&v, p + i, 8);
            somme += marques(v ^ 0x0A0A0A0A0A0A0A0Aull) + marques(v ^ 0x0D0D0D0D0D0D0D0Dull);
        }
        // A byte is LF or CR, not both: each byte of `somme` is at most 255.
        // Summed by pairs into 16-bit lanes, then the four lanes.
        const quint64 paires = (somme & 0x00FF00FF00FF00FFull) + ((somme >> 8) & 0x00FF00FF00FF00FFull);
        total += qsizetype((paires * 0x0001000100010001ull) >> 48);
    }
    for (; i < n; ++i)
        total += (p[i] == '\n') | (p[i] == '\r');
    return total;
}

ResultatImport importe(Compte &compte, QByteArrayView octets, Sorte sorte)
{
    bool utf8 = false;
    if (octets.startsWith("\xEF\xBB\xBF")) {
        octets = octets.sliced(3);
        utf8 = true;
    } else {
        bool indecis = false; // a CR at the very end is a lone one
        Encodage e;
        if (!lignesMac(octets, indecis) && !indecis)
            e.lis(octets);
        utf8 = e.utf8();
    }
    Lecteur lecteur(sorte, utf8, finsDeLigne(octets) + 1);
    lecteur.lignes(octets, true);
    return lecteur.termine(compte);
}

// A regular file read block by block, so that its bytes are never held
// whole: a first pass tells its encoding and counts its line ends, a second
// one gives its lines to the reader. Nothing is read past the largest
// exchange file; false when the file could not be read (or was too large).
bool importeEnBlocs(Compte &compte, QFile &f, Sorte sorte, ResultatImport &resultat)
{
    constexpr qsizetype kBlocLecture = qsizetype(1) << 20;
    QByteArray tampon(kBlocLecture, Qt::Uninitialized);
    bool bom = false, mac = false, crEnFin = false;
    Encodage encodage;
    qsizetype fins = 0;
    qint64 total = 0;
    for (;;) {
        qint64 n = f.read(tampon.data(), kBlocLecture);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (total == 0) {
            bom = QByteArrayView(tampon.constData(), n).startsWith("\xEF\xBB\xBF");
            mac = lignesMac(QByteArrayView(tampon.constData(), n), crEnFin);
        } else if (crEnFin) {
            // The first line end was a CR at the very end of the first block.
            mac = tampon[0] != '\n';
            crEnFin = false;
        }
        if (n == kBlocLecture) {
            // A character cut by the block's end is read with the next block.
            qsizetype j = n - 1;
            while (j > n - 4 && (uchar(tampon[j]) & 0xC0) == 0x80)
                --j;
            const uchar tete = uchar(tampon[j]);
            const qsizetype longueur = tete >= 0xF0 ? 4 : tete >= 0xE0 ? 3 : tete >= 0xC0 ? 2 : 1;
            if (n - j < longueur && n - j < 4) {
                n = j;
                if (!f.seek(f.pos() - (kBlocLecture - j)))
                    return false;
            }
        }
        total += n;
        if (total > kTailleMaxImport)
            return false;
        const QByteArrayView v(tampon.constData(), n);
        fins += finsDeLigne(v);
        if (!bom && !mac)
            encodage.lis(v);
    }
    if (!f.seek(bom ? 3 : 0))
        return false;
    qint64 aLire = total - (bom ? 3 : 0);
    if (crEnFin)
        mac = true; // the file's last byte: a lone CR
    Lecteur lecteur(sorte, bom || (!mac && encodage.utf8()), fins + 1);
    qsizetype garde = 0; // the start of a line, carried over from the block before
    for (;;) {
        if (tampon.size() < garde + kBlocLecture)
            tampon.resize(std::max(2 * tampon.size(), garde + kBlocLecture));
        const qint64 n = aLire > 0 ? f.read(tampon.data() + garde, std::min<qint64>(kBlocLecture, aLire)) : 0;
        if (n < 0)
            return false;
        aLire -= n;
        if (n == 0) {
            // The end: what is left is the last line.
            lecteur.lignes(QByteArrayView(tampon.constData(), garde), false);
            break;
        }
        const qsizetype fin = garde + qsizetype(n);
        // The lines up to the last line end known whole: a CR at the very
        // end may still have its LF in the next block. What was carried over
        // holds no other line end, so only the new bytes are looked at.
        qsizetype m = 0;
        if (tampon[fin - 1] == '\n') {
            m = fin;
        } else {
            for (qsizetype k = fin - 2; k >= std::max<qsizetype>(garde - 1, 0); --k) {
                if (tampon[k] == '\n' || tampon[k] == '\r') {
                    m = k + 1;
                    break;
                }
            }
        }
        if (!lecteur.lignes(QByteArrayView(tampon.constData(), m), false))
            break;
        garde = fin - m;
        if (m > 0)
            std::memmove(tampon.data(), tampon.constData() + m, size_t(garde));
    }
    resultat = lecteur.termine(compte);
    return true;
}

// Reads t whole, or nothing (false) when it holds more than the largest
// exchange file: the bytes past that are never asked for.
bool litBorne(QIODevice &t, QByteArray &octets)
{
    octets.clear();
    const qint64 annonce = t.isSequential() ? 0 : t.size() - t.pos();
    if (annonce > kTailleMaxImport)
        return false;
    qint64 lus = 0;
    if (annonce > 0) {
        octets.resize(annonce);
        while (lus < annonce) {
            const qint64 n = t.read(octets.data() + lus, annonce - lus);
            if (n <= 0)
                break;
            lus += n;
        }
        octets.resize(lus);
    }
    // Whatever the device holds beyond what it announced (a file that grew,
    // a stream), up to the limit.
    char tampon[65536];
    for (;;) {
        const qint64 n = t.read(tampon, sizeof tampon);
        if (n <= 0)
            break;
        if (octets.size() + n > kTailleMaxImport) {
            octets = QByteArray();
            return false;
        }
        octets.append(tampon, n);
    }
    return true;
}

// --- Writing ------------------------------------------------------------------------

constexpr char kPaires[] = "0001020304050607080910111213141516171819"
                           "2021222324252627282930313233343536373839"
                           "4041424344454647484950515253545556575859"
                           "6061626364656667686970717273747576777879"
                           "8081828384858687888990919293949596979899";

// The list rows an export writes: those of a list, or the span [debut, fin)
// of consecutive rows, which needs no list made first.
struct Rangs {
    const QList<int> *liste = nullptr;
    int debut = 0;
    int fin = 0;

    template <typename F>
    bool tous(F f) const
    {
        if (liste) {
            for (int r : *liste)
                if (!f(r))
                    return false;
            return true;
        }
        for (int r = debut; r < fin; ++r)
            if (!f(r))
                return false;
        return true;
    }
};

// The rows of a range as exchange lines, made from the table's numbers and
// references: each distinct text of the table is encoded (and quoted, for
// CSV) the first time a row needs it, amounts go from cents to the
// exchange form directly.
class Ecrivain {
public:
    Ecrivain(const ModeleOperations &liste, Sorte sorte)
        : liste_(liste), table_(liste.table()), csv_(sorte == Sorte::CSV),
          encodeur_(kEncodage, QStringConverter::Flag::Stateless)
    {
        const Marques &m = table_.marques();
        decimale_ = m.decimale;
        groupe_ = m.groupe;
        marqueDecimale_ = encode(QString(decimale_));
        textes_.assign(table_.textes().size(), Texte{0, kPasFait});
        octetsTextes_.reserve(4096);
    }

    // The lines of the rows, into `sortie`; with a device, handed to it in
    // blocks of about kBloc bytes on the way (false when it refuses one).
    // Each distinct text is encoded once, before the first line: the line
    // end depends on every text written.
    bool ecris(const Rangs &rangs, QByteArray &sortie, QIODevice *t)
    {
        if (!t)
            return ecris(rangs, sortie, Sortie());
        return ecris(rangs, sortie, [t](QByteArrayView o) { return ecrit(*t, o); });
    }

    // The same to a function given each block (false when it refuses one).
    using Sortie = std::function<bool(QByteArrayView)>;
    bool ecris(const Rangs &rangs, QByteArray &sortie, const Sortie &t)
    {
        qsizetype total = 0;
        rangs.tous([&](int r) {
            total += prepare(r);
            return true;
        });
        fin_ = encodage_.utf8() ? '\r' : '\n';
        sortie_ = &sortie;
        appareil_ = t ? &t : nullptr;
        pos_ = 0;
        sortie.resize(t ? std::min(total, kBloc) : total);
        if (!rangs.tous([this](int r) { return ligne(r); }))
            return false;
        if (t) {
            const bool ok = t(QByteArrayView(sortie.constData(), pos_));
            sortie.resize(0);
            return ok;
        }
        sortie.resize(pos_);
        return true;
    }

    static bool ecrit(QIODevice &t, QByteArrayView octets)
    {
        qint64 fait = 0;
        while (fait < octets.size()) {
            const qint64 n = t.write(octets.data() + fait, octets.size() - fait);
            if (n <= 0)
                return false;
            fait += n;
        }
        return true;
    }

private:
    static constexpr quint32 kPasFait = 0xFFFFFFFFu;
    struct Texte {
        quint32 debut;
        quint32 taille;
    };

    // Everything of a line but its texts: the tick mark, the date, a cheque
    // number and three amounts of up to twenty digits, quoted and separated.
    qsizetype fixe() const { return 128 + 3 * marqueDecimale_.size(); }

    // A row whose every cell the fast writer reads from the table's numbers
    // and references; the others go through their texts.
    bool simple(const Ligne &l) const
    {
        const auto exact = [](qint64 c) { return c > -kMontantExact && c < kMontantExact; };
        return (l.cote & 0xFF) == 0 && l.cle > 0 && l.cle / 10000 <= 9999 && exact(l.debit) && exact(l.credit)
               && exact(l.solde);
    }

    // Encodes the row's texts not met yet; the most bytes its line takes.
    qsizetype prepare(int r)
    {
        const Ligne &l = table_.at(liste_.indexTable(r));
        if (!simple(l)) {
            ligneLente(r, lente_);
            return lente_.size();
        }
        qsizetype n = fixe();
        if (!TableOperations::estNombre(l.nature))
            n += texteDeRef(l.nature).size();
        return n + texteDeRef(l.libelle).size() + texteDeRef(l.categorie).size();
    }

    // Room for n more bytes at pos_; a full block goes to the device first.
    bool place(qsizetype n)
    {
        QByteArray &s = *sortie_;
        if (pos_ + n <= s.size())
            return true;
        if (appareil_) {
            if (!(*appareil_)(QByteArrayView(s.constData(), pos_)))
                return false;
            pos_ = 0;
            if (n > s.size())
                s.resize(std::max(n, kBloc));
            return true;
        }
        s.resize(std::max(2 * s.size(), pos_ + n));
        return true;
    }

    QByteArray encode(QStringView s)
    {
        QByteArray o;
        if (!encodeur_.isValid()) {
            o = s.toLatin1();
        } else if (!s.isEmpty() && s.back().isHighSurrogate()) {
            // A lone half of a pair at the end is written as the character
            // that follows it in the line would have it: one substitute.
            o = encodeur_.encode(s.toString() + QLatin1Char('\t'));
            o.chop(1);
        } else {
            o = encodeur_.encode(s);
        }
        encodage_.lis(o);
        return o;
    }

    // The field's bytes, quoted for CSV.
    void champ(QByteArray &s, QByteArrayView o)
    {
        if (!csv_) {
            s.append(o);
            s.append('\t');
            return;
        }
        s.append('"');
        for (char c : o) {
            s.append(c);
            if (c == '"')
                s.append('"');
        }
        s.append("\",", 2);
    }

    QByteArrayView texteDeRef(quint32 ref)
    {
        Texte &x = textes_[ref];
        if (x.taille == kPasFait) {
            const QByteArray o = encode(table_.textes()[ref]);
            x.debut = quint32(octetsTextes_.size());
            if (csv_) {
                octetsTextes_.append('"');
                for (char c : o) {
                    octetsTextes_.append(c);
                    if (c == '"')
                        octetsTextes_.append('"');
                }
                octetsTextes_.append('"');
            } else {
                octetsTextes_.append(o);
            }
            x.taille = quint32(octetsTextes_.size()) - x.debut;
        }
        return QByteArrayView(octetsTextes_.constData() + x.debut, x.taille);
    }

    // Unquoted bytes as one field.
    char *court(char *q, const char *o, qsizetype n) const
    {
        if (csv_)
            *q++ = '"';
        std::memcpy(q, o, size_t(n));
        q += n;
        if (csv_)
            *q++ = '"';
        *q++ = csv_ ? ',' : '\t';
        return q;
    }

    // A field whose bytes are ready (quoted already for CSV).
    char *pret(char *q, QByteArrayView o) const
    {
        std::memcpy(q, o.data(), size_t(o.size()));
        q += o.size();
        *q++ = csv_ ? ',' : '\t';
        return q;
    }

    // "-####0.00" with the locale's decimal mark.
    char *montant(char *q, qint64 c) const
    {
        const quint64 a = c < 0 ? quint64(0) - quint64(c) : quint64(c);
        if (csv_)
            *q++ = '"';
        if (c < 0)
            *q++ = '-';
        q = std::to_chars(q, q + 20, a / 100).ptr;
        std::memcpy(q, marqueDecimale_.constData(), size_t(marqueDecimale_.size()));
        q += marqueDecimale_.size();
        std::memcpy(q, kPaires + 2 * (a % 100), 2);
        q += 2;
        if (csv_)
            *q++ = '"';
        *q++ = csv_ ? ',' : '\t';
        return q;
    }

    bool ligne(int r)
    {
        const Ligne &l = table_.at(liste_.indexTable(r));
        if (!simple(l)) {
            ligneLente(r, lente_);
            if (!place(lente_.size()))
                return false;
            std::memcpy(sortie_->data() + pos_, lente_.constData(), size_t(lente_.size()));
            pos_ += lente_.size();
            return true;
        }
        const bool cheque = TableOperations::estNombre(l.nature);
        const QByteArrayView nature = cheque ? QByteArrayView() : texteDeRef(l.nature);
        const QByteArrayView libelle = texteDeRef(l.libelle), categorie = texteDeRef(l.categorie);
        if (!place(fixe() + nature.size() + libelle.size() + categorie.size()))
            return false;
        char *q = sortie_->data() + pos_;

        // "x" goes out as "X" (ticked earlier).
        static const char marques[4] = {0, ' ', 'X', 'X'};
        q = court(q, marques + (l.marque & 3), l.marque == 0 ? 0 : 1);

        const int annee = l.cle / 10000;
        char j[8];
        std::memcpy(j, kPaires + 2 * (l.cle % 100), 2);
        std::memcpy(j + 2, kPaires + 2 * (l.cle / 100 % 100), 2);
        std::memcpy(j + 4, kPaires + 2 * (annee / 100), 2);
        std::memcpy(j + 6, kPaires + 2 * (annee % 100), 2);
        q = court(q, j, 2);
        q = court(q, j + 2, 2);
        q = court(q, j + 4, 4);

        if (cheque) {
            // A cheque number: its digits, leading zeros kept.
            const int chiffres = int((l.nature >> 24) & 0xF);
            char t[16];
            quint32 v = l.nature & 0xFFFFFF;
            for (int k = chiffres - 1; k >= 0; --k) {
                t[k] = char('0' + v % 10);
                v /= 10;
            }
            q = court(q, t, chiffres);
        } else {
            q = pret(q, nature);
        }
        q = pret(q, libelle);
        q = pret(q, categorie);
        q = montant(q, l.debit);
        q = montant(q, l.credit);
        q = montant(q, l.solde);
        *q++ = fin_;
        pos_ = q - sortie_->constData();
        return true;
    }

    // A row with texts kept aside, a date outside the usual years or an
    // amount too long for the cents' exact form: each cell as its text reads.
    void ligneLente(int r, QByteArray &s)
    {
        s.resize(0);
        const int ti = liste_.indexTable(r);
        const Ligne &l = table_.at(ti);
        const auto aCote = [&](int col) { return bool(l.cote & (1u << col)); };

        if (!aCote(Col::ColPointage)) {
            static const char marques[4][2] = {"", " ", "X", "X"};
            champ(s, QByteArrayView(marques[l.marque & 3], l.marque == 0 ? 0 : 1));
        } else {
            const QString &m = table_.aCote(ti, Col::ColPointage);
            champ(s, encode(m.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0 ? QStringLiteral("X") : m));
        }

        if (!aCote(Col::ColDate) && l.cle > 0 && l.cle / 10000 <= 9999) {
            const QByteArray j = QByteArray::number(l.cle).rightJustified(8, '0');
            champ(s, QByteArrayView(j).sliced(6, 2));
            champ(s, QByteArrayView(j).sliced(4, 2));
            champ(s, QByteArrayView(j).sliced(0, 4));
        } else {
            const QString d = table_.texte(ti, Col::ColDate);
            champ(s, encode(QStringView(d).left(2)));
            champ(s, encode(QStringView(d).mid(3, 2)));
            champ(s, encode(QStringView(d).right(4)));
        }

        for (int col = Col::ColNature; col <= Col::ColCategorie; ++col) {
            if (aCote(col)) {
                champ(s, encode(table_.aCote(ti, col)));
            } else if (col == Col::ColNature && TableOperations::estNombre(l.nature)) {
                const QByteArray t = QByteArray::number(l.nature & 0xFFFFFF);
                champ(s, t.rightJustified(int((l.nature >> 24) & 0xF), '0'));
            } else {
                s.append(texteDeRef(table_.refDe(ti, col)));
                s.append(csv_ ? ',' : '\t');
            }
        }

        const qint64 valeurs[3] = {l.debit, l.credit, l.solde};
        for (int k = 0; k < 3; ++k) {
            const int col = Col::ColDebit + k;
            qint64 c = valeurs[k];
            // The amount as the cell's text reads under the locale's marks.
            if (aCote(col) || c <= -kMontantExact || c >= kMontantExact)
                c = CDblMontantCentimesAvec(table_.texte(ti, col), decimale_, groupe_);
            char m[48];
            s.append(m, montant(m, c) - m);
        }
        s.append(fin_);
    }

    const ModeleOperations &liste_;
    const TableOperations &table_;
    bool csv_;
    QStringEncoder encodeur_;
    QChar decimale_;
    QString groupe_;
    QByteArray marqueDecimale_;
    std::vector<Texte> textes_;
    QByteArray octetsTextes_;
    Encodage encodage_;
    char fin_ = '\n';
    QByteArray lente_;
    QByteArray *sortie_ = nullptr;
    const Sortie *appareil_ = nullptr;
    qsizetype pos_ = 0;
};

QByteArray lignes(const ModeleOperations &liste, const QList<int> &rangs, Sorte sorte)
{
    QByteArray s;
    Ecrivain(liste, sorte).ecris(Rangs{&rangs}, s, nullptr);
    return s;
}

bool exporte(QIODevice &t, ModeleOperations &liste, const Rangs &rangs, Sorte sorte)
{
    QByteArray bloc;
    return Ecrivain(liste, sorte).ecris(rangs, bloc, &t);
}

// Every byte to the file descriptor (a write cut by a signal goes on).
bool ecritFd(int fd, QByteArrayView o)
{
    const char *p = o.data();
    qsizetype reste = o.size();
    while (reste > 0) {
        const ssize_t n = ::write(fd, p, size_t(reste));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        reste -= n;
    }
    return true;
}

void rendMemoire()
{
#ifdef __GLIBC__
    // The file's bytes and the reading's buffers are given back to the
    // system: what stays is what the account needs.
    malloc_trim(0);
#endif
}

} // namespace

Format FormatDuNom(const QString &nomFichier)
{
    const QString fin = nomFichier.right(4);
    if (fin.compare(QLatin1String(".txt"), Qt::CaseInsensitive) == 0)
        return Format::TXT;
    if (fin.compare(QLatin1String(".csv"), Qt::CaseInsensitive) == 0)
        return Format::CSV;
    if (fin.compare(QLatin1String(".tra"), Qt::CaseInsensitive) == 0)
        return Format::Compte;
    return Format::Inconnu;
}

QList<int> LignesDePlage(const ModeleOperations &liste, qint32 premiere, qint32 derniere)
{
    QList<int> rangs;
    const int n = liste.nbLignes();
    const qint64 debut = std::max<qint64>(premiere, 1);
    if (derniere >= 1) {
        const qint64 fin = std::min<qint64>(derniere, n);
        rangs.reserve(std::max<qint64>(0, fin - debut + 1));
        for (qint64 r = debut; r <= fin; ++r)
            rangs.append(int(r - 1));
        return rangs;
    }
    qint64 voulues = -qint64(derniere);
    for (qint64 r = debut; r <= n && voulues > 0; ++r) {
        if (liste.estSelectionnee(int(r - 1))) {
            rangs.append(int(r - 1));
            --voulues;
        }
    }
    return rangs;
}

PlageLignes PlageDesCommandes(const ModeleOperations &liste)
{
    if (liste.nbSelectionnees() >= 2)
        return {qint32(liste.indexSelectionne() + 1), -qint32(liste.nbSelectionnees())};
    return {1, qint32(liste.nbLignes())};
}

QByteArray LignesTXT(const ModeleOperations &liste, const QList<int> &rangs)
{
    return lignes(liste, rangs, Sorte::TXT);
}

QByteArray LignesCSV(const ModeleOperations &liste, const QList<int> &rangs)
{
    return lignes(liste, rangs, Sorte::CSV);
}

void MarqueExportees(ModeleOperations &liste, const QList<int> &rangs)
{
    liste.marqueExportees(rangs);
}

bool ExporterTXT(QIODevice &t, ModeleOperations &liste, qint32 premiere, qint32 derniere)
{
    const QList<int> rangs = LignesDePlage(liste, premiere, derniere);
    if (!exporte(t, liste, Rangs{&rangs}, Sorte::TXT))
        return false;
    MarqueExportees(liste, rangs);
    return true;
}

bool ExporterCSV(QIODevice &t, ModeleOperations &liste, qint32 premiere, qint32 derniere)
{
    const QList<int> rangs = LignesDePlage(liste, premiere, derniere);
    if (!exporte(t, liste, Rangs{&rangs}, Sorte::CSV))
        return false;
    MarqueExportees(liste, rangs);
    return true;
}

ResultatImport ImporterTXT(Compte &compte, const QByteArray &octets)
{
    return importe(compte, octets, Sorte::TXT);
}

ResultatImport ImporterCSV(Compte &compte, const QByteArray &octets)
{
    return importe(compte, octets, Sorte::CSV);
}

ResultatImport ImporterTXT(QIODevice &t, Compte &compte)
{
    QByteArray octets;
    return litBorne(t, octets) ? ImporterTXT(compte, octets) : ResultatImport();
}

ResultatImport ImporterCSV(QIODevice &t, Compte &compte)
{
    QByteArray octets;
    return litBorne(t, octets) ? ImporterCSV(compte, octets) : ResultatImport();
}

QString ExtraireChamp(QStringView ligne, qint32 &position)
{
    const qsizetype n = ligne.size();
    if (position < 1)
        position = 1;
    if (position > n)
        return QString();
    const auto *p = reinterpret_cast<const char16_t *>(ligne.utf16());
    const Champ c = champCsv(p, n, qsizetype(position) - 1);
    position = qint32(std::min<qsizetype>(c.suivant, n + 1) + 1);
    if (!c.guillemetDouble)
        return ligne.sliced(c.debut, c.fin - c.debut).toString();
    QString champ;
    sansGuillemetsDoubles(p + c.debut, p + c.fin, champ);
    return champ;
}

ResultatFichier ImporteFichier(Compte &compte, const QString &chemin)
{
    ResultatFichier r;
    const Format format = FormatDuNom(chemin);
    QFile f;
    // Only a regular file is opened, without waiting on it (a FIFO would
    // never end), and read only up to the size of the largest exchange file.
    if (!Disque::ouvreEnLecture(f, chemin, nullptr) || f.size() > kTailleMaxImport) {
        r.erreur = Erreur::Lecture;
        return r;
    }
    if (format == Format::TXT || format == Format::CSV) {
        if (!importeEnBlocs(compte, f, format == Format::TXT ? Sorte::TXT : Sorte::CSV, r.import)) {
            r.erreur = Erreur::Lecture;
            return r;
        }
        f.close();
        rendMemoire();
    } else {
        r.erreur = Erreur::FormatInconnu;
    }
    if (r.import.montantRefuse)
        r.erreur = Erreur::MontantRefuse;
    else if (r.import.montantHorsLimite)
        r.erreur = Erreur::MontantHorsLimite;
    else if (r.import.ligneNonReconnue)
        r.erreur = Erreur::LigneNonReconnue;
    compte.bmodif = true;
    return r;
}

ResultatFichier ExporteFichier(ModeleOperations &liste, const QString &chemin, qint32 premiere,
                               qint32 derniere)
{
    ResultatFichier r;
    const Format format = FormatDuNom(chemin);
    if (format != Format::TXT && format != Format::CSV) {
        r.erreur = Erreur::FormatInconnu;
        return r;
    }
    // A span of rows is written without a list of its rows.
    QList<int> selection;
    Rangs rangs;
    if (derniere >= 1) {
        rangs.debut = std::clamp(premiere, 1, liste.nbLignes() + 1) - 1;
        rangs.fin = std::max(rangs.debut, std::min(derniere, liste.nbLignes()));
    } else {
        selection = LignesDePlage(liste, premiere, derniere);
        rangs.liste = &selection;
    }
    // Written in blocks to a new copy beside the old file, which it replaces
    // only once every byte is on the disk; a copy left by an export cut short
    // is the program's own and goes at the next.
    Disque::Remplacement remplacement;
    bool ecrit = Disque::prepare(chemin, remplacement, nullptr);
    if (ecrit) {
        // Straight to the file, block by block.
        const int fd = remplacement.fd;
        QByteArray bloc;
        ecrit = Ecrivain(liste, format == Format::TXT ? Sorte::TXT : Sorte::CSV)
                    .ecris(rangs, bloc, [fd](QByteArrayView o) { return ecritFd(fd, o); });
        ecrit = ecrit && Disque::termine(remplacement, QByteArray(), nullptr);
    }
    if (!ecrit) {
        r.erreur = Erreur::Ecriture;
        return r;
    }
    if (rangs.liste)
        MarqueExportees(liste, selection);
    else
        liste.marqueExportees(rangs.debut, rangs.fin);
    return r;
}

} // namespace Echange

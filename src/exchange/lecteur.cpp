// The reader of exchange files: lines in, rows of a table out, then the
// table appended to the account.
#include <QBuffer>
#include <QIODevice>
#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "champscsv.h"
#include "compte.h"
#include "echangeinterne.h"
#include "encodages.h"
#include "lignes.h"
#include "modeles.h"
#include "montant.h"
#include "routines.h"
#include "saisie.h"

namespace Echange::Interne {

namespace {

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

// The number a date field holds (`chiffres` when it is plain digits):
// digits with blanks around them at most, else -1.
qint32 nombreDate(QByteArrayView o, qint32 chiffres)
{
    if (chiffres >= 0)
        return chiffres;
    qsizetype d = 0, f = o.size();
    while (d < f && blanc(o[d]))
        ++d;
    while (f > d && blanc(o[f - 1]))
        --f;
    while (f - d > 1 && o[d] == '0')
        ++d;
    return valeurChiffres(o.sliced(d, f - d));
}

// The texts of the file each read once: the bytes of a field give the
// reference they had the first time (open addressing, keyed by the bytes).
// The bytes of each text met are kept here: the block they came from is
// replaced by the next.
class Textes {
public:
    Textes(TableOperations &t, const Decodeur &d) : table_(t), decodeur_(d) {}

    void pose(qsizetype i, int col, QByteArrayView o)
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
        if (v >= TableOperations::kNombreMax)
            return false;
        table_.setRef(i, Col::ColNature, TableOperations::refNombre(v, int(o.size())));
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
// read it; false when the check refuses it. The usual forms ("-1234,56" or
// "-1234.56", whatever the locale, as exports write them) are read straight
// from their bytes.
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
        if (usuel && i < n && (o[i] == '.' || o[i] == ',')) {
            // The locale's mark may end the amount; the other one is the
            // decimal mark before the last one or two digits only, as
            // VerifieMontant takes it.
            const bool duLieu = o[i] == d;
            ++i;
            while (i < n && o[i] >= '0' && o[i] <= '9' && decimales < 2) {
                v = v * 10 + (o[i++] - '0');
                ++decimales;
            }
            usuel = duLieu || decimales > 0;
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
    // false once the reading stopped at a refused line.
    bool lignes(QByteArrayView octets)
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
            if (!this->ligne(ligne))
                return false;
        }
        return true;
    }

    ResultatImport termine(Compte &compte);

private:
    bool ligne(QByteArrayView ligne);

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

bool Lecteur::ligne(QByteArrayView ligne)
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
    // A line with no date at all (empty or blank day, month and year) is
    // named as such: "//" would name a date the file never gave.
    if (std::all_of(v + 1, v + 4, [](QByteArrayView o) { return std::all_of(o.begin(), o.end(), blanc); })) {
        resultat_.dateAbsente = true;
        resultat_.numeroLigneRefusee = numero_;
        return false;
    }
    // A date that is no day of the calendar (31/02, 00/00/0000, a year
    // of two digits) would be kept as another one, or outside every period.
    if (!Saisie::estJourDuCalendrier(nombreDate(v[1], jour), nombreDate(v[2], mois), nombreDate(v[3], annee))) {
        resultat_.dateIncorrecte = true;
        resultat_.dateRefusee = QString::fromLatin1(v[1].trimmed()) + u'/' + QString::fromLatin1(v[2].trimmed())
                                + u'/' + QString::fromLatin1(v[3].trimmed());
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

    // The account keeps no longer text than its files read back whole.
    for (int col = Col::ColNature; col <= Col::ColCategorie; ++col) {
        const QByteArrayView o = v[col + 2];
        // A byte gives at most three bytes of UTF-8.
        if (o.size() * 3 > LecteurLignes::kOctetsMaxChamp
            && QStringView(decodeur_.texte(o)).toUtf8().size() > LecteurLignes::kOctetsMaxChamp) {
            resultat_.texteTropLong = true;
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
    for (int col = Col::ColNature; col <= Col::ColCategorie; ++col)
        textes_.pose(i, col, v[col + 2]);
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

    const int sensAvant = compte.TriListOperation == -1 ? -1 : 1;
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
    // The balance fields of the file are another account's figures: the
    // rows' balances and the bank's follow this account, as after any
    // change, once for all the rows.
    compte.soldesSurPlace(sensAvant);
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

// The last bytes of a file that tell where its text ends.
constexpr qsizetype kQueue = 4;

// Where the text of a file of `total` bytes, its lines from `debut` on, ends,
// given its last bytes: a DOS end-of-file mark (0x1A) alone on the file's
// last line (one line end after it aside) ends it there, as programs of that
// system left their files; read as a line, it would be refused as one that
// holds no date.
qint64 finDuTexte(QByteArrayView queue, qint64 total, qint64 debut)
{
    const auto finDeLigne = [](char c) { return c == '\n' || c == '\r'; };
    qsizetype n = queue.size();
    if (queue.endsWith("\r\n"))
        n -= 2;
    else if (n > 0 && finDeLigne(queue[n - 1]))
        n -= 1;
    const qsizetype k = n - 1;
    if (k < 0 || queue[k] != '\x1A')
        return total;
    const qint64 marque = total - queue.size() + k;
    if (marque > debut && (k == 0 || !finDeLigne(queue[k - 1])))
        return total;
    return std::max(marque, debut);
}

} // namespace

ResultatImport importe(Compte &compte, const QByteArray &octets, Sorte sorte)
{
    // Bytes in memory are read as a file is, block by block: one reading,
    // one rule for the encoding, wherever the bytes come from.
    QBuffer tampon;
    tampon.setData(octets);
    ResultatImport resultat;
    if (tampon.open(QIODevice::ReadOnly))
        importeEnBlocs(compte, tampon, sorte, resultat);
    return resultat;
}

// A file read block by block, so that its bytes are never held whole: a
// first pass tells its encoding and counts its line ends, a second one
// gives its lines to the reader. Nothing is read past the largest exchange
// file; false when the file could not be read (or was too large).
bool importeEnBlocs(Compte &compte, QIODevice &f, Sorte sorte, ResultatImport &resultat)
{
    // Blocks of 1 MiB; a smaller file in one block of its size.
    const qsizetype bloc = qsizetype(std::clamp<qint64>(f.size() + 1, 1, qint64(1) << 20));
    QByteArray tampon(bloc, Qt::Uninitialized);
    Encodage encodage;
    qsizetype fins = 0;
    qint64 total = 0;
    QByteArray queue; // the file's last bytes
    for (;;) {
        const qint64 n = f.read(tampon.data(), bloc);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        total += n;
        if (total > kTailleMaxImport)
            return false;
        const QByteArrayView v(tampon.constData(), n);
        fins += finsDeLigne(v);
        encodage.lis(v);
        queue.append(v.last(std::min<qsizetype>(n, kQueue)));
        queue = queue.right(kQueue);
    }
    const bool utf8 = encodage.utf8();
    const qint64 debut = encodage.debutDesLignes();
    if (!f.seek(debut))
        return false;
    qint64 aLire = finDuTexte(queue, total, debut) - debut;
    Lecteur lecteur(sorte, utf8, fins + 1);
    qsizetype garde = 0; // the start of a line, carried over from the block before
    for (;;) {
        if (tampon.size() < garde + bloc)
            tampon.resize(std::max(2 * tampon.size(), garde + bloc));
        const qint64 n = aLire > 0 ? f.read(tampon.data() + garde, std::min<qint64>(bloc, aLire)) : 0;
        if (n < 0)
            return false;
        aLire -= n;
        if (n == 0) {
            // The end: what is left is the last line.
            lecteur.lignes(QByteArrayView(tampon.constData(), garde));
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
        if (!lecteur.lignes(QByteArrayView(tampon.constData(), m)))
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

void rendMemoire()
{
#ifdef __GLIBC__
    // The file's bytes and the reading's buffers are given back to the
    // system: what stays is what the account needs.
    malloc_trim(0);
#endif
}

} // namespace Echange::Interne

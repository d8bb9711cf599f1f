/*
 * Builds the UTF-8 text of operation rows, one line per row with TAB-separated cells, without
 * making a QString per cell. The constructor encodes every text of the table once into a single
 * byte array, and checks whether the number marks are short enough to copy as fixed blocks. ecris
 * writes rows in the model's order, reserving an upper bound of each row's size, and cellule fills
 * each cell from the row's stored values. Amounts, dates, cheque numbers and whole numbers are
 * written digit by digit from lookup tables. Several writes copy a few bytes more than they keep,
 * relying on the room reserved past the row's end.
 */
#include "lignesutf8.h"

#include <algorithm>
#include <cstring>

namespace {

using Ligne = TableOperations::Ligne;

// A row's cells other than its texts never take more than this (amounts
// under the longest marks written through their text included).
constexpr qsizetype kBorneLigne = 2048;

// Two ASCII digits for each number from 00 to 99, so kPaires + 2 * v gives v's two digits.
constexpr char kPaires[] = "0001020304050607080910111213141516171819"
                           "2021222324252627282930313233343536373839"
                           "4041424344454647484950515253545556575859"
                           "6061626364656667686970717273747576777879"
                           "8081828384858687888990919293949596979899";

// 000 to 999, four bytes each.
struct TroisChiffres {
    // The fourth byte of each entry stays zero, so a number can be copied with one four-byte
    // memcpy; whatever follows overwrites the spare byte.
    char chiffres[4000] = {};
    constexpr TroisChiffres()
    {
        for (int i = 0; i < 1000; ++i) {
            chiffres[4 * i] = char('0' + i / 100);
            chiffres[4 * i + 1] = char('0' + i / 10 % 10);
            chiffres[4 * i + 2] = char('0' + i % 10);
        }
    }
};
constexpr TroisChiffres kTrois;

// v must be 0 to 99; it is not checked.
inline char *deuxChiffres(char *p, int v)
{
    std::memcpy(p, kPaires + 2 * v, 2);
    return p + 2;
}

char *entier(char *p, qint32 v)
{
    char tampon[16];
    int pos = 16;
    // Negated in unsigned arithmetic so the most negative qint32 also has a magnitude
    // (2147483648). For -305, the digits 5, 0, 3 are written backwards, then '-', and the four
    // bytes "-305" are copied out.
    quint32 a = v < 0 ? 0u - quint32(v) : quint32(v);
    do {
        tampon[--pos] = char('0' + a % 10);
        a /= 10;
    } while (a != 0);
    if (v < 0)
        tampon[--pos] = '-';
    std::memcpy(p, tampon + pos, size_t(16 - pos));
    return p + (16 - pos);
}

// True when no character of the text is a UTF-16 surrogate.
bool sansSubstitut(QStringView t)
{
    return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isSurrogate(); });
}

} // namespace

LignesUtf8::LignesUtf8(const ModeleOperations &modele)
    : modele_(modele), table_(modele.table())
{
    const TextesTable &textes = table_.textes();
    qsizetype total = 0;
    // The UTF-16 lengths are summed to reserve total + total / 4 + 16 bytes up front.
    for (size_t r = 0; r < textes.size(); ++r)
        total += textes.taille(r);
    octets_.reserve(total + total / 4 + 16);
    textes_.reserve(textes.size());
    for (size_t r = 0; r < textes.size(); ++r) {
        const qsizetype debut = octets_.size();
        // Each text becomes a start offset and a byte length into octets_, at the same index it
        // has in the table.
        octets_.append(textes.vue(r).toString().toUtf8());
        textes_.push_back({quint32(debut), quint32(octets_.size() - debut)});
    }
    // Room to copy a short text whole past its end (see texte()).
    octets_.append(kCopieCourte, '\0');

    // Amounts are written like Montant::affichage, the marks taken encoded.
    // Marks made of more than a few characters, or of halves of a pair,
    // are left to it.
    const Marques &m = table_.marques();
    const QByteArray d = QString(m.decimale).toUtf8();
    const QByteArray g = m.groupe.toUtf8();
    // The marks are copied as fixed blocks only if neither holds a surrogate, the group mark has
    // at most eight characters, and both encodings fit decimale_ and groupe_. Otherwise montant
    // goes through Montant::affichage.
    marquesSimples_ = !m.decimale.isSurrogate() && sansSubstitut(m.groupe) && m.groupe.size() <= 8
                      && d.size() <= qsizetype(sizeof decimale_) && g.size() <= qsizetype(sizeof groupe_);
    if (marquesSimples_) {
        tailleDecimale_ = int(d.size());
        std::memcpy(decimale_, d.constData(), size_t(d.size()));
        tailleGroupe_ = int(g.size());
        std::memcpy(groupe_, g.constData(), size_t(g.size()));
    }
}

char *LignesUtf8::copie(char *p, const QByteArray &octets)
{
    std::memcpy(p, octets.constData(), size_t(octets.size()));
    return p + octets.size();
}

char *LignesUtf8::montant(char *p, qint64 centimes) const
{
    // A zero amount gives an empty cell on both paths.
    if (centimes == 0)
        return p;
    if (!marquesSimples_)
        return copie(p, Montant::deCentimes(centimes).affichage(table_.marques()).toUtf8());
    // As the display form is made, by groups of three digits, written
    // forwards: a mark or a group is copied as a fixed block over the room
    // a row always has past its end, and the next bytes overwrite what
    // lies beyond it.
    quint64 a = centimes < 0 ? quint64(0) - quint64(centimes) : quint64(centimes);
    // For -123456789 centimes: cents 89, and 1234567 splits into groups 567 and 234 and a leading
    // 1. The result is "-1", group mark, "234", group mark, "567", decimal mark, "89".
    const int cents = int(a % 100);
    a /= 100;
    quint32 groupes[8];
    int n = 0;
    // Uses 64-bit division only while the value exceeds 32 bits. The largest magnitude, 2^63
    // centimes, has 17 digits of units, so at most five groups go into groupes.
    for (; a > 0xFFFFFFFFu; a /= 1000)
        groupes[n++] = quint32(a % 1000);
    quint32 v = quint32(a);
    for (; v >= 1000; v /= 1000)
        groupes[n++] = v % 1000;
    if (centimes < 0)
        *p++ = '-';
    // saut skips the leading group's zeros: v = 7 is copied from "007" at offset 2, and p advances
    // one byte.
    const int saut = v >= 100 ? 0 : v >= 10 ? 1 : 2;
    std::memcpy(p, kTrois.chiffres + 4 * v + saut, 4);
    p += 3 - saut;
    while (n > 0) {
        // The group mark is copied as a fixed block, but p advances only by its true size, so the
        // digits that follow overwrite the rest.
        if (tailleGroupe_ <= 8)
            std::memcpy(p, groupe_, 8);
        else
            std::memcpy(p, groupe_, sizeof groupe_);
        p += tailleGroupe_;
        std::memcpy(p, kTrois.chiffres + 4 * groupes[--n], 4);
        p += 3;
    }
    // The decimal mark array is copied whole and only its true size kept; the two cents digits
    // then overwrite the rest.
    std::memcpy(p, decimale_, sizeof decimale_);
    p += tailleDecimale_;
    std::memcpy(p, kPaires + 2 * cents, 2);
    return p + 2;
}

inline char *LignesUtf8::cellule(char *p, int t, const TableOperations::Ligne &l, int col) const
{
    switch (col) {
    case ModeleOperations::ColPointage: {
        // Marks 1, 2 and 3 give a space, 'x' and 'X'; 0 and any other value leave the cell empty.
        static constexpr char marques[4] = {0, ' ', 'x', 'X'};
        if (l.marque > 0 && l.marque < 4)
            *p++ = marques[l.marque];
        break;
    }
    case ModeleOperations::ColDate: {
        // cle holds the date as year * 10000 + month * 100 + day; 0 is an empty date.
        if (l.cle == 0)
            break;
        const int annee = l.cle / 10000;
        // Negative keys and years past 9999 use the table's own text for the cell, so the digit
        // form always takes exactly 10 bytes.
        if (l.cle < 0 || annee > 9999) {
            p = copie(p, table_.texte(t, col).toUtf8());
            break;
        }
        // Written day first, as dd/mm/yyyy; years under 1000 keep their leading zeros, since annee
        // / 100 is at most 99.
        p = deuxChiffres(p, l.cle % 100);
        *p++ = '/';
        p = deuxChiffres(p, l.cle / 100 % 100);
        *p++ = '/';
        p = deuxChiffres(p, annee / 100);
        p = deuxChiffres(p, annee % 100);
        break;
    }
    case ModeleOperations::ColNature:
        if (TableOperations::estNombre(l.nature)) {
            // A cheque number: its digits, leading zeros kept.
            const int chiffres = TableOperations::chiffresNombre(l.nature);
            quint32 v = TableOperations::valeurNombre(l.nature);
            for (int k = chiffres - 1; k >= 0; --k) {
                p[k] = char('0' + v % 10);
                v /= 10;
            }
            p += chiffres;
        } else {
            p = texte(p, octets_.constData(), textes_[l.nature]);
        }
        break;
    case ModeleOperations::ColDescription:
        p = texte(p, octets_.constData(), textes_[l.libelle]);
        break;
    case ModeleOperations::ColCategorie:
        p = texte(p, octets_.constData(), textes_[l.categorie]);
        break;
    case ModeleOperations::ColDebit:
        p = montant(p, l.debit);
        break;
    case ModeleOperations::ColCredit:
        p = montant(p, l.credit);
        break;
    case ModeleOperations::ColSolde:
        p = montant(p, l.solde);
        break;
    case ModeleOperations::ColNumOrdre:
        // A whole number as QString::number writes it, or a whole
        // amount; any other text was kept aside.
        switch (TableOperations::formeRang(l)) {
        // Affichage writes rang as a whole amount of rang * 100 centimes, so it shows the decimal
        // mark and two zeros; a rang of 0 gives an empty cell.
        case TableOperations::FormeRang::Entier:
            p = entier(p, l.rang);
            break;
        case TableOperations::FormeRang::Affichage:
            p = montant(p, qint64(l.rang) * 100);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return p;
}

void LignesUtf8::ecris(int debut, int fin, QByteArray &sortie) const
{
    // The range is clamped to the model's rows, and bytes are appended after whatever sortie
    // already holds.
    debut = std::max(debut, 0);
    fin = std::min(fin, modele_.nbLignes());
    qsizetype n = sortie.size();
    qint32 cleFaite = 0;
    char dateFaite[16];
    for (int row = debut; row < fin; ++row) {
        const int t = modele_.indexTable(row);
        const Ligne &l = table_.at(t);

        // The row's upper bound: kBorneLigne for the cells other than texts, plus each text's
        // encoded size.
        qsizetype borne = kBorneLigne + textes_[l.libelle].taille + textes_[l.categorie].taille;
        if (!TableOperations::estNombre(l.nature))
            borne += textes_[l.nature].taille;
        const bool aCote = TableOperations::aDesCellulesACote(l);
        // Each UTF-16 code unit of a text kept aside takes at most three UTF-8 bytes.
        if (aCote)
            for (int col = 0; col < TableOperations::kNbColonnes; ++col)
                if (TableOperations::estACote(l, col))
                    borne += 3 * table_.aCote(t, col).size();
        // The array grows to at least double its size, so appending many rows stays amortised;
        // base is read again after this because resize may move the data.
        if (sortie.size() < n + borne)
            sortie.resize(std::max(2 * sortie.size(), n + borne));
        char *const base = sortie.data();
        char *p = base + n;

        if (!aCote) {
            // The usual row: each cell from its value, in one stretch.
            p = cellule(p, t, l, 0);
            *p++ = '\t';
            // Rows in date order share their date with the row before.
            if (l.cle > 0 && l.cle / 10000 <= 9999) {
                // cleFaite starts at 0, which no positive key equals, so the first dated row
                // always fills dateFaite.
                if (l.cle != cleFaite) {
                    cleFaite = l.cle;
                    cellule(dateFaite, t, l, 1);
                }
                // All 16 bytes are copied but only the 10 of the date are kept; the TAB and cells
                // that follow overwrite the rest within the row's room.
                std::memcpy(p, dateFaite, sizeof dateFaite);
                p += 10;
            } else {
                p = cellule(p, t, l, 1);
            }
            *p++ = '\t';
            p = cellule(p, t, l, 2);
            *p++ = '\t';
            p = cellule(p, t, l, 3);
            *p++ = '\t';
            p = cellule(p, t, l, 4);
            *p++ = '\t';
            p = cellule(p, t, l, 5);
            *p++ = '\t';
            p = cellule(p, t, l, 6);
            *p++ = '\t';
            p = cellule(p, t, l, 7);
            *p++ = '\t';
            p = cellule(p, t, l, 8);
        } else {
            // In a row with cells kept aside, each column is written in turn, the aside ones as
            // their stored text in UTF-8.
            for (int col = 0; col < TableOperations::kNbColonnes; ++col) {
                if (col > 0)
                    *p++ = '\t';
                if (TableOperations::estACote(l, col))
                    p = copie(p, table_.aCote(t, col).toUtf8());
                else
                    p = cellule(p, t, l, col);
            }
        }
        *p++ = '\n';
        n = p - base;
    }
    // Drops the unused room past the last row.
    sortie.resize(n);
}

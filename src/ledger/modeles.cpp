/*
 * Stores account operations compactly and serves them to views. TableOperations keeps each row as
 * small fields: a mark code, a date key, references into a shared pool of interned texts, amounts
 * in cents and a rank. A cell whose text the compact form cannot give back exactly has its text
 * kept aside, in a hash keyed by row and column and flagged by one bit per column in the row.
 * Remplissage fills reserved rows from per-thread draft tables, whose texts are then merged by
 * joinsTextes and remapped by traduis. ModeleOperations lists the table's rows through an order
 * vector and sorts by compact keys. ModeleOpAuto is a plain string-list table model.
 */
#include "modeles.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "compte.h"
#include "mfenetre1.h"
#include "routines.h"

namespace {

using Ligne = TableOperations::Ligne;

// The lowest amount, which setMontant also keeps aside as display text.
constexpr qint64 kMin64 = std::numeric_limits<qint64>::min();

const QString &marqueTexte(int code)
{
    // Codes 0 to 3 map to "", " ", "x" and "X". There is no range check, so the code must be
    // within 0 to 3.
    static const QString textes[4] = {QString(), QStringLiteral(" "), QStringLiteral("x"),
                                      QStringLiteral("X")};
    return textes[code];
}

// The inverse of marqueTexte. Any other text gives -1, which callers keep aside as text.
int codeMarque(QStringView t)
{
    if (t.isEmpty())
        return 0;
    if (t.size() != 1)
        return -1;
    switch (t[0].unicode()) {
    case u' ':
        return 1;
    case u'x':
        return 2;
    case u'X':
        return 3;
    default:
        return -1;
    }
}

bool chiffre(QChar c)
{
    // ASCII digits only: other Unicode digits do not count.
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// "dd/mm/yyyy" of digits, not all zero, as its key; -1 otherwise.
qint32 cleDateUsuelle(QStringView d)
{
    // Only the shape and the digits are checked. For example, "25/12/2023" gives 2023 * 10000 + 12
    // * 100 + 25 = 20231225.
    if (d.size() != 10 || d[2] != u'/' || d[5] != u'/')
        return -1;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!chiffre(d[i]))
            return -1;
    const auto n = [&d](int i) { return d[i].unicode() - u'0'; };
    const qint32 cle = (n(6) * 1000 + n(7) * 100 + n(8) * 10 + n(9)) * 10000
                       + (n(3) * 10 + n(4)) * 100 + n(0) * 10 + n(1);
    // "00/00/0000" gives -1, which leaves key 0 for an empty date.
    return cle == 0 ? -1 : cle;
}

QString texteDate(qint32 cle)
{
    // Key 0 is the empty date.
    if (cle == 0)
        return QString();
    char16_t t[10];
    const auto deux = [&t](int pos, int v) {
        t[pos] = char16_t(u'0' + v / 10);
        t[pos + 1] = char16_t(u'0' + v % 10);
    };
    // Rebuilds the day, then the month, then the year as two pairs: 20231225 gives "25/12/2023".
    deux(0, cle % 100);
    t[2] = u'/';
    deux(3, cle / 100 % 100);
    t[5] = u'/';
    const int annee = cle / 10000;
    deux(6, annee / 100);
    deux(8, annee % 100);
    return QString(reinterpret_cast<const QChar *>(t), 10);
}

// A nature of up to eight digits below 2^24 (cheque numbers) as a number.
bool natureNombre(QStringView t, quint32 &ref)
{
    // The length limit of 1 to 8 characters keeps the digit count within the four bits it gets in
    // the reference.
    const qsizetype n = t.size();
    if (n < 1 || n > 8)
        return false;
    quint32 v = 0;
    for (QChar c : t) {
        if (!chiffre(c))
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    // Values must stay below 16777216, so "99999999" stays a pooled text.
    if (v >= (1u << 24))
        return false;
    // The kNombre flag, the digit count from bit 24, and the value in the low 24 bits. "0042"
    // gives count 4 and value 42, and the count keeps its leading zeros.
    ref = TableOperations::kNombre | (quint32(n) << 24) | v;
    return true;
}

QString texteNombre(quint32 ref)
{
    const int n = int((ref >> 24) & 0xF);
    quint32 v = ref & 0xFFFFFF;
    char16_t t[8];
    // Writes the n digits right to left, so count 4 and value 42 give back "0042".
    for (int i = n - 1; i >= 0; --i) {
        t[i] = char16_t(u'0' + v % 10);
        v /= 10;
    }
    return QString(reinterpret_cast<const QChar *>(t), n);
}

// "N" exactly as QString::number writes an int.
bool entierUsuel(const QString &t, qint32 &v)
{
    bool ok = false;
    const int n = t.toInt(&ok);
    // The round trip rejects texts such as "007" or "+5", which QString::number would write as "7"
    // and "5".
    if (!ok || QString::number(n) != t)
        return false;
    v = n;
    return true;
}

} // namespace

OrdreTextes ordonneTextes(const QStringList &textes)
{
    OrdreTextes r;
    // Collation keys in the current locale, ignoring case.
    QCollator coll{QLocale()};
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    r.cles.reserve(textes.size());
    for (const QString &t : textes)
        r.cles.push_back(coll.sortKey(t));
    r.ordre.resize(textes.size());
    for (size_t i = 0; i < r.ordre.size(); ++i)
        r.ordre[i] = int(i);
    std::sort(r.ordre.begin(), r.ordre.end(), [&](int a, int b) {
        const int c = r.cles[a].compare(r.cles[b]);
        if (c != 0)
            return c < 0;
        // Texts equal under collation are ordered by plain comparison, so distinct texts always
        // get the same relative order.
        return textes.at(a) < textes.at(b);
    });
    return r;
}

// --- TableOperations -----------------------------------------------------------

static_assert(sizeof(TableOperations::Ligne) <= 56, "an operation row stays small");

TableOperations::TableOperations() : marques_(Marques::courantes())
{
    // Pool entry 0 is the empty text, so reference 0 means empty in every text column.
    textes_.push_back(QString());
}

namespace {
size_t hachage(QStringView v)
{
    // Mixes each UTF-16 unit in by xor then multiply, then folds the high bits into the low ones,
    // which the mask uses.
    size_t h = 14695981039346656037u;
    for (QChar c : v)
        h = (h ^ c.unicode()) * 1099511628211u;
    return h ^ (h >> 29);
}
} // namespace

void TableOperations::agrandis()
{
    // Doubles the slots. The mask only works while the slot count is a power of two, and doubling
    // keeps it one.
    std::vector<Case> anciennes(cases_.size() * 2);
    anciennes.swap(cases_);
    const size_t masque = cases_.size() - 1;
    for (const Case &a : anciennes) {
        if (a.ref == 0)
            continue;
        // Each used slot is placed again by its stored hash with linear probing, so no text is
        // rehashed.
        size_t i = a.hachage & masque;
        while (cases_[i].ref != 0)
            i = (i + 1) & masque;
        cases_[i] = a;
    }
}

quint32 TableOperations::ref(QStringView texte)
{
    // Empty text always maps to 0 without touching the pool.
    if (texte.isEmpty())
        return 0;
    const size_t h = hachage(texte);
    const size_t masque = cases_.size() - 1;
    for (size_t i = h & masque;; i = (i + 1) & masque) {
        Case &c = cases_[i];
        if (c.ref == 0) {
            const quint32 r = quint32(textes_.size());
            textes_.push_back(texte.toString());
            c.hachage = h;
            c.ref = r;
            ++versionTextes_;
            // Grows once the pool fills more than half the slots, which keeps probe runs short and
            // always leaves a free slot to end a probe.
            if (2 * textes_.size() > cases_.size())
                agrandis();
            return r;
        }
        // The stored hash is compared first, so the text itself is compared only on a hash match.
        if (c.hachage == h && QStringView(textes_[c.ref]) == texte)
            return c.ref;
    }
}

QString TableOperations::texteDeRef(quint32 ref) const
{
    // Numbers are not in the pool: their digits come from the reference itself.
    if (ref & kNombre)
        return texteNombre(ref);
    return textes_[ref];
}

const QString &TableOperations::aCote(qsizetype i, int col) const
{
    // A cell with nothing kept aside gets a reference to this static empty string.
    static const QString vide;
    const auto it = aCote_.constFind(cleACote(i, col));
    return it == aCote_.constEnd() ? vide : it.value();
}

void TableOperations::metACote(qsizetype i, int col, const QString &texte)
{
    // The bit in cote tells readers to take the text from aCote_ rather than rebuild it.
    lignes_[size_t(i)].cote |= quint16(1u << col);
    aCote_.insert(cleACote(i, col), texte);
}

void TableOperations::retireDeCote(qsizetype i, int col)
{
    Ligne &l = lignes_[size_t(i)];
    l.cote &= quint16(~(1u << col));
    aCote_.remove(cleACote(i, col));
}

qint64 &TableOperations::montant(qsizetype i, int col)
{
    Ligne &l = lignes_[size_t(i)];
    // Column 5 is the debit and 6 the credit. Any other column reads the balance.
    return col == 5 ? l.debit : col == 6 ? l.credit : l.solde;
}

QString TableOperations::texte(qsizetype i, int col) const
{
    const Ligne &l = at(i);
    // Text kept aside takes precedence over the compact form.
    if (l.cote & (1u << col))
        return aCote(i, col);
    switch (col) {
    case 0:
        return marqueTexte(l.marque);
    case 1:
        return texteDate(l.cle);
    case 2:
        return texteDeRef(l.nature);
    case 3:
        return textes_[l.libelle];
    case 4:
        return textes_[l.categorie];
    case 5:
        return Montant::deCentimes(l.debit).affichage(marques_);
    case 6:
        return Montant::deCentimes(l.credit).affichage(marques_);
    case 7:
        return Montant::deCentimes(l.solde).affichage(marques_);
    case 8:
        // Rank form 2 is an integer, and form 4 is a whole amount of units written with the marks.
        // Form 6 is always kept aside, so it returns above.
        switch (l.drapeaux & kFormeRang) {
        case 2:
            return QString::number(l.rang);
        case 4:
            return Montant::deCentimes(qint64(l.rang) * 100).affichage(marques_);
        default:
            return QString();
        }
    default:
        return QString();
    }
}

void TableOperations::setTexte(qsizetype i, int col, const QString &t)
{
    // The aside text is dropped first, so the new text alone decides whether one is needed again.
    retireACote(i, col);
    Ligne &l = lignes_[size_t(i)];
    switch (col) {
    case 0: {
        const int code = codeMarque(t);
        // An unknown mark stores code 0 and keeps the typed text aside.
        l.marque = quint8(std::max(code, 0));
        if (code < 0)
            metACote(i, col, t);
        break;
    }
    case 1: {
        if (t.isEmpty()) {
            l.cle = 0;
            break;
        }
        const qint32 cle = cleDateUsuelle(t);
        if (cle > 0) {
            l.cle = cle;
        } else {
            // Other date forms get their key from DateVersEntier and keep the typed text aside, so
            // the cell shows it as typed.
            l.cle = DateVersEntier(t);
            metACote(i, col, t);
        }
        break;
    }
    case 2:
        if (!natureNombre(t, l.nature))
            l.nature = ref(t);
        else
            ++versionTextes_;
        break;
    case 3: {
        const quint32 r = ref(t);
        lignes_[size_t(i)].libelle = r;
        break;
    }
    case 4: {
        const quint32 r = ref(t);
        lignes_[size_t(i)].categorie = r;
        break;
    }
    case 5:
    case 6:
    case 7:
        setMontantTexte(i, col, t);
        break;
    case 8:
        setRangTexte(i, t);
        break;
    default:
        break;
    }
}

void TableOperations::setMontantTexte(qsizetype i, int col, const QString &t)
{
    // Parsed with the table's marks into cents.
    const qint64 c = Montant::depuisLocal(t, marques_).centimes();
    montant(i, col) = c;
    // When the cents do not display as the typed text, the typed text is kept aside. The cell then
    // shows it as typed, while the cents serve sums and sorts.
    if (Montant::deCentimes(c).affichage(marques_) != t)
        metACote(i, col, t);
}

void TableOperations::setRangTexte(qsizetype i, const QString &t)
{
    Ligne &l = lignes_[size_t(i)];
    // The old form and value are cleared first, so empty text leaves form 0 and rank 0.
    l.drapeaux &= quint8(~kFormeRang);
    l.rang = 0;
    if (t.isEmpty())
        return;
    qint32 v = 0;
    if (entierUsuel(t, v)) {
        l.rang = v;
        l.drapeaux |= 2;
        return;
    }
    const qint64 c = Montant::depuisLocal(t, marques_).centimes();
    // Form 4 only for a non-zero whole number of units that fits in qint32 and whose display
    // equals the text exactly.
    if (c != 0 && c % 100 == 0 && c / 100 >= std::numeric_limits<qint32>::min()
        && c / 100 <= std::numeric_limits<qint32>::max()
        && Montant::deCentimes(c).affichage(marques_) == t) {
        l.rang = qint32(c / 100);
        l.drapeaux |= 4;
        return;
    }
    // Anything else is form 6, with rank 0 and the text kept aside.
    l.drapeaux |= 6;
    metACote(i, 8, t);
}

void TableOperations::setMarque(qsizetype i, QStringView marque)
{
    const int code = codeMarque(marque);
    // A known mark is stored directly. Anything else goes through setTexte, which keeps it aside.
    if (code >= 0) {
        retireACote(i, 0);
        lignes_[size_t(i)].marque = quint8(code);
    } else {
        setTexte(i, 0, marque.toString());
    }
}

void TableOperations::setDateCorrecte(qsizetype i, QStringView date)
{
    const qint32 cle = cleDateUsuelle(date);
    // A usual date is stored as its key alone. Any other form goes through setTexte.
    if (cle > 0) {
        retireACote(i, 1);
        lignes_[size_t(i)].cle = cle;
    } else {
        setTexte(i, 1, date.toString());
    }
}

void TableOperations::setTexteRef(qsizetype i, int col, QStringView texte)
{
    retireACote(i, col);
    Ligne &l = lignes_[size_t(i)];
    if (col == 2) {
        // As setTexte does for columns 2 to 4, but from a view. Any column other than 2 or 3
        // writes the category.
        if (natureNombre(texte, l.nature))
            ++versionTextes_;
        else
            l.nature = ref(texte);
    } else {
        const quint32 r = ref(texte);
        (col == 3 ? lignes_[size_t(i)].libelle : lignes_[size_t(i)].categorie) = r;
    }
}

void TableOperations::setRef(qsizetype i, int col, quint32 ref)
{
    // Stores a reference as given, without interning it, so it must already be valid in this
    // table.
    retireACote(i, col);
    Ligne &l = lignes_[size_t(i)];
    (col == 2 ? l.nature : col == 3 ? l.libelle : l.categorie) = ref;
}

quint32 TableOperations::refDe(qsizetype i, int col) const
{
    const Ligne &l = at(i);
    return col == 2 ? l.nature : col == 3 ? l.libelle : l.categorie;
}

void TableOperations::setMontant(qsizetype i, int col, qint64 centimes)
{
    retireACote(i, col);
    montant(i, col) = centimes;
    // The lowest value also keeps its display text aside.
    if (centimes == kMin64)
        metACote(i, col, Montant::deCentimes(centimes).affichage(marques_));
}

void TableOperations::setSolde(qsizetype i, qint64 centimes)
{
    // The balance is stored in cents alone, with no aside check.
    retireACote(i, 7);
    lignes_[size_t(i)].solde = centimes;
}

void TableOperations::setRangMontant(qsizetype i, qint64 centimes)
{
    retireACote(i, 8);
    Ligne &l = lignes_[size_t(i)];
    l.drapeaux &= quint8(~kFormeRang);
    l.rang = 0;
    // 0 cents leaves the rank empty (form 0).
    if (centimes == 0)
        return;
    // Whole units that fit in qint32 become form 4. Anything else is form 6, with its display text
    // kept aside.
    if (centimes % 100 == 0 && centimes / 100 >= std::numeric_limits<qint32>::min()
        && centimes / 100 <= std::numeric_limits<qint32>::max()) {
        l.rang = qint32(centimes / 100);
        l.drapeaux |= 4;
        return;
    }
    l.drapeaux |= 6;
    metACote(i, 8, Montant::deCentimes(centimes).affichage(marques_));
}

double TableOperations::numOrdreTexte(qsizetype i) const
{
    const Ligne &l = at(i);
    switch (l.drapeaux & kFormeRang) {
    case 2:
        return l.rang;
    case 4:
        // "12,00": the plain reading stops at the decimal mark, and at a
        // grouping mark past the thousands.
        if ((l.rang > -1000 && l.rang < 1000) || marques_.groupe.isEmpty())
            return l.rang;
        return Val(texte(i, 8));
    case 6:
        // Form 6 reads the text kept aside. The empty form gives 0.
        return Val(aCote(i, 8));
    default:
        return 0.0;
    }
}

qint64 TableOperations::rangFichier(qsizetype i) const
{
    const Ligne &l = at(i);
    switch (l.drapeaux & kFormeRang) {
    case 0:
        return 0;
    case 2:
        return l.rang;
    case 4:
        // With '.' or ',' as the decimal mark, form 4's rank is used as it is. Otherwise the
        // cell's text is converted again.
        if (marques_.decimale == u'.' || marques_.decimale == u',')
            return l.rang;
        break;
    default:
        break;
    }
    const double ordre = ConvertitMontant(texte(i, 8));
    // A non-finite conversion gives 0.
    return std::isfinite(ordre) ? qint64(ordre) : 0;
}

void TableOperations::setSelectionnee(qsizetype i, bool s)
{
    Ligne &l = lignes_[size_t(i)];
    if (s)
        l.drapeaux |= kSelection;
    else
        l.drapeaux &= quint8(~kSelection);
}

qsizetype TableOperations::ajoute()
{
    // Rows start from a default Ligne, so their text references are 0, the empty text.
    lignes_.push_back(Ligne{});
    return qsizetype(lignes_.size()) - 1;
}

void TableOperations::retireEnEchangeant(qsizetype i)
{
    const qsizetype dernier = taille() - 1;
    // The removed row's aside texts go first, so none is left under its keys.
    for (int col = 0; col < kNbColonnes; ++col)
        retireACote(i, col);
    if (i != dernier) {
        const quint16 cote = lignes_[size_t(dernier)].cote;
        for (int col = 0; col < kNbColonnes; ++col)
            if (cote & (1u << col))
                aCote_.insert(cleACote(i, col), aCote_.take(cleACote(dernier, col)));
        // Anything that refers to the last row by index must be repointed by the caller, as
        // ModeleOperations does through its order.
        lignes_[size_t(i)] = lignes_[size_t(dernier)];
    }
    lignes_.pop_back();
}

void TableOperations::garde(std::vector<int, AllocateurGrandsBlocs<int>> &ordre)
{
    // Rows not named in ordre are dropped, together with their aside texts.
    Lignes gardees;
    gardees.reserve(ordre.size());
    QHash<quint64, QString> cote;
    for (size_t k = 0; k < ordre.size(); ++k) {
        const Ligne &l = lignes_[size_t(ordre[k])];
        gardees.push_back(l);
        for (int col = 0; l.cote && col < kNbColonnes; ++col)
            if (l.cote & (1u << col))
                cote.insert(cleACote(qsizetype(k), col), aCote(ordre[k], col));
        // ordre becomes 0, 1, 2 and so on, matching the rebuilt rows.
        ordre[k] = int(k);
    }
    lignes_.swap(gardees);
    aCote_.swap(cote);
}

void TableOperations::vide()
{
    // Only rows and aside texts are cleared. The text pool and its slots stay, so later rows reuse
    // their references.
    lignes_.clear();
    lignes_.shrink_to_fit();
    aCote_.clear();
}

void TableOperations::ajouteTable(TableOperations &&autre)
{
    // The other table's amounts are reread under our marks before its rows join ours.
    if (autre.marques_ != marques_)
        autre.setMarques(marques_);
    if (lignes_.empty() && textes_.size() == 1) {
        // Nothing here yet: take the other table whole.
        const quint64 version = versionTextes_ + autre.versionTextes_ + 1;
        *this = std::move(autre);
        versionTextes_ = version;
        // The moved-from table is reset, so it is left as a new empty table.
        autre = TableOperations();
        return;
    }
    std::vector<quint32> refs(autre.textes_.size());
    // Maps each of the other table's text indexes to ours. Entry 0 maps to 0, since empty text
    // always gives 0.
    for (size_t k = 0; k < refs.size(); ++k)
        refs[k] = ref(autre.textes_[k]);
    const qsizetype base = taille();
    if (base == 0 && lignes_.capacity() < autre.lignes_.size())
        lignes_.reserve(autre.lignes_.size());
    // One pass: each row is copied with its references already ours.
    for (const Ligne &a : autre.lignes_) {
        Ligne &l = lignes_.emplace_back(a);
        if (!(l.nature & kNombre))
            l.nature = refs[l.nature];
        l.libelle = refs[l.libelle];
        l.categorie = refs[l.categorie];
    }
    for (auto it = autre.aCote_.cbegin(); it != autre.aCote_.cend(); ++it)
        aCote_.insert(it.key() + quint64(base) * 16, it.value());
    ++versionTextes_;
    autre = TableOperations();
}

// --- Remplissage ---------------------------------------------------------------

TableOperations::Remplissage::Remplissage(TableOperations &table, qsizetype n)
    : table_(table), base_(table.taille())
{
    // Reserves n rows after the existing ones. Threads fill them from index base_ upward.
    table.ajouteNonRemplies(n);
}

TableOperations::Remplissage::Fil::Fil(Remplissage &r) : r_(&r)
{
    // Each thread owns a one-row draft table with the same marks. Its text references index the
    // draft's own pool until traduis.
    brouillon_.marques_ = r.table_.marques_;
    brouillon_.ajoute();
}

void TableOperations::Remplissage::Fil::place(qsizetype r)
{
    Ligne &b = brouillon_.lignes_[0];
    const qsizetype t = r_->base_ + r;
    // The draft's aside texts are collected under the final row's keys, then cleared for the next
    // row.
    if (b.cote) {
        for (int col = 0; col < kNbColonnes; ++col)
            if (b.cote & (1u << col))
                aCote_.emplace_back(r_->table_.cleACote(t, col), brouillon_.aCote(0, col));
        brouillon_.aCote_.clear();
    }
    // The draft row is copied into place and reset for the next row.
    r_->table_.lignes_[size_t(t)] = b;
    b = Ligne{};
    // Tracks the span of rows this draft filled. traduis takes every row in that span as this
    // draft's.
    if (premiere_ < 0)
        premiere_ = t;
    derniere_ = t;
}

void TableOperations::Remplissage::joinsTextes(std::vector<Fil> &fils)
{
    TableOperations &T = table_;
    for (size_t k = 0; k < fils.size(); ++k) {
        Fil &f = fils[k];
        for (auto &[cle, texte] : f.aCote_)
            T.aCote_.insert(cle, std::move(texte));
        f.aCote_.clear();
        // When the table holds only the empty text, the first draft's pool and slots are taken
        // whole, so its references need no remapping.
        if (k == 0 && T.textes_.size() == 1) {
            // A table with no text yet takes the first draft's texts as they
            // are: that thread's references are already the table's.
            T.textes_ = std::move(f.brouillon_.textes_);
            T.cases_ = std::move(f.brouillon_.cases_);
            f.versCible_.clear();
        } else {
            const std::vector<QString> &textes = f.brouillon_.textes_;
            f.versCible_.resize(textes.size());
            // Other drafts' texts are interned into the table's pool, giving each draft index its
            // table reference.
            for (size_t r = 0; r < textes.size(); ++r)
                f.versCible_[r] = T.ref(textes[r]);
        }
        f.brouillon_ = TableOperations();
    }
    // One version step for the whole merge.
    ++T.versionTextes_;
}

void TableOperations::Remplissage::Fil::traduis()
{
    // Nothing to do for a draft whose references already are the table's, or for one that filled
    // no row.
    if (versCible_.empty() || premiere_ < 0)
        return;
    const quint32 *v = versCible_.data();
    for (qsizetype t = premiere_; t <= derniere_; ++t) {
        Ligne &l = r_->table_.lignes_[size_t(t)];
        // Numeric natures carry no pool index, so they are left as they are.
        if (!(l.nature & kNombre))
            l.nature = v[l.nature];
        l.libelle = v[l.libelle];
        l.categorie = v[l.categorie];
    }
    versCible_ = {};
}

void TableOperations::setMarques(const Marques &m)
{
    if (m == marques_)
        return;
    const Marques avant = marques_;
    marques_ = m;
    // The cells keep their texts; the amounts are read again as the new
    // marks read those texts.
    for (qsizetype i = 0; i < taille(); ++i) {
        Ligne &l = lignes_[size_t(i)];
        for (int col = 5; col <= 7; ++col) {
            const bool aside = l.cote & (1u << col);
            const qint64 v = montant(i, col);
            // Amounts that are zero and not kept aside are skipped.
            if (!aside && v == 0)
                continue;
            // Each amount is reread from its text: the aside text, or the display the old marks
            // gave.
            const QString t = aside ? aCote(i, col)
                                    : Montant::deCentimes(v).affichage(avant);
            const qint64 nv = Montant::depuisLocal(t, m).centimes();
            montant(i, col) = nv;
            if (!aside && Montant::deCentimes(nv).affichage(m) != t)
                metACote(i, col, t);
        }
        // A form-4 rank whose display changes with the new marks keeps its old text aside and
        // becomes form 6.
        if ((l.drapeaux & kFormeRang) == 4) {
            const Montant r = Montant::deCentimes(qint64(l.rang) * 100);
            const QString t = r.affichage(avant);
            if (r.affichage(m) != t) {
                l.drapeaux |= kFormeRang;
                metACote(i, 8, t);
            }
        }
    }
}

// --- ModeleOperations ----------------------------------------------------------

ModeleOperations::ModeleOperations(Compte *compte, QObject *parent)
    : QAbstractTableModel(parent), compte_(compte)
{
    // Every column starts ascending.
    directions_.fill(1);
}

int ModeleOperations::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : nbLignes();
}

int ModeleOperations::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kNbColonnes;
}

QVariant ModeleOperations::data(const QModelIndex &index, int role) const
{
    // The row and column are checked against the list before any text is built.
    if (!index.isValid() || !valide(index.row()) || index.column() >= kNbColonnes)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cellule(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const int col = index.column();
        // Amount columns are right-aligned, the tick mark is centred, and all other columns are
        // left-aligned.
        if (col == ColDebit || col == ColCredit || col == ColSolde)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (col == ColPointage)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

bool ModeleOperations::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // true is returned once the edit is passed on, even if setCellule ignores the column.
    if (!index.isValid() || role != Qt::EditRole || !valide(index.row()))
        return false;
    setCellule(index.row(), index.column(), value.toString());
    return true;
}

QVariant ModeleOperations::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QStringList titres = mFenetre1::efentete().split(QLatin1Char('\t'));
    // Headings come from the window's tab-separated titles, and section 8 gets none.
    if (section >= 0 && section < titres.size() && section < ColNumOrdre)
        return titres.at(section);
    return QString();
}
Qt::ItemFlags ModeleOperations::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void ModeleOperations::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kNbColonnes)
        return;
    // The direction is stored before the account's handler reads it.
    setDirectionTri(column, order == Qt::AscendingOrder ? 1 : -1);
    if (compte_)
        compte_->ListOperation_HeaderPressed(column);
    else
        trie(column, directionTri(column));
}

QString ModeleOperations::cellule(int row, int col) const
{
    if (!valide(row) || col < 0 || col >= kNbColonnes)
        return QString();
    return table_.texte(ordre_[size_t(row)], col);
}

const QString &ModeleOperations::celluleRef(int row, int col) const
{
    static const QString vide;
    if (!valide(row) || col < 0 || col >= kNbColonnes)
        return vide;
    const int t = ordre_[size_t(row)];
    const TableOperations::Ligne &l = table_.at(t);
    // Text kept aside is returned straight from the table.
    if (l.cote & (1u << col))
        return table_.aCote(t, col);
    switch (col) {
    case ColPointage:
        return marqueTexte(l.marque);
    case ColNature:
        // Texts held in the pool are returned by reference, without a copy.
        if (!TableOperations::estNombre(l.nature))
            return table_.textes()[l.nature];
        break;
    case ColDescription:
        return table_.textes()[l.libelle];
    case ColCategorie:
        return table_.textes()[l.categorie];
    default:
        break;
    }
    thread_local std::array<QString, 16> faites;
    thread_local size_t prochaine = 0;
    // Formed cells go into a ring of 16 thread-local strings, so a reference stays good for 15
    // more such calls on that thread.
    QString &r = faites[prochaine++ % faites.size()];
    r = table_.texte(t, col);
    return r;
}

void ModeleOperations::assureMarques() const
{
    table_.setMarques(Marques::courantes());
}

void ModeleOperations::ecritTexte(int row, int col, const QString &texte)
{
    const int t = ordre_[size_t(row)];
    // No signal when the rebuilt text already matches.
    if (table_.texte(t, col) == texte)
        return;
    table_.setTexte(t, col, texte);
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

void ModeleOperations::setCellule(int row, int col, const QString &texte)
{
    if (!valide(row) || col < 0 || col >= kNbColonnes)
        return;
    // Amount texts need the current marks to be parsed.
    if (col >= ColDebit && col <= ColSolde)
        assureMarques();
    ecritTexte(row, col, NettoieTexte(texte));
}

// Puts table row t (already filled) at list row `index`.
int ModeleOperations::insereNouvelle(int index, quint64 id)
{
    const int t = int(table_.taille()) - 1;
    // The insert position is clamped to the list.
    index = std::clamp(index, 0, nbLignes());
    table_.setId(t, id ? id : prochainId_++);
    beginInsertRows(QModelIndex(), index, index);
    ordre_.insert(ordre_.begin() + index, t);
    endInsertRows();
    return index;
}

int ModeleOperations::ajouteLigne(const QString &col0)
{
    const qsizetype t = table_.ajoute();
    // Column 0 is set before insertion, so the row appears already filled.
    table_.setTexte(t, ColPointage, NettoieTexte(col0));
    return insereNouvelle(nbLignes(), 0);
}

void ModeleOperations::insereLigne(int index, const QString &col0)
{
    const qsizetype t = table_.ajoute();
    table_.setTexte(t, ColPointage, NettoieTexte(col0));
    insereNouvelle(index, 0);
}

void ModeleOperations::ajouteLignes(const QList<QStringList> &nouvelles)
{
    QList<QStringList> copie = nouvelles;
    ajouteLignes(std::move(copie));
}

void ModeleOperations::ajouteLignes(QList<QStringList> &&nouvelles)
{
    if (nouvelles.isEmpty())
        return;
    assureMarques();
    const int debut = nbLignes();
    beginInsertRows(QModelIndex(), debut, debut + int(nouvelles.size()) - 1);
    table_.reserve(table_.taille() + nouvelles.size());
    ordre_.reserve(ordre_.size() + size_t(nouvelles.size()));
    for (const QStringList &cellules : std::as_const(nouvelles)) {
        const qsizetype t = table_.ajoute();
        table_.setId(t, prochainId_++);
        // Cells past the ninth are ignored, and empty cells are left as the new row's empty
        // values.
        const int n = int(std::min<qsizetype>(kNbColonnes, cellules.size()));
        for (int col = 0; col < n; ++col)
            if (!cellules.at(col).isEmpty())
                table_.setTexte(t, col, NettoieTexte(cellules.at(col)));
        ordre_.push_back(int(t));
    }
    nouvelles.clear();
    endInsertRows();
}

void ModeleOperations::ajouteTable(TableOperations &&table)
{
    if (table.taille() == 0)
        return;
    assureMarques();
    const int debut = nbLignes();
    const qsizetype base = table_.taille();
    const qsizetype n = table.taille();
    beginInsertRows(QModelIndex(), debut, debut + int(n) - 1);
    // The appended rows take table indexes from base upward.
    table_.ajouteTable(std::move(table));
    ordre_.reserve(ordre_.size() + size_t(n));
    for (qsizetype t = base; t < base + n; ++t) {
        table_.setId(t, prochainId_++);
        ordre_.push_back(int(t));
    }
    endInsertRows();
}

void ModeleOperations::supprimeLigne(int index)
{
    if (!valide(index))
        return;
    const int t = ordre_[size_t(index)];
    const bool selectionnee = table_.estSelectionnee(t);
    beginRemoveRows(QModelIndex(), index, index);
    ordre_.erase(ordre_.begin() + index);
    const int dernier = int(table_.taille()) - 1;
    table_.retireEnEchangeant(t);
    // The list entry of the table row moved into slot t is repointed to t.
    if (t != dernier)
        *std::find(ordre_.begin(), ordre_.end(), dernier) = t;
    endRemoveRows();
    if (selectionnee) {
        --nbSelectionnees_;
        emit selectionModifiee();
    }
}

void ModeleOperations::videListe()
{
    if (ordre_.empty())
        return;
    const bool avaitSelection = nbSelectionnees_ > 0;
    beginResetModel();
    table_.vide();
    ordre_.clear();
    ordre_.shrink_to_fit();
    nbSelectionnees_ = 0;
    endResetModel();
    if (avaitSelection)
        emit selectionModifiee();
}

int ModeleOperations::supprimeSelection()
{
    if (nbSelectionnees_ == 0)
        return 0;
    int supprimees = 0;
    // Bottom up, one block of neighbouring selected rows at a time, so that
    // views get few and exact removal signals. A few rows leave the table
    // one by one (the last table row takes each one's place); many at once
    // make the table rebuilt in the list's order.
    const bool peu = nbSelectionnees_ <= 16;
    std::vector<int> parties;
    int i = nbLignes() - 1;
    while (i >= 0) {
        if (!estSelectionnee(i)) {
            --i;
            continue;
        }
        int haut = i;
        while (haut > 0 && estSelectionnee(haut - 1))
            --haut;
        beginRemoveRows(QModelIndex(), haut, i);
        if (peu)
            parties.insert(parties.end(), ordre_.begin() + haut, ordre_.begin() + i + 1);
        ordre_.erase(ordre_.begin() + haut, ordre_.begin() + i + 1);
        endRemoveRows();
        supprimees += i - haut + 1;
        i = haut - 1;
    }
    if (peu) {
        // Highest table rows first, so that a row moved into a hole is never
        // one still to remove.
        std::sort(parties.begin(), parties.end(), std::greater<int>());
        for (int t : parties) {
            const int dernier = int(table_.taille()) - 1;
            table_.retireEnEchangeant(t);
            if (t != dernier)
                *std::find(ordre_.begin(), ordre_.end(), dernier) = t;
        }
    } else {
        // The table keeps the rows still listed, in the list's order.
        table_.garde(ordre_);
    }
    nbSelectionnees_ = 0;
    emit selectionModifiee();
    return supprimees;
}

QStringList ModeleOperations::ligne(int row) const
{
    QStringList r;
    if (!valide(row))
        return r;
    r.reserve(kNbColonnes);
    for (int col = 0; col < kNbColonnes; ++col)
        r.append(table_.texte(ordre_[size_t(row)], col));
    return r;
}

quint64 ModeleOperations::idLigne(int row) const
{
    return valide(row) ? ligneDe(row).id : 0;
}

int ModeleOperations::ligneDeId(quint64 id) const
{
    if (id == 0)
        return -1;
    for (int i = 0, n = nbLignes(); i < n; ++i)
        if (ligneDe(i).id == id)
            return i;
    return -1;
}

bool ModeleOperations::estSelectionnee(int row) const
{
    return valide(row) && table_.estSelectionnee(ordre_[size_t(row)]);
}

void ModeleOperations::setSelectionnee(int row, bool selectionnee)
{
    if (!valide(row) || estSelectionnee(row) == selectionnee)
        return;
    table_.setSelectionnee(ordre_[size_t(row)], selectionnee);
    nbSelectionnees_ += selectionnee ? 1 : -1;
    emit selectionModifiee();
}

void ModeleOperations::selectionneSeulement(int row)
{
    setSelection(row >= 0 ? QList<int>{row} : QList<int>{});
}

void ModeleOperations::setSelection(const QList<int> &rows)
{
    const int n = nbLignes();
    // Out-of-range rows are ignored, and a row named twice counts once.
    std::vector<char> voulues(size_t(n), 0);
    for (int r : rows)
        if (r >= 0 && r < n)
            voulues[size_t(r)] = 1;
    bool change = false;
    int nb = 0;
    for (int i = 0; i < n; ++i) {
        const bool v = voulues[size_t(i)];
        if (estSelectionnee(i) != v) {
            table_.setSelectionnee(ordre_[size_t(i)], v);
            change = true;
        }
        nb += v;
    }
    // The count is rebuilt from the wanted rows, so it is exact afterwards.
    nbSelectionnees_ = nb;
    if (change)
        emit selectionModifiee();
}

void ModeleOperations::videSelection()
{
    setSelection({});
}

int ModeleOperations::indexSelectionne() const
{
    if (nbSelectionnees_ == 0)
        return -1;
    for (int i = 0, n = nbLignes(); i < n; ++i)
        if (estSelectionnee(i))
            return i;
    return -1;
}

QList<int> ModeleOperations::lignesSelectionnees() const
{
    QList<int> r;
    if (nbSelectionnees_ == 0)
        return r;
    r.reserve(nbSelectionnees_);
    for (int i = 0, n = nbLignes(); i < n; ++i)
        if (estSelectionnee(i))
            r.append(i);
    return r;
}

int ModeleOperations::directionTri(int col) const
{
    if (col < 0 || col >= kNbColonnes)
        return 1;
    return directions_[col];
}

void ModeleOperations::setDirectionTri(int col, int direction)
{
    if (col < 0 || col >= kNbColonnes)
        return;
    directions_[col] = direction < 0 ? -1 : 1;
}

qint32 ModeleOperations::cleDate(int row) const
{
    return valide(row) ? ligneDe(row).cle : 0;
}

double ModeleOperations::numOrdre(int row) const
{
    return valide(row) ? table_.numOrdre(ordre_[size_t(row)]) : 0.0;
}

qint64 ModeleOperations::debitCentimes(int row) const
{
    if (!valide(row))
        return 0;
    assureMarques();
    return ligneDe(row).debit;
}

qint64 ModeleOperations::creditCentimes(int row) const
{
    if (!valide(row))
        return 0;
    assureMarques();
    return ligneDe(row).credit;
}

qint64 ModeleOperations::soldeCentimes(int row) const
{
    if (!valide(row))
        return 0;
    return TableOperations::centimesLus(ligneDe(row).solde);
}

bool ModeleOperations::estPointee(int row) const
{
    return valide(row) && table_.estPointee(ordre_[size_t(row)]);
}

void ModeleOperations::appliqueOrdre(Ordre &&nouvelOrdre, const Ordre &ancienne)
{
    // nouvelOrdre: list row -> table row; ancienne[nouvelle] = former list row.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistants = persistentIndexList();
    ordre_ = std::move(nouvelOrdre);
    if (!persistants.isEmpty()) {
        std::vector<int> nouvelleDe(ancienne.size());
        // Inverts ancienne into the new row of each old one: ancienne = {2, 0, 1} gives {1, 2, 0}.
        for (size_t i = 0; i < ancienne.size(); ++i)
            nouvelleDe[size_t(ancienne[i])] = int(i);
        QModelIndexList nouveaux;
        nouveaux.reserve(persistants.size());
        for (const QModelIndex &p : persistants)
            nouveaux.append(index(nouvelleDe[size_t(p.row())], p.column()));
        changePersistentIndexList(persistants, nouveaux);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ModeleOperations::prepareTris() const
{
    // Computes the ranks of the three text columns and throws them away. What stays is the
    // collation keys cached in cles_, so a later sort of those columns finds them ready.
    for (int col : {int(ColNature), int(ColDescription), int(ColCategorie)})
        (void)rangsColonne(col);
}

// Collation ranks of the texts of a text column, row by row (list order).
// Each distinct text gets its rank once; the collation keys of the texts
// stay known until the locale changes.
std::vector<int> ModeleOperations::rangsColonne(int col) const
{
    const int n = nbLignes();
    const TableOperations &T = table_;
    // Distinct texts of the column: the table's references and texts kept
    // aside, each given an index into `textes`; natures kept as numbers
    // (cheque numbers, often one per cheque) apart in `nombres`, their
    // index written -1 - j.
    QStringList textes;
    std::vector<quint32> nombres;
    // One slot per pool text, -1 until that text is first met.
    std::vector<int> parRef(T.textes().size(), -1);
    QHash<quint32, int> parNombre;
    QHash<QString, int> parTexte;
    std::vector<int> id(static_cast<size_t>(n));
    // One slot per mark code 0 to 3.
    int marques[4] = {-1, -1, -1, -1};
    for (int i = 0; i < n; ++i) {
        const int t = ordre_[size_t(i)];
        const TableOperations::Ligne &l = T.at(t);
        int k;
        // Aside texts are shared by content through parTexte. An aside text equal to a pool text
        // gets its own entry, and the ranking below makes them equal.
        if (l.cote & (1u << col)) {
            const QString &s = T.aCote(t, col);
            auto it = parTexte.constFind(s);
            if (it == parTexte.constEnd()) {
                it = parTexte.insert(s, int(textes.size()));
                textes.append(s);
            }
            k = it.value();
        } else if (col == ColPointage) {
            int &m = marques[l.marque];
            if (m < 0) {
                m = int(textes.size());
                textes.append(marqueTexte(l.marque));
            }
            k = m;
        } else {
            // Reached for columns 2 to 4 only. Any column other than nature or libellé reads the
            // category.
            const quint32 r = col == ColNature ? l.nature
                              : col == ColDescription ? l.libelle : l.categorie;
            if (TableOperations::estNombre(r)) {
                auto it = parNombre.constFind(r);
                if (it == parNombre.constEnd()) {
                    it = parNombre.insert(r, -1 - int(nombres.size()));
                    nombres.push_back(r);
                }
                k = it.value();
            } else {
                int &m = parRef[r];
                if (m < 0) {
                    m = int(textes.size());
                    textes.append(T.textes()[r]);
                }
                k = m;
            }
        }
        id[size_t(i)] = k;
    }
    const QString langue = QLocale().bcp47Name();
    // A new locale makes the cached collation keys useless, so they are dropped.
    if (langue != langueCles_) {
        cles_.clear();
        langueCles_ = langue;
    }
    QCollator coll{QLocale()};
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    // The texts in collation order, then plain order.
    std::vector<int> ordre(size_t(textes.size()));
    std::vector<const QCollatorSortKey *> cles(size_t(textes.size()));
    for (qsizetype k = 0; k < textes.size(); ++k) {
        auto it = cles_.find(textes.at(k));
        if (it == cles_.end())
            it = cles_.emplace(textes.at(k), coll.sortKey(textes.at(k))).first;
        cles[size_t(k)] = &it->second;
        ordre[size_t(k)] = int(k);
    }
    std::sort(ordre.begin(), ordre.end(), [&](int a, int b) {
        const int c = cles[size_t(a)]->compare(*cles[size_t(b)]);
        if (c != 0)
            return c < 0;
        return textes.at(a) < textes.at(b);
    });
    // Texts of ASCII digits collate digit by digit, as plain order has
    // them: the numbers need no collation key (there may be one per
    // operation), only a place among the other texts.
    std::vector<int> ordreNombres(nombres.size());
    {
        std::vector<quint64> lexique(nombres.size());
        for (size_t j = 0; j < nombres.size(); ++j) {
            // Up to eight digits, each one more than its value, then zeros:
            // a shorter text before the longer ones it begins.
            const int chiffres = int((nombres[j] >> 24) & 0xF);
            quint32 v = nombres[j] & 0xFFFFFF;
            // Base 11, with the first digit in the highest place. "42" gives 5·11^7 + 3·11^6 and
            // "4" gives 5·11^7, so "4" < "42" < "5", and "0042" stays apart from "042".
            quint64 cle = 0, poids = 1;
            for (int c = 7; c >= 0; --c, poids *= 11) {
                if (c < chiffres) {
                    cle += (quint64(v % 10) + 1) * poids;
                    v /= 10;
                }
            }
            lexique[j] = cle;
            ordreNombres[j] = int(j);
        }
        std::sort(ordreNombres.begin(), ordreNombres.end(),
                  [&](int a, int b) { return lexique[size_t(a)] < lexique[size_t(b)]; });
    }
    // Both lists merged: each other text goes before the first number that
    // is not before it (ordered as above: collation, then plain order).
    // An entry is an index into textes, or -1 - j for nombres[j].
    const auto texteDe = [&](int e) { return e >= 0 ? textes.at(e) : T.texteDeRef(nombres[size_t(-1 - e)]); };
    std::vector<int> fusion;
    fusion.reserve(ordre.size() + ordreNombres.size());
    auto prochain = ordreNombres.begin();
    for (int k : ordre) {
        const QString &t = textes.at(k);
        // prochain only moves forward, so each number is emitted once. The numbers must already
        // lie in the order the comparison uses for texts, as their key gives them.
        const auto fin = std::partition_point(prochain, ordreNombres.end(), [&](int jj) {
            const QString d = T.texteDeRef(nombres[size_t(jj)]);
            const int c = coll.compare(d, t);
            return c != 0 ? c < 0 : d < t;
        });
        // Numbers that come before text t are emitted ahead of it.
        for (; prochain != fin; ++prochain)
            fusion.push_back(-1 - *prochain);
        fusion.push_back(k);
    }
    // Numbers after every text close the merged list.
    for (; prochain != ordreNombres.end(); ++prochain)
        fusion.push_back(-1 - *prochain);
    // Equal texts (a number and the same text kept aside, say) share one
    // rank; two numbers are never equal.
    std::vector<int> rang(size_t(textes.size())), rangNombre(nombres.size());
    const auto rangDe = [&](int e) -> int & { return e >= 0 ? rang[size_t(e)] : rangNombre[size_t(-1 - e)]; };
    for (size_t r = 0; r < fusion.size(); ++r) {
        const int e = fusion[r];
        // Only adjacent entries are compared, and two numbers never are. Fusion ["10" as a number,
        // "10" kept aside, "abc"] gives ranks 0, 0 and 2.
        const bool egal = r > 0 && (e >= 0 || fusion[r - 1] >= 0) && texteDe(e) == texteDe(fusion[r - 1]);
        // A rank is the position in fusion, so ranks leave gaps after equal texts.
        rangDe(e) = egal ? rangDe(fusion[r - 1]) : int(r);
    }
    for (int &k : id)
        k = k >= 0 ? rang[size_t(k)] : rangNombre[size_t(-1 - k)];
    return id;
}

void ModeleOperations::setColonneTriee(int col)
{
    if (col == colonneTriee_)
        return;
    colonneTriee_ = col;
    // Emitted only on a real change.
    emit triChange();
}

void ModeleOperations::trie(int col, int direction)
{
    if (col < 0 || col >= kNbColonnes)
        return;
    // Records the column and direction even when fewer than two rows leave nothing to move.
    colonneTriee_ = col;
    directions_[col] = direction < 0 ? -1 : 1;
    const int n = nbLignes();
    if (n < 2)
        return;
    if (col >= ColDebit && col <= ColSolde)
        assureMarques();

    // Keys are copied into one compact array before sorting: comparing
    // through the rows themselves would touch memory all over the table.
    // Equal keys are ordered by their former place, so the sort keeps rows
    // with equal keys in their order. Only the list's order moves.
    auto trieCles = [&](auto cleDe) {
        using Cle = decltype(cleDe(0));
        // Already in order (an account just read, a second click on the
        // same header): nothing to build or move.
        {
            int i = 1;
            for (Cle avant = cleDe(0); i < n; ++i) {
                Cle cle = cleDe(i);
                // Compares against the wanted direction. Reaching the end means the list is
                // already in order, so no layout signal is sent.
                if (direction < 0 ? avant < cle : cle < avant)
                    break;
                avant = std::move(cle);
            }
            if (i == n)
                return;
        }
        // The sort's working space lives only while it sorts: kept between
        // sorts it would hold more memory per operation than the rows
        // themselves. Large ones come in large pages, quick to get.
        Ordre ancienne(static_cast<size_t>(n));
        // The keys are read once, in list order, into one compact array:
        // after a first sort the list order no longer follows the table, and
        // reading keys through it again and again would wander all over it.
        std::vector<ElementTri, AllocateurGrandsBlocs<ElementTri>> elements(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const auto c = cleDe(i);
            // Date keys are pairs of date and rank. A NaN rank becomes 0, so comparisons stay
            // consistent.
            if constexpr (std::is_same_v<decltype(c), const std::pair<qint32, double>>)
                // A rank that is not a number would break the order's rules.
                elements[size_t(i)] = {c.first, std::isnan(c.second) ? 0.0 : c.second, i};
            else
                elements[size_t(i)] = {qint64(c), 0.0, i};
        }
        bool classee = false;
        // Only integer keys (ranks and cents) are counted. The date pair always goes to the
        // comparison sort.
        if constexpr (std::is_integral_v<Cle>) {
            // Ranks of texts and amounts in cents span few values with many
            // rows each: counting them sorts in two passes and keeps rows of
            // equal key in their former order, as the comparison sort below
            // does. A wide span (absurd amounts) goes to that sort.
            qint64 bas = elements[0].cle, haut = bas;
            for (const ElementTri &e : elements) {
                bas = std::min(bas, e.cle);
                haut = std::max(haut, e.cle);
            }
            // The unsigned difference cannot overflow, even between extreme cents.
            const quint64 etendue = quint64(haut) - quint64(bas);
            // Counting is used when the span is at most max(n, 65536). Keys {5, 3, 5, 4} ascending
            // have span 2 and counts that give the slots {0, 1, 2, 4}, so ancienne = {1, 3, 0, 2},
            // and the two 5s keep their order.
            if (etendue <= quint64(std::max(n, 1 << 16))) {
                std::vector<int> places(size_t(etendue) + 2, 0);
                const auto caseDe = [&](int i) {
                    const size_t k = size_t(quint64(elements[size_t(i)].cle) - quint64(bas));
                    // Descending mirrors the case, so the highest key lands in case 0.
                    return direction < 0 ? size_t(etendue) - k : k;
                };
                for (int i = 0; i < n; ++i)
                    ++places[caseDe(i) + 1];
                for (size_t k = 1; k < places.size(); ++k)
                    places[k] += places[k - 1];
                // Rows are placed in list order, so rows with equal keys keep their former order.
                for (int i = 0; i < n; ++i)
                    ancienne[size_t(places[caseDe(i)]++)] = i;
                classee = true;
            }
        }
        if (!classee) {
            // A strict order on (cle, cle2), reversed for descending.
            const auto cleAvant = [direction](const ElementTri &a, const ElementTri &b) {
                if (direction < 0)
                    return b.cle < a.cle || (b.cle == a.cle && b.cle2 < a.cle2);
                return a.cle < b.cle || (a.cle == b.cle && a.cle2 < b.cle2);
            };
            const auto estAvant = [&cleAvant](const ElementTri &a, const ElementTri &b) {
                if (cleAvant(a, b))
                    return true;
                // Ties fall back to the former index, which makes std::sort stable.
                return !cleAvant(b, a) && a.index < b.index;
            };
            // A click that only turns the order round (the usual one on the
            // date): when no key is before the one above it, the sort is
            // the runs of equal keys taken from the last to the first, each
            // run keeping its order.
            if (std::adjacent_find(elements.begin(), elements.end(), cleAvant) == elements.end()) {
                size_t ecrit = 0;
                for (int fin = n; fin > 0;) {
                    int debut = fin - 1;
                    // A key that is not before its neighbour above is equal to it here, so the run
                    // extends.
                    while (debut > 0 && !cleAvant(elements[size_t(debut)], elements[size_t(debut - 1)]))
                        --debut;
                    for (int k = debut; k < fin; ++k)
                        ancienne[ecrit++] = elements[size_t(k)].index;
                    fin = debut;
                }
            } else {
                std::sort(elements.begin(), elements.end(), estAvant);
                for (int i = 0; i < n; ++i)
                    ancienne[size_t(i)] = elements[size_t(i)].index;
            }
        }
        Ordre nouvelOrdre(static_cast<size_t>(n));
        // New list row i shows the table row that old list row ancienne[i] showed.
        for (int i = 0; i < n; ++i)
            nouvelOrdre[size_t(i)] = ordre_[size_t(ancienne[size_t(i)])];
        appliqueOrdre(std::move(nouvelOrdre), ancienne);
    };

    const TableOperations &T = table_;
    const auto L = [&](int i) -> const TableOperations::Ligne & { return T.at(ordre_[size_t(i)]); };
    switch (col) {
    case ColDate:
        trieCles([&](int i) {
            // Dates first, then the rank from column 8.
            return std::pair<qint32, double>(L(i).cle, T.numOrdre(ordre_[size_t(i)]));
        });
        break;
    case ColDebit:
        trieCles([&](int i) { return L(i).debit; });
        break;
    case ColCredit:
        trieCles([&](int i) { return L(i).credit; });
        break;
    case ColSolde:
        trieCles([&](int i) { return L(i).solde; });
        break;
    case ColNumOrdre: {
        // Rank texts are ordered by collation, and equal texts take the rank of the first one,
        // giving integer keys that the counting sort can use.
        QStringList liste;
        liste.reserve(n);
        for (int i = 0; i < n; ++i)
            liste.append(T.texte(ordre_[size_t(i)], col));
        const OrdreTextes o = ordonneTextes(liste);
        std::vector<int> rangs(static_cast<size_t>(n));
        for (size_t r = 0; r < o.ordre.size(); ++r)
            rangs[size_t(o.ordre[r])] = r > 0 && liste.at(o.ordre[r]) == liste.at(o.ordre[r - 1])
                                            ? rangs[size_t(o.ordre[r - 1])]
                                            : int(r);
        trieCles([&](int i) { return rangs[size_t(i)]; });
        break;
    }
    default: {
        // Mark, nature, libellé and category sort by collation rank.
        const std::vector<int> rangs = rangsColonne(col);
        trieCles([&](int i) { return rangs[size_t(i)]; });
        break;
    }
    }
}

void ModeleOperations::ecritSoldes(qint64 depart, bool duHautVersLeBas)
{
    const int n = nbLignes();
    if (n == 0)
        return;
    assureMarques();
    qint64 b = depart;
    int premier = -1, dernier = -1;
    for (int k = 0; k < n; ++k) {
        // Top-down walks rows 0 to n-1; otherwise n-1 down to 0. The balance carries from row to
        // row.
        const int i = duHautVersLeBas ? k : n - 1 - k;
        const int t = ordre_[size_t(i)];
        const TableOperations::Ligne &l = table_.at(t);
        b = SoldeApres(b, l.debit, l.credit);
        // Rows that already show this balance are skipped and send no signal.
        if (table_.soldeUsuel(t, b))
            continue;
        table_.setSolde(t, b);
        if (premier < 0 || i < premier)
            premier = i;
        if (i > dernier)
            dernier = i;
    }
    if (premier >= 0)
        emit dataChanged(index(premier, ColSolde), index(dernier, ColSolde));
}

void ModeleOperations::videSoldes()
{
    const int n = nbLignes();
    if (n == 0)
        return;
    // Table indexes 0 to n-1, the same count as the list's rows, so every row is cleared.
    for (int t = 0; t < n; ++t)
        table_.setSolde(t, 0);
    emit dataChanged(index(0, ColSolde), index(n - 1, ColSolde));
}

// ---------------------------------------------------------------------------

ModeleOpAuto::ModeleOpAuto(int nbColonnes, QObject *parent)
    : QAbstractTableModel(parent), nbColonnes_(nbColonnes)
{
}

int ModeleOpAuto::rowCount(const QModelIndex &parent) const
{
    // A flat table with a column count fixed at construction.
    return parent.isValid() ? 0 : int(lignes_.size());
}

int ModeleOpAuto::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : nbColonnes_;
}

QVariant ModeleOpAuto::data(const QModelIndex &index, int role) const
{
    // A valid index is never negative, so only the upper bounds are checked.
    if (!index.isValid() || index.row() >= lignes_.size() || index.column() >= nbColonnes_)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return lignes_.at(index.row()).at(index.column());
    // Columns 5 and 6 are right-aligned.
    if (role == Qt::TextAlignmentRole && (index.column() == 5 || index.column() == 6))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

bool ModeleOpAuto::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Rows and columns are checked in setCellule.
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setCellule(index.row(), index.column(), value.toString());
    return true;
}

QVariant ModeleOpAuto::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section >= 0 && section < entetes_.size() ? entetes_.at(section) : QString();
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString ModeleOpAuto::cellule(int row, int col) const
{
    if (row < 0 || row >= lignes_.size() || col < 0 || col >= nbColonnes_)
        return QString();
    return lignes_.at(row).at(col);
}

void ModeleOpAuto::setCellule(int row, int col, const QString &texte)
{
    if (row < 0 || row >= lignes_.size() || col < 0 || col >= nbColonnes_)
        return;
    const QString t = NettoieTexte(texte);
    // Compared after cleaning, so an edit that cleans to the same text sends no signal.
    if (lignes_.at(row).at(col) == t)
        return;
    lignes_[row][col] = t;
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

int ModeleOpAuto::ajouteLigne(const QString &col0)
{
    const int n = int(lignes_.size());
    // Appends through insereLigne and returns the row it was given.
    insereLigne(n, col0);
    return n;
}

void ModeleOpAuto::insereLigne(int index, const QString &col0)
{
    // The insert position is clamped to the list.
    index = std::clamp(index, 0, int(lignes_.size()));
    QStringList l;
    l.reserve(nbColonnes_);
    for (int i = 0; i < nbColonnes_; ++i)
        l.append(QString());
    // Needs nbColonnes_ to be at least one, since column 0 is written directly.
    l[0] = NettoieTexte(col0);
    beginInsertRows(QModelIndex(), index, index);
    lignes_.insert(index, l);
    endInsertRows();
}

void ModeleOpAuto::supprimeLigne(int index)
{
    if (index < 0 || index >= lignes_.size())
        return;
    beginRemoveRows(QModelIndex(), index, index);
    lignes_.removeAt(index);
    endRemoveRows();
}

void ModeleOpAuto::videListe()
{
    if (lignes_.isEmpty())
        return;
    beginResetModel();
    lignes_.clear();
    endResetModel();
}

QStringList ModeleOpAuto::ligne(int row) const
{
    if (row < 0 || row >= lignes_.size())
        return {};
    return lignes_.at(row);
}

void ModeleOpAuto::setLigne(int row, const QStringList &cellules)
{
    if (row < 0 || row >= lignes_.size())
        return;
    for (int col = 0; col < nbColonnes_; ++col)
        lignes_[row][col] = col < cellules.size() ? NettoieTexte(cellules.at(col)) : QString();
    // One signal covers the whole row.
    emit dataChanged(index(row, 0), index(row, nbColonnes_ - 1));
}

void ModeleOpAuto::setEntetes(const QString &entetesTab)
{
    // Sections past the split titles get an empty heading in headerData.
    entetes_ = entetesTab.split(QLatin1Char('\t'));
    emit headerDataChanged(Qt::Horizontal, 0, nbColonnes_ - 1);
}

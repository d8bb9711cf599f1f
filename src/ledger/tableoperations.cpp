/*
 * Implements TableOperations, which keeps each operation as a fixed-size row of numbers and text
 * references. Distinct texts live once in textes_, found through cases_, an open-addressing hash
 * index. A cell text that is not the usual form of its parsed value is kept in aCote_ under the
 * key row*16+column, and the row's cote bit for that column marks it. Every setter first drops the
 * cell's old aside text, parses the new text into the row, and keeps the text aside only when the
 * value's display form would differ from it. Remplissage lets threads fill rows in private draft
 * tables; joinsTextes then merges the drafts' texts into the table, and traduis rewrites each
 * thread's rows.
 */
#include "tableoperations.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>

#include "formescellules.h"
#include "hachage.h"
#include "routines.h"

using namespace FormesCellules;

namespace {

using Ligne = TableOperations::Ligne;

// The lowest cents value. Its display text reads back as another value (see centimesLus), so
// setMontant keeps that text aside.
constexpr qint64 kMin64 = std::numeric_limits<qint64>::min();

} // namespace

// --- TableOperations -----------------------------------------------------------

static_assert(sizeof(TableOperations::Ligne) <= 56, "an operation row stays small");

TableOperations::TableOperations() : marques_(Marques::courantes()) {}

namespace {
// Hashes the raw UTF-16 code units, two bytes each.
quint32 hachage(QStringView v)
{
    return quint32(hachageOctets(reinterpret_cast<const char *>(v.utf16()), size_t(v.size()) * 2));
}

// The same hash for a Latin-1 text as for its UTF-16 form.
quint32 hachage(QLatin1StringView v)
{
    return quint32(hachageLatin1CommeUtf16(v.data(), size_t(v.size())));
}
} // namespace

// taille must be a power of two, because the slot is hash & (taille - 1). The stored hash
// re-places each used case without reading its text. For example, growing from 64 to 128 cases
// moves hash 0x1C5 from slot 5 to slot 69.
void TableOperations::agrandis(size_t taille)
{
    Cases anciennes(taille);
    anciennes.swap(cases_);
    const size_t masque = cases_.size() - 1;
    for (const Case &a : anciennes) {
        if (a.ref == 0)
            continue;
        size_t i = a.hachage & masque;
        while (cases_[i].ref != 0)
            i = (i + 1) & masque;
        cases_[i] = a;
    }
}

// An empty text is reference 0 and never enters the table.
quint32 TableOperations::ref(QStringView texte)
{
    if (texte.isEmpty())
        return 0;
    return refTexte(
        hachage(texte), [&](quint32 r) { return textes_.egal(r, texte); },
        [&] { return textes_.ajoute(texte); });
}

quint32 TableOperations::ref(QLatin1StringView texte)
{
    return refLatin1(texte, nullptr);
}

quint32 TableOperations::refDansOctets(OctetsDeFichier droit, QLatin1StringView texte)
{
    return refLatin1(texte, &droit);
}

// An entry matches only if it is stored in Latin-1 with the same length and bytes. With droit, a
// new text is added as pointing into the file's bytes rather than copied.
quint32 TableOperations::refLatin1(QLatin1StringView texte, const OctetsDeFichier *droit)
{
    if (texte.isEmpty())
        return 0;
    // A Latin-1 text lies in Latin-1 in the table.
    return refTexte(
        hachage(texte),
        [&](quint32 r) {
            const TextesTable::Entree &e = textes_.entree(r);
            return e.latin1 && e.taille == quint32(texte.size())
                   && std::memcmp(e.donnees, texte.data(), size_t(texte.size())) == 0;
        },
        [&] { return droit ? textes_.ajouteExterne(*droit, texte) : textes_.ajoute(texte); });
}

// Linear probing from h & masque. The loop ends because growth keeps at most half of the cases
// used, so an empty case always exists. Comparing the stored hash first avoids reading most texts.
template <class Egal, class Ajoute>
quint32 TableOperations::refTexte(quint32 h, Egal &&egal, Ajoute &&ajoute)
{
    const size_t masque = cases_.size() - 1;
    for (size_t i = h & masque;; i = (i + 1) & masque) {
        Case &c = cases_[i];
        if (c.ref == 0) {
            const quint32 r = ajoute();
            c.hachage = h;
            c.ref = r;
            // Grows once more than half the cases would be used: with 64 cases, the 33rd entry of
            // textes_ doubles them to 128. c is not touched after agrandis, which replaces cases_;
            // r was saved first.
            if (2 * textes_.size() > cases_.size())
                agrandis(cases_.size() * 2);
            return r;
        }
        if (c.hachage == h && egal(c.ref))
            return c.ref;
    }
}

QString TableOperations::texteDeRef(quint32 ref) const
{
    // Bit 31 marks a nature kept as a number rather than a text index.
    if (ref & kNombre)
        return texteNombre(ref);
    return textes_.texte(ref);
}

const QString &TableOperations::aCote(qsizetype i, int col) const
{
    // A static empty string, so the returned reference stays valid when no text is kept aside.
    static const QString vide;
    const auto it = aCote_.constFind(cleACote(i, col));
    return it == aCote_.constEnd() ? vide : it.value();
}

void TableOperations::metACote(qsizetype i, int col, const QString &texte)
{
    // The column must be below 16, since the key is row*16+column.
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
    // Column 5 is debit and 6 is credit; any other column gives solde, so callers pass 5 to 7
    // only.
    return col == 5 ? l.debit : col == 6 ? l.credit : l.solde;
}

QString TableOperations::texte(qsizetype i, int col) const
{
    const Ligne &l = at(i);
    // A text kept aside wins over the row's values.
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
        return textes_.texte(l.libelle);
    case 4:
        return textes_.texte(l.categorie);
    case 5:
        return Montant::deCentimes(l.debit).affichage(marques_);
    case 6:
        return Montant::deCentimes(l.credit).affichage(marques_);
    case 7:
        return Montant::deCentimes(l.solde).affichage(marques_);
    case 8:
        // Form 2 writes rang as a plain integer; form 4 writes rang whole units as an amount under
        // the table's marks.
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
    // Dropped first, so an earlier odd text cannot outlive the new value.
    retireACote(i, col);
    Ligne &l = lignes_[size_t(i)];
    switch (col) {
    case 0: {
        const int code = codeMarque(t);
        // An unknown mark leaves code 0 and keeps its text aside.
        l.marque = quint8(std::max(code, 0));
        if (code < 0)
            metACote(i, col, t);
        break;
    }
    case 1: {
        // An empty date gives key 0 with nothing kept aside.
        if (t.isEmpty()) {
            l.cle = 0;
            break;
        }
        const qint32 cle = cleDateUsuelle(t);
        if (cle > 0) {
            l.cle = cle;
        } else {
            // An unusual date still gets a key for sorting and searches; its text is kept aside.
            l.cle = DateVersEntier(t);
            metACote(i, col, t);
        }
        break;
    }
    case 2:
        // A number that natureNombre can pack needs no text entry; anything else becomes a text
        // reference.
        if (!natureNombre(t, l.nature))
            l.nature = ref(t);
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
    const qint64 c = Montant::depuisLocal(t, marques_).centimes();
    montant(i, col) = c;
    // The text is kept aside only when the parsed cents would not display back as the same text.
    if (Montant::deCentimes(c).affichage(marques_) != t)
        metACote(i, col, t);
}

void TableOperations::setRangTexte(qsizetype i, const QString &t)
{
    Ligne &l = lignes_[size_t(i)];
    // The old form and value are cleared, so an empty text leaves form 0 and rang 0.
    l.drapeaux &= quint8(~kFormeRang);
    l.rang = 0;
    if (t.isEmpty())
        return;
    qint32 v = 0;
    // A text that entierUsuel reads becomes form 2, e.g. "12" gives rang 12.
    if (entierUsuel(t, v)) {
        l.rang = v;
        l.drapeaux |= 2;
        return;
    }
    const qint64 c = Montant::depuisLocal(t, marques_).centimes();
    // Form 4 needs a non-zero whole number of units that fits 32 bits and whose display form is
    // exactly the text. Every other text, zero amounts included, is form 6 and kept aside.
    if (c != 0 && c % 100 == 0 && c / 100 >= std::numeric_limits<qint32>::min()
        && c / 100 <= std::numeric_limits<qint32>::max()
        && Montant::deCentimes(c).affichage(marques_) == t) {
        l.rang = qint32(c / 100);
        l.drapeaux |= 4;
        return;
    }
    l.drapeaux |= 6;
    metACote(i, 8, t);
}

void TableOperations::setMarque(qsizetype i, QStringView marque)
{
    // A known mark is stored as its code with no aside text; any other goes through setTexte,
    // which keeps it aside.
    const int code = codeMarque(marque);
    if (code >= 0) {
        retireACote(i, 0);
        lignes_[size_t(i)].marque = quint8(code);
    } else {
        setTexte(i, 0, marque.toString());
    }
}

void TableOperations::setDateCorrecte(qsizetype i, QStringView date)
{
    // A date cleDateUsuelle accepts sets only the key; any other falls back to setTexte.
    const qint32 cle = cleDateUsuelle(date);
    if (cle > 0) {
        retireACote(i, 1);
        lignes_[size_t(i)].cle = cle;
    } else {
        setTexte(i, 1, date.toString());
    }
}

void TableOperations::setCleDate(qsizetype i, qint32 cle)
{
    retireACote(i, 1);
    lignes_[size_t(i)].cle = cle;
}

void TableOperations::setTexteRef(qsizetype i, int col, QStringView texte)
{
    retireACote(i, col);
    Ligne &l = lignes_[size_t(i)];
    if (col == 2) {
        if (!natureNombre(texte, l.nature))
            l.nature = ref(texte);
    } else {
        const quint32 r = ref(texte);
        (col == 3 ? lignes_[size_t(i)].libelle : lignes_[size_t(i)].categorie) = r;
    }
}

void TableOperations::setRef(qsizetype i, int col, quint32 ref)
{
    // ref must come from this table's textes_ (or be a packed number for column 2).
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
    // Only the lowest value needs its text aside, because its display form reads back as another
    // amount.
    if (centimes == kMin64)
        metACote(i, col, Montant::deCentimes(centimes).affichage(marques_));
}

void TableOperations::setSolde(qsizetype i, qint64 centimes)
{
    retireACote(i, 7);
    lignes_[size_t(i)].solde = centimes;
}

void TableOperations::setRangMontant(qsizetype i, qint64 centimes)
{
    retireACote(i, 8);
    Ligne &l = lignes_[size_t(i)];
    l.drapeaux &= quint8(~kFormeRang);
    l.rang = 0;
    // Zero means an empty NumOrdre.
    if (centimes == 0)
        return;
    // Whole units fitting 32 bits become form 4: 1500 cents gives rang 15. Otherwise the display
    // text is kept aside as form 6: 1550 cents keeps its display text.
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
        // Form 4 gives rang directly only under a '.' or ',' decimal mark. Under other marks, and
        // for form 6, the text is converted instead; a non-finite result gives 0, and the cast
        // truncates toward zero.
        if (marques_.decimale == u'.' || marques_.decimale == u',')
            return l.rang;
        break;
    default:
        break;
    }
    const double ordre = ConvertitMontant(texte(i, 8));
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
    lignes_.push_back(Ligne{});
    return qsizetype(lignes_.size()) - 1;
}

void TableOperations::retireEnEchangeant(qsizetype i)
{
    const qsizetype dernier = taille() - 1;
    // Row i's aside texts go first, so none stays in aCote_ under i's keys.
    for (int col = 0; col < kNbColonnes; ++col)
        retireACote(i, col);
    // The last row's aside texts are re-keyed to row i before that row is copied over i.
    if (i != dernier) {
        const quint16 cote = lignes_[size_t(dernier)].cote;
        for (int col = 0; col < kNbColonnes; ++col)
            if (cote & (1u << col))
                aCote_.insert(cleACote(i, col), aCote_.take(cleACote(dernier, col)));
        lignes_[size_t(i)] = lignes_[size_t(dernier)];
    }
    lignes_.pop_back();
}

void TableOperations::garde(std::vector<int, AllocateurGrandsBlocs<int>> &ordre)
{
    // The rows and aside texts are rebuilt, keyed by their new positions. Unlisted rows are
    // dropped, and an index listed twice copies that row twice.
    Lignes gardees;
    gardees.reserve(ordre.size());
    QHash<quint64, QString> cote;
    for (size_t k = 0; k < ordre.size(); ++k) {
        const Ligne &l = lignes_[size_t(ordre[k])];
        gardees.push_back(l);
        for (int col = 0; l.cote && col < kNbColonnes; ++col)
            if (l.cote & (1u << col))
                cote.insert(cleACote(qsizetype(k), col), aCote(ordre[k], col));
        ordre[k] = int(k);
    }
    lignes_.swap(gardees);
    aCote_.swap(cote);
}

void TableOperations::vide()
{
    lignes_.clear();
    // Frees the rows' memory; textes_ and cases_ are kept, so references made earlier stay valid.
    lignes_.shrink_to_fit();
    aCote_.clear();
}

void TableOperations::ajouteTable(TableOperations &&autre)
{
    // The other table's amounts are first re-read under our marks.
    if (autre.marques_ != marques_)
        autre.setMarques(marques_);
    // A text table of size 1 holds only entry 0, the empty text, so nothing needs remapping.
    if (lignes_.empty() && textes_.size() == 1) {
        // Nothing here yet: take the other table whole.
        *this = std::move(autre);
        // Leaves the moved-from table as a fresh empty one.
        autre = TableOperations();
        return;
    }
    // Maps each of the other table's text indexes to ours; index 0, the empty text, maps to 0.
    std::vector<quint32> refs(autre.textes_.size());
    QString texte;
    for (size_t k = 0; k < refs.size(); ++k) {
        autre.textes_.copie(k, texte);
        refs[k] = ref(texte);
    }
    const qsizetype base = taille();
    if (base == 0 && lignes_.capacity() < autre.lignes_.size())
        lignes_.reserve(autre.lignes_.size());
    // One pass: each row is copied with its references already ours.
    for (const Ligne &a : autre.lignes_) {
        Ligne &l = lignes_.emplace_back(a);
        // Packed number natures are not indexes and are copied as they are.
        if (!(l.nature & kNombre))
            l.nature = refs[l.nature];
        l.libelle = refs[l.libelle];
        l.categorie = refs[l.categorie];
    }
    for (auto it = autre.aCote_.cbegin(); it != autre.aCote_.cend(); ++it)
        aCote_.insert(it.key() + quint64(base) * 16, it.value());
    autre = TableOperations();
}

// --- Remplissage ---------------------------------------------------------------

TableOperations::Remplissage::Remplissage(TableOperations &table, qsizetype n)
    : table_(table), base_(table.taille())
{
    // Rows are added before any thread starts, so no thread ever makes lignes_ reallocate; base_
    // is taken from the size before they are added.
    table.ajouteNonRemplies(n);
}

TableOperations::Remplissage::Fil::Fil(Remplissage &r) : r_(&r)
{
    // The draft uses the table's marks, so amounts parse as the table would parse them.
    brouillon_.marques_ = r.table_.marques_;
    brouillon_.ajoute();
}

void TableOperations::Remplissage::Fil::place(qsizetype r)
{
    Ligne &b = brouillon_.lignes_[0];
    const qsizetype t = r_->base_ + r;
    // Aside texts are gathered in the Fil's own list under the table's keys, not in the table's
    // hash that other threads share; joinsTextes moves them in later.
    if (b.cote) {
        for (int col = 0; col < kNbColonnes; ++col)
            if (b.cote & (1u << col))
                aCote_.emplace_back(r_->table_.cleACote(t, col), brouillon_.aCote(0, col));
        brouillon_.aCote_.clear();
    }
    // The placed row still holds the draft's text references until traduis rewrites them. The
    // draft row is then reset for the next operation.
    r_->table_.lignes_[size_t(t)] = b;
    b = Ligne{};
    // traduis walks premiere_..derniere_, so the rows a Fil places must form one range.
    if (premiere_ < 0)
        premiere_ = t;
    derniere_ = t;
}

void TableOperations::Remplissage::joinsTextes(std::vector<Fil> &fils)
{
    TableOperations &T = table_;
    // The drafts' texts not taken yet: the table grows once for all of them.
    size_t restants = 0;
    for (const Fil &f : fils)
        restants += f.brouillon_.textes_.size();
    bool agrandie = false;
    for (size_t k = 0; k < fils.size(); ++k) {
        Fil &f = fils[k];
        restants -= f.brouillon_.textes_.size();
        for (auto &[cle, texte] : f.aCote_)
            T.aCote_.insert(cle, std::move(texte));
        f.aCote_.clear();
        // Only the first draft of a table that has no texts yet can be taken whole; versCible_ is
        // then emptied, meaning the draft's references are already the table's.
        if (k == 0 && T.textes_.size() == 1) {
            // A table with no text yet takes the first draft's texts as they
            // are: that thread's references are already the table's.
            T.textes_ = std::move(f.brouillon_.textes_);
            T.cases_ = std::move(f.brouillon_.cases_);
            f.versCible_.clear();
        } else {
            // The drafts' texts are shared, not copied: an account whose
            // every libellé differs has as many texts as operations.
            const TextesTable &textes = f.brouillon_.textes_;
            T.textes_.prendsBlocs(textes);
            if (!agrandie) {
                // total counts the table's texts, this draft's and those of later drafts, so the
                // cases grow once. For example, 10 texts in 64 cases plus 100 coming gives 220,
                // and the cases grow to 256.
                const size_t total = T.textes_.size() + textes.size() + restants;
                size_t taille = T.cases_.size();
                while (2 * total > taille)
                    taille *= 2;
                if (taille != T.cases_.size())
                    T.agrandis(taille);
                T.textes_.reserve(total);
                agrandie = true;
            }
            // Each text's hash is the one its draft worked out: a long
            // libellé is not read again for it.
            std::vector<quint32> hachages(textes.size(), 0);
            for (const Case &c : f.brouillon_.cases_)
                if (c.ref != 0)
                    hachages[c.ref] = c.hachage;
            // resize fills with zeros, so versCible_[0] maps the empty text to 0. Texts the drafts
            // share become one reference in the table.
            f.versCible_.resize(textes.size());
            for (size_t r = 1; r < textes.size(); ++r)
                f.versCible_[r] = T.refTexte(
                    hachages[r], [&](quint32 t) { return TextesTable::memes(T.textes_, t, textes, r); },
                    [&] { return T.textes_.ajouteEntree(textes.entree(r)); });
        }
        // The draft and its cases are freed once their texts are taken.
        f.brouillon_ = TableOperations();
    }
}

void TableOperations::Remplissage::Fil::traduis()
{
    // A Fil that placed no row, or whose references are already the table's, has nothing to
    // rewrite. Each Fil touches only its own rows, so Fils may run in parallel.
    if (versCible_.empty() || premiere_ < 0)
        return;
    const quint32 *v = versCible_.data();
    for (qsizetype t = premiere_; t <= derniere_; ++t) {
        Ligne &l = r_->table_.lignes_[size_t(t)];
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
        // Each amount cell with an aside text or a non-zero value is read again under the new
        // marks. Its text is the aside one or its display form under the old marks.
        for (int col = 5; col <= 7; ++col) {
            const bool aside = l.cote & (1u << col);
            const qint64 v = montant(i, col);
            if (!aside && v == 0)
                continue;
            const QString t = aside ? aCote(i, col)
                                    : Montant::deCentimes(v).affichage(avant);
            const qint64 nv = Montant::depuisLocal(t, m).centimes();
            montant(i, col) = nv;
            // A cell that was usual keeps its old text aside when the new marks would display it
            // differently; a cell already aside stays aside.
            if (!aside && Montant::deCentimes(nv).affichage(m) != t)
                metACote(i, col, t);
        }
        if ((l.drapeaux & kFormeRang) == 4) {
            const Montant r = Montant::deCentimes(qint64(l.rang) * 100);
            const QString t = r.affichage(avant);
            if (r.affichage(m) != t) {
                // Setting every kFormeRang bit turns form 4 into form 6; rang keeps its value and
                // the old text is kept aside.
                l.drapeaux |= kFormeRang;
                metACote(i, 8, t);
            }
        }
    }
}

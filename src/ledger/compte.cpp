#include "compte.h"

#include <QCollator>
#include <QLocale>
#include <QMetaObject>
#include <QSet>
#include <QStringMatcher>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "mfenetre1.h"
#include "routines.h"

namespace {
using Col = ModeleOperations::Colonne;

qint32 cleDe(const QString &jour, const QString &mois, const QString &annee)
{
    const double v = Val(annee) * 10000.0 + Val(mois) * 100.0 + Val(jour);
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return 0;
    return qint32(v);
}

QString numeroSuivant(const QString &numOrdre)
{
    return QString::number(qint64(std::llround(Val(numOrdre) + 1.0)));
}

} // namespace

Compte::Compte(QObject *parent)
    : QObject(parent), ListOperation(this), FieldOpAutoMois(8), FieldOpAutoAnnee(9)
{
}

Compte::~Compte()
{
    // Nothing made ahead for the account is waited for once it closes.
    ListOperation.abandonneTris();
    abandonneLbIndex();
}

void Compte::setFieldSoldeInit(const QString &texte)
{
    const QString t = NettoieTexte(texte);
    if (t == soldeInit_)
        return;
    soldeInit_ = t;
    emit FieldSoldeInitChanged(t);
}

void Compte::setFieldSoldeBanque(const QString &texte)
{
    const QString t = NettoieTexte(texte);
    if (t == soldeBanque_)
        return;
    soldeBanque_ = t;
    emit FieldSoldeBanqueChanged(t);
}

void Compte::setScrollPosition(qint32 row)
{
    if (row < 0)
        row = 0;
    if (row == scrollPosition_)
        return;
    scrollPosition_ = row;
    emit scrollPositionChanged(row);
}

qint64 Compte::soldeInitCentimes() const
{
    return CDblMontantCentimes(soldeInit_);
}

// --- insertion in date order -------------------------------------------------

int Compte::EcritOperation(oLigne &ligne)
{
    return ecritAvecId(ligne, 0);
}

int Compte::ecritAvecId(oLigne &ligne, quint64 id)
{
    bmodif = true;
    ligne.jour = CompleteZeros(ligne.jour, 2);
    ligne.mois = CompleteZeros(ligne.mois, 2);
    ligne.annee = CompleteZeros(ligne.annee, 4);
    qint32 pos = CalIndex(ligne.jour, ligne.mois, ligne.annee);
    if (pos < 1)
        pos = 1;
    classementAvecId(pos, ligne, id);
    const int r = std::min(pos, qint32(ListOperation.nbLignes())) - 1;

    // Bring the new row into view, about in the middle of the list.
    const qint32 s = scrollPosition_;
    const qint32 v = std::max(nbLignesVisibles, 1);
    if (r < s || r > s + v)
        setScrollPosition(std::max(0, r - v / 2));
    return r;
}

bool Compte::RemplaceOperation(quint64 id, oLigne &ligne)
{
    const int row = ListOperation.ligneDeId(id);
    if (row < 0)
        return false;
    ListOperation.supprimeLigne(row);
    // The new version is the same operation: it keeps its identity, so a
    // form that stays open on it can replace it again.
    ecritAvecId(ligne, id);
    bmodif = true;
    return true;
}

qint32 Compte::CalIndex(const QString &jour, const QString &mois, const QString &annee)
{
    if (ListOperation.nbLignes() == 0)
        return 1;
    if (TriListOperation >= 0) {
        if (TriListOperation != 1)
            TriParDateUp();
        return CalIndexUp(jour, mois, annee);
    }
    if (TriListOperation != -1)
        TriParDateDown();
    return CalindexDown(jour, mois, annee);
}

qint32 Compte::CalIndexUp(const QString &jour, const QString &mois, const QString &annee) const
{
    const qint32 k = cleDe(jour, mois, annee);
    const qint32 n = ListOperation.nbLignes();
    qint32 lo = 1, hi = n, mid = 1;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        const qint32 p = ListOperation.cleDate(mid - 1);
        if (p == k) {
            // Past the last operation of that date.
            while (mid + 1 <= n && ListOperation.cleDate(mid) == k)
                ++mid;
            return mid + 1;
        }
        if (k > p)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return lo;
}

qint32 Compte::CalindexDown(const QString &jour, const QString &mois, const QString &annee) const
{
    const qint32 k = cleDe(jour, mois, annee);
    const qint32 n = ListOperation.nbLignes();
    qint32 lo = 1, hi = n, mid = 1;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        const qint32 p = ListOperation.cleDate(mid - 1);
        if (p == k) {
            // On top of the operations of that date.
            while (mid > 1 && ListOperation.cleDate(mid - 2) == k)
                --mid;
            return mid;
        }
        if (p > k)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return lo;
}

void Compte::Classement(qint32 pos, const oLigne &ligne)
{
    classementAvecId(pos, ligne, 0);
}

void Compte::classementAvecId(qint32 pos, const oLigne &ligne, quint64 id)
{
    ModeleOperations &L = ListOperation;
    L.assureMarques();
    const int n = L.nbLignes();
    if (pos < 1)
        pos = 1;
    const int idx = pos >= n + 1 ? n : pos - 1;

    // The new row is filled in the table first, then put in the list.
    TableOperations &T = L.table_;
    const qsizetype t = T.ajoute();
    T.setTexte(t, Col::ColPointage, NettoieTexte(ligne.pointage));
    const QString date = NettoieTexte(ligne.jour + QLatin1Char('/') + ligne.mois + QLatin1Char('/') + ligne.annee);
    T.setTexte(t, Col::ColDate, date);
    T.setTexte(t, Col::ColNature, NettoieTexte(ligne.nature));
    T.setTexte(t, Col::ColDescription, NettoieTexte(ligne.description));
    T.setTexte(t, Col::ColCategorie, NettoieTexte(ligne.code));
    T.setTexte(t, Col::ColDebit, NettoieTexte(ligne.debit));
    T.setTexte(t, Col::ColCredit, NettoieTexte(ligne.credit));
    T.setTexte(t, Col::ColSolde, NettoieTexte(ligne.solde));

    // NumOrdre: one more than the latest operation of the same date beside it.
    if (TriListOperation == 1) {
        if (idx == 0 || L.cellule(idx - 1, Col::ColDate) != date)
            T.setTexte(t, Col::ColNumOrdre, QStringLiteral("1"));
        else
            T.setTexte(t, Col::ColNumOrdre, numeroSuivant(L.cellule(idx - 1, Col::ColNumOrdre)));
    } else if (TriListOperation == -1) {
        if (idx == n || L.cellule(idx, Col::ColDate) != date)
            T.setTexte(t, Col::ColNumOrdre, QStringLiteral("1"));
        else
            T.setTexte(t, Col::ColNumOrdre, numeroSuivant(L.cellule(idx, Col::ColNumOrdre)));
    }
    const int r = L.insereNouvelle(idx, id);

    // Keep the numbers growing along the date when the new row broke into
    // the middle of its date's rows.
    const int total = L.nbLignes();
    if (TriListOperation == 1) {
        for (int i = r + 1; i < total && L.cellule(i, Col::ColDate) == L.cellule(i - 1, Col::ColDate); ++i)
            L.ecritTexte(i, Col::ColNumOrdre, numeroSuivant(L.cellule(i - 1, Col::ColNumOrdre)));
    } else if (TriListOperation == -1) {
        for (int i = r; i > 0 && L.cellule(i - 1, Col::ColDate) == L.cellule(i, Col::ColDate); --i)
            L.ecritTexte(i - 1, Col::ColNumOrdre, numeroSuivant(L.cellule(i, Col::ColNumOrdre)));
    }
}

// --- sorts and balances ------------------------------------------------------

void Compte::TriParDateUp()
{
    ListOperation.setDirectionTri(Col::ColDate, 1);
    ListOperation_HeaderPressed(Col::ColDate);
    TriListOperation = 1;
}

void Compte::TriParDateDown()
{
    ListOperation.setDirectionTri(Col::ColDate, -1);
    ListOperation_HeaderPressed(Col::ColDate);
    TriListOperation = -1;
}

bool Compte::ListOperation_HeaderPressed(int column, bool sansAttendre)
{
    if (column == Col::ColDate)
        TriListOperation = ListOperation.directionTri(Col::ColDate) == 1 ? 1 : -1;
    else
        TriListOperation = 0;
    ListOperation.trie(column, ListOperation.directionTri(column), sansAttendre);
    if (TriListOperation == 1 || TriListOperation == -1)
        CalcSolde();
    return true;
}

bool Compte::ListOperation_CompareRows(int row1, int row2, int column, int &result) const
{
    const ModeleOperations &L = ListOperation;
    switch (column) {
    case Col::ColDate: {
        const qint32 k1 = L.cleDate(row1), k2 = L.cleDate(row2);
        bool apres;
        if (k1 != k2)
            apres = k1 > k2;
        else
            apres = L.numOrdre(row1) > L.numOrdre(row2);
        result = apres ? 1 : -1;
        return true;
    }
    case Col::ColDebit:
    case Col::ColCredit:
    case Col::ColSolde: {
        const qint64 a = CDblMontantCentimes(L.cellule(row1, column));
        const qint64 b = CDblMontantCentimes(L.cellule(row2, column));
        result = a > b ? 1 : -1;
        return true;
    }
    default:
        return false;
    }
}

void Compte::CalcSolde()
{
    const qint64 b = soldeInitCentimes();
    if (ListOperation.nbLignes() == 0)
        return;
    if (TriListOperation == 1)
        ListOperation.ecritSoldes(b, true);
    else if (TriListOperation == -1)
        ListOperation.ecritSoldes(b, false);
}

void Compte::CalcSoldeBanque()
{
    qint64 b = soldeInitCentimes();
    const int n = ListOperation.nbLignes();
    if (n == 0) {
        // Nothing ticked is left: the bank holds the initial balance.
        setFieldSoldeBanque(FormatMontantCentimes(b));
        return;
    }
    if (TriListOperation < 0) {
        if (TriListOperation != -1)
            TriParDateDown();
    } else if (TriListOperation != 1) {
        TriParDateUp();
    }
    const TableOperations &T = ListOperation.table();
    for (int i = 0; i < n; ++i) {
        const int t = ListOperation.indexTable(i);
        if (T.estPointee(t))
            b = SoldeApres(b, T.at(t).debit, T.at(t).credit);
    }
    setFieldSoldeBanque(FormatMontantCentimes(b));
}

void Compte::soldesSurPlace(int sens)
{
    if (TriListOperation == 1 || TriListOperation == -1) {
        // Still in date order: the usual reckoning, which moves nothing.
        CalcSolde();
        CalcSoldeBanque();
        return;
    }
    // The figures the next date sort would give, in the same order of
    // sums, so that a click on the date heading changes none of them.
    const qint64 initial = soldeInitCentimes();
    const TableOperations &T = ListOperation.table();
    const auto banque = [&](auto rangDe) {
        qint64 b = initial;
        for (int k = 0; k < ListOperation.nbLignes(); ++k) {
            const int t = ListOperation.indexTable(rangDe(k));
            if (T.estPointee(t))
                b = SoldeApres(b, T.at(t).debit, T.at(t).credit);
        }
        setFieldSoldeBanque(FormatMontantCentimes(b));
    };
    if (ListOperation.enOrdreDeDates(sens)) {
        // Rows in date order (sorted on no column since): nothing to order.
        banque([](int k) { return k; });
        ListOperation.ecritSoldes(initial, sens > 0);
        return;
    }
    std::vector<int> rangs = ListOperation.rangsSelonDates(sens);
    banque([&rangs](int k) { return rangs[size_t(k)]; });
    // A descending list counts its running balances from its last row up.
    if (sens < 0)
        std::reverse(rangs.begin(), rangs.end());
    ListOperation.ecritSoldes(initial, rangs);
}

void Compte::SoldeBlanc()
{
    ListOperation.videSoldes();
}

// --- ticking, editing, deleting ----------------------------------------------

void Compte::PointageOperations()
{
    const int premier = ListOperation.indexSelectionne();
    if (premier < 0)
        return;
    const bool decoche = ListOperation.estPointee(premier);
    const QString marque = decoche ? QStringLiteral(" ") : QStringLiteral("x");
    int restant = ListOperation.nbSelectionnees();
    for (int i = premier, n = ListOperation.nbLignes(); i < n && restant > 0; ++i) {
        if (!ListOperation.estSelectionnee(i))
            continue;
        ListOperation.ecritTexte(i, Col::ColPointage, marque);
        --restant;
    }
    emit sonDemande(4);
    emit captionPointageModifiee(decoche ? mFenetre1::bPointage() : mFenetre1::bDePointage());
    CalcSoldeBanque();
    bmodif = true;
}

void Compte::ModifOperation()
{
    emit sonDemande(2);
    emit modificationDemandee(ListOperation.indexSelectionne());
    bmodif = true;
}

void Compte::SupOperations()
{
    if (ListOperation.indexSelectionne() < 0)
        return;
    emit sonDemande(5);
    const QString reponse = questionSuppression ? questionSuppression() : QStringLiteral("Delete");
    if (reponse != QLatin1String("Delete"))
        return;
    emit sonDemande(3);
    ListOperation.supprimeSelection();
    bmodif = true;
    CalcSolde();
    CalcSoldeBanque();
}

// --- libellé index, search, period bounds -----------------------------------------

namespace {

// The index of the libellés `refs` (references in a table whose texts are
// `textes`): those the ordered table `o` holds by their place in it, the
// others compared with them. No string is made for the texts with a place
// (an account whose every libellé differs has a million of them). Once
// `abandon` is set it stops within a few thousand texts, and gives nothing.
std::optional<IndexLibelles> indexDesLibelles(const std::vector<quint32> &refs, const TextesTable &textes,
                                              const OrdreTable &o, const QLocale &locale,
                                              const std::atomic<bool> *abandon = nullptr)
{
    const auto abandonne = [abandon](size_t k) {
        return (k & 4095) == 0 && abandon && abandon->load(std::memory_order_relaxed);
    };
    const size_t n = refs.size();
    QCollator coll{locale};
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<int> places(n, -1);
    std::vector<int> connus;
    std::vector<size_t> autres;
    for (size_t k = 0; k < n; ++k) {
        if (abandonne(k))
            return std::nullopt;
        const size_t r = refs[k];
        if (r < o.places.size() && TextesTable::memes(o.textes, r, textes, r)) {
            places[k] = o.places[r];
            connus.push_back(int(k));
        } else {
            autres.push_back(k);
        }
    }
    rangeSelonPlaces(connus, places, o.places.size());
    if (abandonne(0))
        return std::nullopt;
    // The others (texts the order does not hold) are few: each finds its
    // row among the others, then among the ordered ones, by comparisons.
    const auto texte = [&](size_t k) { return textes.texte(refs[k]); };
    const auto avant = [&coll](const QString &a, const QString &b) {
        const int c = coll.compare(a, b);
        return c != 0 ? c < 0 : a < b;
    };
    std::vector<std::pair<QString, size_t>> hors;
    hors.reserve(autres.size());
    for (size_t k : autres)
        hors.emplace_back(texte(k), k);
    std::stable_sort(hors.begin(), hors.end(), [&](const auto &a, const auto &b) { return avant(a.first, b.first); });
    std::vector<size_t> ordre;
    ordre.reserve(n);
    size_t pris = 0, vus = 0;
    for (const auto &[t, k] : hors) {
        if (abandonne(++vus))
            return std::nullopt;
        const auto pos = std::lower_bound(connus.begin() + qsizetype(pris), connus.end(), t,
                                          [&](int c, const QString &x) { return avant(texte(size_t(c)), x); });
        const size_t fin = size_t(pos - connus.begin());
        ordre.insert(ordre.end(), connus.begin() + qsizetype(pris), connus.begin() + qsizetype(fin));
        pris = fin;
        ordre.push_back(k);
    }
    ordre.insert(ordre.end(), connus.begin() + qsizetype(pris), connus.end());

    std::vector<quint32> index;
    index.reserve(n);
    size_t dernier = n;
    for (size_t j = 0; j < ordre.size(); ++j) {
        if (abandonne(j))
            return std::nullopt;
        const size_t i = ordre[j];
        // Texts that differ only in letter case are one libellé: told by
        // their classes in the order where both have a place.
        if (dernier < n) {
            const int a = places[dernier], b = places[i];
            const bool egaux = a >= 0 && b >= 0 ? o.classes[size_t(a)] == o.classes[size_t(b)]
                                                : coll.compare(texte(dernier), texte(i)) == 0;
            if (egaux)
                continue;
        }
        index.push_back(refs[i]);
        dernier = i;
    }
    return IndexLibelles(textes, index);
}

} // namespace

// The index being made on the application's threads: what it gives, and
// the account to tell once it is made (none once the account let it go).
struct Compte::IndexEnCours {
    std::atomic<bool> abandon{false};
    std::future<std::optional<IndexLibelles>> resultat;
    std::mutex verrou;
    Compte *compte = nullptr; // under verrou
};

void Compte::InitlbIndex()
{
    // Distinct texts first: an account repeats its libellés a lot. Putting
    // them in order waits until the index is read or made ready: it costs
    // microseconds a text, and an account may have a hundred thousand
    // different ones. A text's reference always names the same text.
    const TableOperations &T = ListOperation.table();
    std::vector<char> vus(T.textes().size(), 0);
    abandonneLbIndex();
    auto refs = std::make_shared<std::vector<quint32>>();
    for (qsizetype t = 0; t < T.taille(); ++t) {
        const quint32 r = T.at(t).libelle;
        if (!vus[r]) {
            vus[r] = 1;
            refs->push_back(r);
        }
    }
    lbRefs_ = std::move(refs);
    lbIndex_ = IndexLibelles();
    lbAjouts_.clear();
    lbAFaire_ = true;
}

const IndexLibelles &Compte::indexLibelles() const
{
    if (lbAFaire_)
        faisLbIndex();
    return lbIndex_;
}

bool Compte::lbIndexPret() const
{
    if (!lbAFaire_)
        return true;
    return lbEnCours_ && lbEnCours_->resultat.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void Compte::setLbIndex(const QStringList &index)
{
    abandonneLbIndex();
    lbAFaire_ = false;
    lbRefs_.reset();
    lbAjouts_.clear();
    lbIndex_ = IndexLibelles::depuis(index);
}

void Compte::prepareLbIndex()
{
    if (!lbAFaire_ || lbEnCours_)
        return;
    auto enCours = std::make_shared<IndexEnCours>();
    enCours->compte = this;
    auto promesse = std::make_shared<std::promise<std::optional<IndexLibelles>>>();
    enCours->resultat = promesse->get_future();
    lbEnCours_ = enCours;
    std::shared_ptr<const std::vector<quint32>> refs =
        lbRefs_ ? lbRefs_ : std::make_shared<const std::vector<quint32>>();
    const size_t nbTextes = refs->empty() ? 0 : size_t(*std::max_element(refs->begin(), refs->end())) + 1;
    // Made where the order is made, once it is: no thread waits for it.
    ListOperation.apresOrdre(nbTextes, [enCours, promesse, refs, locale = QLocale()](std::shared_ptr<const OrdreTable> o) {
        // Only texts of the table the order was made for are read here.
        const bool tenus = o && std::all_of(refs->begin(), refs->end(),
                                            [&o](quint32 r) { return r < o->textes.size(); });
        std::optional<IndexLibelles> fait;
        if (tenus && !enCours->abandon.load())
            fait = indexDesLibelles(*refs, o->textes, *o, locale, &enCours->abandon);
        promesse->set_value(std::move(fait));
        const std::lock_guard<std::mutex> v(enCours->verrou);
        if (Compte *c = enCours->compte)
            QMetaObject::invokeMethod(c, [c, enCours] { c->recoisLbIndex(enCours); }, Qt::QueuedConnection);
    });
}

void Compte::recoisLbIndex(const std::shared_ptr<IndexEnCours> &enCours)
{
    // Taken by a reader meanwhile (those who wait for it are told all the
    // same), or no longer wanted.
    if (enCours != lbEnCours_) {
        if (!enCours->abandon.load() && !lbAFaire_)
            emit indexLibellesPret();
        return;
    }
    std::optional<IndexLibelles> fait = enCours->resultat.get();
    lbEnCours_.reset();
    // Its order given up (another one begun for more texts): made again,
    // still without waiting here.
    if (!fait)
        return prepareLbIndex();
    installeLbIndex(std::move(*fait));
    emit indexLibellesPret();
}

void Compte::abandonneLbIndex()
{
    if (lbEnCours_) {
        lbEnCours_->abandon.store(true);
        const std::lock_guard<std::mutex> v(lbEnCours_->verrou);
        lbEnCours_->compte = nullptr;
    }
    lbEnCours_.reset();
}

void Compte::faisLbIndex() const
{
    std::optional<IndexLibelles> fait;
    const bool attendu = lbEnCours_ != nullptr;
    if (attendu) {
        // One still being made is not waited for: its threads give way to
        // every other process. It is made here instead, at the windows'
        // own priority (see ModeleOperations::ordreTextes).
        if (lbEnCours_->resultat.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            fait = lbEnCours_->resultat.get();
        else
            lbEnCours_->abandon.store(true);
        // Taken here, its thread no longer tells the account, which may be
        // gone by the time that word would arrive; those waiting for the
        // index are told below instead.
        {
            const std::lock_guard<std::mutex> v(lbEnCours_->verrou);
            lbEnCours_->compte = nullptr;
        }
        lbEnCours_.reset();
    }
    // Otherwise from the order of the table's texts, usually made ahead on
    // other threads (ModeleOperations::ordreTextes).
    if (!fait)
        fait = indexDesLibelles(lbRefs_ ? *lbRefs_ : std::vector<quint32>(), ListOperation.table().textes(),
                                *ListOperation.ordreTextes(), QLocale());
    installeLbIndex(std::move(*fait));
    // From the event loop, as the other threads' word would have come; a
    // word posted to an account closed meanwhile is dropped with it.
    if (attendu) {
        auto *moi = const_cast<Compte *>(this);
        QMetaObject::invokeMethod(moi, [moi] { emit moi->indexLibellesPret(); }, Qt::QueuedConnection);
    }
}

void Compte::installeLbIndex(IndexLibelles index) const
{
    lbIndex_ = std::move(index);
    lbRefs_.reset();
    lbAFaire_ = false;
    // What was written while it was being made.
    const QStringList ajouts = std::exchange(lbAjouts_, {});
    for (const QString &libelle : ajouts)
        insereDansLbIndex(lbIndex_, libelle);
}

qint32 Compte::Chercher(const QString &texte) const
{
    const int n = ListOperation.nbLignes();
    if (n == 0 || texte.isEmpty())
        return -1;
    int s = indexRecherche;
    // After a hit on the last row the next search starts again at the top.
    if (s > n - 1 || s < 0)
        s = 0;
    // The three spaces (ordinary, no-break, and the narrow one the locale
    // groups thousands with) count as one: "1 250" finds "1 250,00".
    const auto estEspace = [](QChar c) { return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F); };
    const auto unifieEspaces = [](QString t) {
        t.replace(QChar(0x00A0), QLatin1Char(' '));
        t.replace(QChar(0x202F), QLatin1Char(' '));
        return t;
    };
    const QString motif = unifieEspaces(texte);
    const bool motifAvecEspace = motif.contains(QLatin1Char(' '));
    const QStringMatcher cherche(motif, Qt::CaseInsensitive);
    const auto trouve = [&](const QString &cellule) {
        if (cellule.size() < motif.size())
            return false;
        if (cherche.indexIn(cellule) >= 0)
            return true;
        return motifAvecEspace && (cellule.contains(QChar(0x00A0)) || cellule.contains(QChar(0x202F)))
               && cherche.indexIn(unifieEspaces(cellule)) >= 0;
    };
    const TableOperations &T = ListOperation.table();
    // Dates, amounts and cheque numbers are made of digits and marks: a
    // text with anything else is looked for in the texts alone.
    const Marques &marques = T.marques();
    const bool groupeEspace = marques.groupe.size() == 1 && estEspace(marques.groupe.at(0));
    bool chiffresSeuls = true;
    for (QChar c : texte)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'-' && c != u'/'
            && c != marques.decimale && !marques.groupe.contains(c) && !(groupeEspace && estEspace(c)))
            chiffresSeuls = false;
    // Each distinct text is looked at once.
    std::vector<signed char> parRef(T.textes().size(), -1);
    QString enCours; // each text in turn, in one string
    const auto refTrouvee = [&](quint32 r) {
        if (TableOperations::estNombre(r))
            return chiffresSeuls && trouve(T.texteDeRef(r));
        signed char &v = parRef[r];
        if (v < 0) {
            T.textes().copie(r, enCours);
            v = trouve(enCours) ? 1 : 0;
        }
        return v == 1;
    };
    signed char parMarque[4] = {-1, -1, -1, -1};
    auto contient = [&](int row) {
        const int t = ListOperation.indexTable(row);
        const TableOperations::Ligne &l = T.at(t);
        for (int col = 0; col < Col::ColNumOrdre; ++col) {
            if (TableOperations::estACote(l, col)) {
                if (trouve(T.aCote(t, col)))
                    return true;
                continue;
            }
            switch (col) {
            case Col::ColPointage: {
                signed char &v = parMarque[l.marque];
                if (v < 0)
                    v = trouve(T.texte(t, col)) ? 1 : 0;
                if (v == 1)
                    return true;
                break;
            }
            case Col::ColNature:
                if (refTrouvee(l.nature))
                    return true;
                break;
            case Col::ColDescription:
                if (refTrouvee(l.libelle))
                    return true;
                break;
            case Col::ColCategorie:
                if (refTrouvee(l.categorie))
                    return true;
                break;
            default:
                if (chiffresSeuls && trouve(T.texte(t, col)))
                    return true;
                break;
            }
        }
        return false;
    };
    for (int i = s; i < n; ++i)
        if (contient(i))
            return i;
    if (s > 0)
        for (int i = 0; i <= s; ++i)
            if (contient(i))
                return i;
    return -1;
}

qint32 Compte::CalIndexDebut(const QString &jour, const QString &mois, const QString &annee)
{
    const qint32 k = cleDe(jour, mois, annee);
    qint32 i = CalIndex(jour, mois, annee);
    const qint32 n = ListOperation.nbLignes();
    // The walk comes before the clamps, so that every operation dated on the
    // start date is inside the period.
    if (TriListOperation == 1) {
        while (i > 1 && i - 2 < n && ListOperation.cleDate(i - 2) >= k)
            --i;
    } else if (TriListOperation == -1) {
        while (i < n && ListOperation.cleDate(i) >= k)
            ++i;
    }
    if (i <= 1)
        return 1;
    if (i > n)
        return n;
    return i;
}

qint32 Compte::CalIndexFin(const QString &jour, const QString &mois, const QString &annee)
{
    const qint32 p = CalIndex(jour, mois, annee);
    const qint32 n = ListOperation.nbLignes();
    if (p <= 1)
        return 1;
    if (p < n)
        return p;
    return n;
}

#include "modeleoperations.h"
#include "ordretextes.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>

#include "compte.h"
#include "formescellules.h"

using namespace FormesCellules;

OrdreTextes ordonneTextes(const QStringList &textes)
{
    OrdreTextes r;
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
        return textes.at(a) < textes.at(b);
    });
    return r;
}

namespace {

// Thrown by a comparison once the ordering is abandoned: the sort or merge
// under way stops there, its range left in some order nobody reads.
struct OrdreAbandonne {};

// Work made ahead gives way to the event loop: a thread of the ordering
// runs at a lower priority than the program's others (on Linux a thread's
// priority is its own, and ends with it).
void cedeLaPlace()
{
#ifdef __linux__
    setpriority(PRIO_PROCESS, id_t(gettid()), 10);
#endif
}

// Runs f(0) ... f(n - 1) on as many threads of their own at once (one part
// alone on this one), this one waiting for them; a part with no thread to
// be had is done by this thread. `cede`: the threads give way (work ahead,
// which nobody waits for).
template <class F>
void enParallele(size_t n, bool cede, F &&f)
{
    if (n == 1)
        return f(0);
    std::vector<std::thread> fils;
    fils.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        try {
            fils.emplace_back([&f, k, cede] {
                if (cede)
                    cedeLaPlace();
                f(k);
            });
        } catch (const std::system_error &) {
            f(k);
        }
    }
    for (std::thread &t : fils)
        t.join();
}

} // namespace

SuiviOrdres &suiviOrdres()
{
    static SuiviOrdres suivi;
    return suivi;
}

std::optional<OrdreTable> ordonneTable(TextesTable textes, const QLocale &locale,
                                       const std::atomic<bool> *abandon, bool enAvance)
{
    SuiviOrdres &suivi = suiviOrdres();
    suivi.commencees.fetch_add(1);
    const auto abandonne = [abandon] { return abandon && abandon->load(std::memory_order_relaxed); };
    while (suivi.retenues.load() && !abandonne())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const size_t m = textes.size();
    // A collation key costs microseconds: an account whose every libellé
    // differs (a bank giving each card payment its reference) has as many
    // as operations, each of hundreds of bytes for a long libellé. Each
    // thread makes the keys of its share and puts it in order; the shares
    // are then merged, pairs of them on threads at once. The keys go once
    // the order is made: what sorts and the libellé index need of them is
    // each text's place and which texts collate equal.
    const size_t parts = std::clamp<size_t>(m / 2048, 1, size_t(std::max(QThread::idealThreadCount(), 1)));
    std::vector<int> ordre(m);
    for (size_t i = 0; i < m; ++i)
        ordre[i] = int(i);
    const auto debutPart = [m, parts](size_t k) { return qsizetype(m * k / parts); };
    std::vector<QCollatorSortKey> cles;
    cles.reserve(m);
    {
        // A key is made only by a collator: each share's keys are made
        // into their own list, then moved into `cles` in the texts' order.
        std::vector<std::vector<QCollatorSortKey>> clesParPart(parts);
        std::atomic<bool> arretee{abandonne()};
        enParallele(parts, enAvance, [&](size_t k) {
            QCollator coll{locale};
            coll.setCaseSensitivity(Qt::CaseInsensitive);
            const size_t debut = size_t(debutPart(k)), fin = size_t(debutPart(k + 1));
            std::vector<QCollatorSortKey> &c = clesParPart[k];
            c.reserve(fin - debut);
            QString texte; // one string for every text of the share
            for (size_t i = debut; i < fin; ++i) {
                if ((i & 255) == 0 && (arretee.load(std::memory_order_relaxed) || abandonne())) {
                    arretee.store(true);
                    return;
                }
                textes.copie(i, texte);
                c.push_back(coll.sortKey(texte));
            }
        });
        if (arretee.load() || abandonne()) {
            suivi.abandonnees.fetch_add(1);
            return std::nullopt;
        }
        for (std::vector<QCollatorSortKey> &c : clesParPart)
            for (QCollatorSortKey &cle : c)
                cles.push_back(std::move(cle));
    }
    std::atomic<bool> arretee{false};
    // Each thread looks at the abandon every thousand comparisons.
    const auto surFil = [&](auto &&travail) {
        return [&, travail](size_t k) {
            if (arretee.load(std::memory_order_relaxed))
                return;
            unsigned compte = 0;
            const auto avant = [&](int x, int y) {
                if ((++compte & 1023) == 0 && abandonne())
                    throw OrdreAbandonne{};
                const int c = cles[size_t(x)].compare(cles[size_t(y)]);
                return c != 0 ? c < 0 : textes.vue(size_t(x)) < textes.vue(size_t(y));
            };
            try {
                travail(k, avant);
            } catch (const OrdreAbandonne &) {
                arretee.store(true);
            }
        };
    };
    enParallele(parts, enAvance, surFil([&](size_t k, const auto &avant) {
        std::sort(ordre.begin() + debutPart(k), ordre.begin() + debutPart(k + 1), avant);
    }));
    for (size_t largeur = 1; largeur < parts && !arretee.load(); largeur *= 2) {
        const size_t paires = (parts - largeur + 2 * largeur - 1) / (2 * largeur);
        enParallele(paires, enAvance, surFil([&](size_t j, const auto &avant) {
            const size_t k = j * 2 * largeur;
            std::inplace_merge(ordre.begin() + debutPart(k), ordre.begin() + debutPart(k + largeur),
                               ordre.begin() + debutPart(std::min(k + 2 * largeur, parts)), avant);
        }));
    }
    if (arretee.load() || abandonne()) {
        suivi.abandonnees.fetch_add(1);
        return std::nullopt;
    }
    OrdreTable o;
    o.langue = locale.bcp47Name();
    o.places.resize(m);
    o.classes.resize(m);
    int classe = 0;
    for (size_t p = 0; p < m; ++p) {
        o.places[size_t(ordre[p])] = int(p);
        if (p > 0 && cles[size_t(ordre[p - 1])].compare(cles[size_t(ordre[p])]) != 0)
            ++classe;
        o.classes[p] = classe;
    }
    o.textes = std::move(textes);
#ifdef __GLIBC__
    // The keys of a million texts took hundreds of megabytes, scattered in
    // the threads' heaps: they are given back to the system, not kept for
    // an open account that no longer needs them.
    if (m > 65536) {
        std::vector<QCollatorSortKey>().swap(cles);
        malloc_trim(0);
    }
#endif
    suivi.finies.fetch_add(1);
    return o;
}

void rangeSelonPlaces(std::vector<int> &connus, const std::vector<int> &places, size_t nbPlaces)
{
    // Places are read in their order where they are many, sorted otherwise.
    if (connus.size() * 16 >= nbPlaces) {
        std::vector<int> parPlace(nbPlaces, -1);
        for (int k : connus)
            parPlace[size_t(places[size_t(k)])] = k;
        connus.clear();
        for (int k : parPlace)
            if (k >= 0)
                connus.push_back(k);
    } else {
        std::sort(connus.begin(), connus.end(),
                  [&places](int a, int b) { return places[size_t(a)] < places[size_t(b)]; });
    }
}

std::vector<int> ordonneSelonPlaces(const QStringList &textes, const QCollator &coll, const std::vector<int> &places,
                                    size_t nbPlaces)
{
    const auto avant = [&](int a, int b) {
        const int c = coll.compare(textes.at(a), textes.at(b));
        return c != 0 ? c < 0 : textes.at(a) < textes.at(b);
    };
    std::vector<int> connus, autres;
    for (int k = 0; k < int(places.size()); ++k)
        (places[size_t(k)] >= 0 ? connus : autres).push_back(k);
    rangeSelonPlaces(connus, places, nbPlaces);
    std::sort(autres.begin(), autres.end(), avant);
    std::vector<int> ordre(places.size());
    std::merge(connus.begin(), connus.end(), autres.begin(), autres.end(), ordre.begin(), avant);
    return ordre;
}

// --- Sorts of the operation list --------------------------------------------

struct ModeleOperations::Suites {
    std::mutex verrou;
    bool fait = false;
    std::shared_ptr<const OrdreTable> ordre;
    std::vector<std::function<void(std::shared_ptr<const OrdreTable>)>> enAttente;

    // The order is made (or abandoned): what waited for it runs here.
    void termine(const std::shared_ptr<const OrdreTable> &o)
    {
        std::vector<std::function<void(std::shared_ptr<const OrdreTable>)>> suites;
        {
            const std::lock_guard<std::mutex> v(verrou);
            fait = true;
            ordre = o;
            suites.swap(enAttente);
        }
        for (auto &suite : suites)
            suite(o);
    }
};

void ModeleOperations::commenceOrdre(size_t nbTextes) const
{
    // Only what has not begun yet, for the texts the table holds now; an
    // order begun for fewer texts than asked is abandoned and another one
    // begun.
    const TextesTable &textes = table_.textes();
    if (ordreEnCours_.valid() && textesOrdre_ < nbTextes) {
        abandonneTris();
        ordreEnCours_ = {};
        abandonOrdre_.reset();
    }
    if (ordreEnCours_.valid())
        return;
    auto suites = std::make_shared<Suites>();
    if (ordreTable_ && ordreTable_->langue == QLocale().bcp47Name() && ordreTable_->textes.size() == textes.size()
        && ordreTable_->textes.size() >= nbTextes) {
        std::promise<std::shared_ptr<const OrdreTable>> fait;
        fait.set_value(ordreTable_);
        ordreEnCours_ = fait.get_future().share();
        suites->fait = true;
        suites->ordre = ordreTable_;
    } else {
        abandonOrdre_ = std::make_shared<std::atomic<bool>>(false);
        // Made on the application's threads, which it waits for before it
        // ends: a window that closes meanwhile abandons the order and goes
        // without waiting for its threads to stop and let go of the texts
        // handed to them. What waits for the order runs there once it is
        // made, on the thread that made it.
        auto promesse = std::make_shared<std::promise<std::shared_ptr<const OrdreTable>>>();
        ordreEnCours_ = promesse->get_future().share();
        QThreadPool::globalInstance()->start(
            [promesse, suites, copie = TextesTable(textes), locale = QLocale(), abandon = abandonOrdre_]() mutable {
                std::optional<OrdreTable> o = ordonneTable(std::move(copie), locale, abandon.get(), true);
                const std::shared_ptr<const OrdreTable> fait =
                    o ? std::make_shared<const OrdreTable>(std::move(*o)) : nullptr;
                promesse->set_value(fait);
                suites->termine(fait);
            });
    }
    suites_ = std::move(suites);
    textesOrdre_ = textes.size();
}

void ModeleOperations::prepareTris() const
{
    commenceOrdre(0);
    // The libellé index waiting to be made is made from it there too.
    if (compte_)
        compte_->prepareLbIndex();
}

void ModeleOperations::apresOrdre(size_t nbTextes, std::function<void(std::shared_ptr<const OrdreTable>)> suite) const
{
    commenceOrdre(nbTextes);
    std::shared_ptr<const OrdreTable> fait;
    {
        const std::lock_guard<std::mutex> v(suites_->verrou);
        if (!suites_->fait) {
            suites_->enAttente.push_back(std::move(suite));
            return;
        }
        fait = suites_->ordre;
    }
    QThreadPool::globalInstance()->start([suite = std::move(suite), fait] { suite(fait); });
}

void ModeleOperations::abandonneTris() const
{
    if (abandonOrdre_)
        abandonOrdre_->store(true);
}

ModeleOperations::~ModeleOperations()
{
    // The order's threads no longer speak to this model.
    {
        const std::lock_guard<std::mutex> v(lien_->verrou);
        lien_->modele = nullptr;
    }
    // Nobody will read the order any more: its threads stop at once.
    abandonneTris();
    // Giving back a million texts takes a while: a closing window leaves it
    // to another thread, and the other windows go on meanwhile (the
    // application waits for it before it ends).
    if (table_.textes().size() > 65536) {
        auto rendue = std::make_shared<TableOperations>(std::move(table_));
        QThreadPool::globalInstance()->start([rendue]() mutable { rendue.reset(); });
    }
}

bool ModeleOperations::ordrePret() const
{
    if (ordreEnCours_.valid()) {
        if (ordreEnCours_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        ordreTable_ = ordreEnCours_.get();
        ordreEnCours_ = {};
        abandonOrdre_.reset();
        suites_.reset();
    }
    return ordreTable_ && ordreTable_->langue == QLocale().bcp47Name()
           && table_.textes().size() <= ordreTable_->textes.size() + kTextesHorsOrdre;
}

std::shared_ptr<const OrdreTable> ModeleOperations::ordreTextes() const
{
    if (ordreEnCours_.valid() && ordreEnCours_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        // Its threads give way to every other process: on a busy machine a
        // window waiting for them would wait for all the others. It is made
        // here instead, at the windows' own priority; what waited for the
        // one abandoned is told so and asks again.
        abandonneTris();
        ordreEnCours_ = {};
        abandonOrdre_.reset();
        suites_.reset();
        ordreTable_.reset();
    }
    if (ordreEnCours_.valid()) {
        ordreTable_ = ordreEnCours_.get();
        ordreEnCours_ = {};
        abandonOrdre_.reset();
        suites_.reset();
    }
    if (!ordreTable_ || ordreTable_->langue != QLocale().bcp47Name())
        ordreTable_ = std::make_shared<const OrdreTable>(*ordonneTable(table_.textes(), QLocale()));
    return ordreTable_;
}

bool ModeleOperations::besoinOrdre(int col) const
{
    return (col == ColNature || col == ColDescription || col == ColCategorie)
           && table_.textes().size() > kTextesHorsOrdre;
}

void ModeleOperations::guetteOrdre()
{
    if (ordreGuette_)
        return;
    ordreGuette_ = true;
    // Said from the order's thread to the model's through its event loop,
    // while the model lives (a word posted to a model destroyed meanwhile
    // goes with it).
    apresOrdre(0, [lien = lien_](const std::shared_ptr<const OrdreTable> &) {
        const std::lock_guard<std::mutex> v(lien->verrou);
        if (ModeleOperations *m = lien->modele)
            QMetaObject::invokeMethod(m, [m] { m->ordreArrive(); }, Qt::QueuedConnection);
    });
}

void ModeleOperations::ordreArrive()
{
    ordreGuette_ = false;
    if (triAttendu_ < 0)
        return;
    // Abandoned for another one, made for another locale, or the table has
    // gained many texts since: the next one is waited for the same way.
    if (!ordrePret())
        return guetteOrdre();
    trieAilleurs();
}

struct ModeleOperations::TriAilleurs {
    int col = 0, sens = 1;
    quint64 version = 0;
    std::shared_ptr<const OrdreTable> ordre;
    // Taken from the list: each row's text and table row, in its order.
    std::vector<quint32> refs;
    Ordre lignes;
    int prises = 0; // rows taken so far
    // Worked out: the list's new order, the former row of each new one and
    // the new row of each former one (none moves: all three empty).
    Ordre nouvelOrdre, ancienne, nouvelleDe;
};

void ModeleOperations::trieAilleurs(std::shared_ptr<TriAilleurs> t)
{
    // A large list's sort, even with the order made, is more than a frame
    // of work: what it needs of the list (each row's text of the column and
    // table row, in the list's order) is taken here a part at a time, the
    // event loop going on between parts, and the new order worked out on
    // another thread. A row whose text is not simply one the order holds
    // (a text kept aside, a cheque number, a text written since) has the
    // list sorted here, as any sort.
    constexpr int kParLigne = 65536;
    const int n = nbLignes();
    // Replaced by another sort meanwhile.
    if (triAttendu_ < 0 || (t && (t->col != triAttendu_ || t->sens != sensAttendu_)))
        return;
    if (!t || t->version != version_) {
        // Begun, or begun again on a list changed meanwhile.
        if (!ordrePret())
            return guetteOrdre();
        t = std::make_shared<TriAilleurs>();
        t->col = triAttendu_;
        t->sens = sensAttendu_;
        t->version = version_;
        t->ordre = ordreTable_;
        // Reserved, not filled: each part writes its own share of the fresh
        // memory, a large list's few megabytes not faulted in at once here.
        t->refs.reserve(size_t(n));
        t->lignes.reserve(size_t(n));
    }
    const size_t m = t->ordre->places.size();
    const int col = t->col;
    const int fin = std::min(n, t->prises + kParLigne);
    for (int i = t->prises; i < fin; ++i) {
        const TableOperations::Ligne &l = ligneDe(i);
        const quint32 r = col == ColNature ? l.nature : col == ColDescription ? l.libelle : l.categorie;
        if (TableOperations::estACote(l, col) || TableOperations::estNombre(r) || r >= m)
            return trie(col, t->sens);
        t->refs.push_back(r);
        t->lignes.push_back(ordre_[size_t(i)]);
    }
    t->prises = fin;
    if (fin < n) {
        QMetaObject::invokeMethod(this, [this, t] { trieAilleurs(t); }, Qt::QueuedConnection);
        return;
    }
    QThreadPool::globalInstance()->start([t, lien = lien_] {
        // The rows by their texts' places, stably: a counting sort.
        const std::vector<int> &places = t->ordre->places;
        const int m = int(places.size());
        const auto cle = [&](quint32 r) { return size_t(t->sens < 0 ? m - 1 - places[r] : places[r]); };
        const size_t n = t->refs.size();
        std::vector<int> debut(size_t(m) + 1, 0);
        for (quint32 r : t->refs)
            ++debut[cle(r) + 1];
        for (size_t k = 1; k <= size_t(m); ++k)
            debut[k] += debut[k - 1];
        t->ancienne.resize(n);
        bool deplace = false;
        for (size_t i = 0; i < n; ++i) {
            const int nouvelle = debut[cle(t->refs[i])]++;
            t->ancienne[size_t(nouvelle)] = int(i);
            deplace = deplace || nouvelle != int(i);
        }
        if (deplace) {
            t->nouvelOrdre.resize(n);
            t->nouvelleDe.resize(n);
            for (size_t i = 0; i < n; ++i) {
                const int a = t->ancienne[i];
                t->nouvelOrdre[i] = t->lignes[size_t(a)];
                t->nouvelleDe[size_t(a)] = int(i);
            }
        } else {
            Ordre().swap(t->ancienne);
        }
        std::vector<quint32>().swap(t->refs);
        Ordre().swap(t->lignes);
        const std::lock_guard<std::mutex> v(lien->verrou);
        if (ModeleOperations *modele = lien->modele)
            QMetaObject::invokeMethod(modele, [modele, t] { modele->recoisTri(t); }, Qt::QueuedConnection);
    });
}

void ModeleOperations::recoisTri(const std::shared_ptr<TriAilleurs> &t)
{
    // Replaced by another sort meanwhile.
    if (triAttendu_ != t->col || sensAttendu_ != t->sens)
        return;
    // The list changed while it was worked out: worked out again from the
    // list as it is now.
    if (t->version != version_)
        return ordreArrive();
    triAttendu_ = -1;
    if (!t->ancienne.empty())
        appliqueOrdre(std::move(t->nouvelOrdre), t->ancienne, &t->nouvelleDe);
}

// Collation ranks of the texts of a text column, row by row (list order).
// Each distinct text gets its rank once; the collation keys of the texts
// stay known until the locale changes.
std::vector<int> ModeleOperations::rangsColonne(int col) const
{
    const int n = nbLignes();
    const TableOperations &T = table_;
    // The order of all the table's texts, made ahead on other threads, is
    // used once it is there, and for many texts always (a sort of them
    // that does not wait comes here only once it is there); a few texts
    // are ordered here while it is being made.
    const bool texte = col == ColNature || col == ColDescription || col == ColCategorie;
    const bool avecOrdre = texte && (besoinOrdre(col) || ordrePret());
    if (avecOrdre) {
        // Usually every cell of the column is a text of the table that the
        // order made ahead holds: a row's rank is then its text's place in
        // it, counted among the column's texts only.
        const std::shared_ptr<const OrdreTable> table = ordreTextes();
        const size_t m = table->textes.size();
        std::vector<char> verifiee(m, 0), prise(m, 0);
        std::vector<int> id(static_cast<size_t>(n));
        int i = 0;
        for (; i < n; ++i) {
            const TableOperations::Ligne &l = T.at(ordre_[size_t(i)]);
            const quint32 r = col == ColNature ? l.nature : col == ColDescription ? l.libelle : l.categorie;
            if (TableOperations::estACote(l, col) || TableOperations::estNombre(r) || r >= m)
                break;
            if (!verifiee[r]) {
                if (!TextesTable::memes(table->textes, r, T.textes(), r))
                    break;
                verifiee[r] = 1;
            }
            const int place = table->places[r];
            prise[size_t(place)] = 1;
            id[size_t(i)] = place;
        }
        if (i == n) {
            std::vector<int> rang(m);
            int suivant = 0;
            for (size_t p = 0; p < m; ++p) {
                rang[p] = suivant;
                suivant += prise[p];
            }
            for (int &k : id)
                k = rang[size_t(k)];
            return id;
        }
    }
    // Distinct texts of the column: the table's references and texts kept
    // aside, each given an index into `textes`; natures kept as numbers
    // (cheque numbers, often one per cheque) apart in `nombres`, their
    // index written -1 - j.
    QStringList textes;
    std::vector<qint64> refs; // each text's reference in the table, -1 for the others
    std::vector<quint32> nombres;
    std::vector<int> parRef(T.textes().size(), -1);
    QHash<quint32, int> parNombre;
    QHash<QString, int> parTexte;
    std::vector<int> id(static_cast<size_t>(n));
    int marques[4] = {-1, -1, -1, -1};
    for (int i = 0; i < n; ++i) {
        const int t = ordre_[size_t(i)];
        const TableOperations::Ligne &l = T.at(t);
        int k;
        if (TableOperations::estACote(l, col)) {
            const QString &s = T.aCote(t, col);
            auto it = parTexte.constFind(s);
            if (it == parTexte.constEnd()) {
                it = parTexte.insert(s, int(textes.size()));
                textes.append(s);
                refs.push_back(-1);
            }
            k = it.value();
        } else if (col == ColPointage) {
            int &m = marques[l.marque];
            if (m < 0) {
                m = int(textes.size());
                textes.append(marqueTexte(l.marque));
                refs.push_back(-1);
            }
            k = m;
        } else {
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
                    refs.push_back(r);
                }
                k = m;
            }
        }
        id[size_t(i)] = k;
    }
    QCollator coll{QLocale()};
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    // The texts in collation order, then plain order: the table's texts by
    // their place in the order made ahead, the others (texts kept aside,
    // texts the table gained since) compared with them.
    const std::shared_ptr<const OrdreTable> table =
        avecOrdre ? ordreTextes() : std::make_shared<const OrdreTable>();
    std::vector<int> places(size_t(textes.size()), -1);
    for (qsizetype k = 0; k < textes.size(); ++k) {
        const qint64 r = refs[size_t(k)];
        if (r >= 0 && size_t(r) < table->places.size() && table->textes.vue(size_t(r)) == textes.at(k))
            places[size_t(k)] = table->places[size_t(r)];
    }
    const std::vector<int> ordre = ordonneSelonPlaces(textes, coll, places, table->places.size());
    // Texts of ASCII digits collate digit by digit, as plain order has
    // them: the numbers need no collation key (there may be one per
    // operation), only a place among the other texts.
    std::vector<int> ordreNombres(nombres.size());
    {
        std::vector<quint64> lexique(nombres.size());
        for (size_t j = 0; j < nombres.size(); ++j) {
            // Up to eight digits, each one more than its value, then zeros:
            // a shorter text before the longer ones it begins.
            const int chiffres = TableOperations::chiffresNombre(nombres[j]);
            quint32 v = TableOperations::valeurNombre(nombres[j]);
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
        const auto fin = std::partition_point(prochain, ordreNombres.end(), [&](int jj) {
            const QString d = T.texteDeRef(nombres[size_t(jj)]);
            const int c = coll.compare(d, t);
            return c != 0 ? c < 0 : d < t;
        });
        for (; prochain != fin; ++prochain)
            fusion.push_back(-1 - *prochain);
        fusion.push_back(k);
    }
    for (; prochain != ordreNombres.end(); ++prochain)
        fusion.push_back(-1 - *prochain);
    // Equal texts (a number and the same text kept aside, say) share one
    // rank; two numbers are never equal.
    std::vector<int> rang(size_t(textes.size())), rangNombre(nombres.size());
    const auto rangDe = [&](int e) -> int & { return e >= 0 ? rang[size_t(e)] : rangNombre[size_t(-1 - e)]; };
    for (size_t r = 0; r < fusion.size(); ++r) {
        const int e = fusion[r];
        const bool egal = r > 0 && (e >= 0 || fusion[r - 1] >= 0) && texteDe(e) == texteDe(fusion[r - 1]);
        rangDe(e) = egal ? rangDe(fusion[r - 1]) : int(r);
    }
    for (int &k : id)
        k = k >= 0 ? rang[size_t(k)] : rangNombre[size_t(-1 - k)];
    return id;
}

void ModeleOperations::setColonneTriee(int col)
{
    // The list's order is now another one: a sort still waiting for the
    // order of the texts is given up with it.
    if (col != triAttendu_)
        triAttendu_ = -1;
    if (col == colonneTriee_)
        return;
    colonneTriee_ = col;
    emit triChange();
}

void ModeleOperations::trie(int col, int direction, bool sansAttendre)
{
    if (col < 0 || col >= kNbColonnes)
        return;
    colonneTriee_ = col;
    directions_[col] = direction < 0 ? -1 : 1;
    // Any sort replaces one still waiting for the order of the texts.
    triAttendu_ = -1;
    const int n = nbLignes();
    if (n < 2)
        return;
    if (sansAttendre && besoinOrdre(col) && !ordrePret()) {
        // The order of many texts is still being made (the account has just
        // opened): the windows do not wait for it. The rows stay where they
        // are, the heading already showing the sort; once the order comes,
        // the list as it is then (changes made meanwhile with it) is sorted.
        triAttendu_ = col;
        sensAttendu_ = directions_[col];
        guetteOrdre();
        return;
    }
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
            if constexpr (std::is_same_v<decltype(c), const std::pair<qint32, double>>)
                // A rank that is not a number would break the order's rules.
                elements[size_t(i)] = {c.first, std::isnan(c.second) ? 0.0 : c.second, i};
            else
                elements[size_t(i)] = {qint64(c), 0.0, i};
        }
        bool classee = false;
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
            const quint64 etendue = quint64(haut) - quint64(bas);
            if (etendue <= quint64(std::max(n, 1 << 16))) {
                std::vector<int> places(size_t(etendue) + 2, 0);
                const auto caseDe = [&](int i) {
                    const size_t k = size_t(quint64(elements[size_t(i)].cle) - quint64(bas));
                    return direction < 0 ? size_t(etendue) - k : k;
                };
                for (int i = 0; i < n; ++i)
                    ++places[caseDe(i) + 1];
                for (size_t k = 1; k < places.size(); ++k)
                    places[k] += places[k - 1];
                for (int i = 0; i < n; ++i)
                    ancienne[size_t(places[caseDe(i)]++)] = i;
                classee = true;
            }
        }
        if (!classee) {
            const auto cleAvant = [direction](const ElementTri &a, const ElementTri &b) {
                if (direction < 0)
                    return b.cle < a.cle || (b.cle == a.cle && b.cle2 < a.cle2);
                return a.cle < b.cle || (a.cle == b.cle && a.cle2 < b.cle2);
            };
            const auto estAvant = [&cleAvant](const ElementTri &a, const ElementTri &b) {
                if (cleAvant(a, b))
                    return true;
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
        for (int i = 0; i < n; ++i)
            nouvelOrdre[size_t(i)] = ordre_[size_t(ancienne[size_t(i)])];
        appliqueOrdre(std::move(nouvelOrdre), ancienne);
    };

    const TableOperations &T = table_;
    const auto L = [&](int i) -> const TableOperations::Ligne & { return T.at(ordre_[size_t(i)]); };
    switch (col) {
    case ColDate:
        trieCles([&](int i) {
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
        const std::vector<int> rangs = rangsColonne(col);
        trieCles([&](int i) { return rangs[size_t(i)]; });
        break;
    }
    }
}

std::vector<int> ModeleOperations::rangsSelonDates(int direction) const
{
    // The keys and the rule of trie(ColDate, direction): date, then rank,
    // then the rows' present order.
    const int n = nbLignes();
    std::vector<ElementTri> elements(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int t = ordre_[size_t(i)];
        const double rang = table_.numOrdre(t);
        elements[size_t(i)] = {table_.at(t).cle, std::isnan(rang) ? 0.0 : rang, i};
    }
    const auto cleAvant = [direction](const ElementTri &a, const ElementTri &b) {
        if (direction < 0)
            return b.cle < a.cle || (b.cle == a.cle && b.cle2 < a.cle2);
        return a.cle < b.cle || (a.cle == b.cle && a.cle2 < b.cle2);
    };
    std::sort(elements.begin(), elements.end(), [&cleAvant](const ElementTri &a, const ElementTri &b) {
        return cleAvant(a, b) || (!cleAvant(b, a) && a.index < b.index);
    });
    std::vector<int> rangs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        rangs[size_t(i)] = elements[size_t(i)].index;
    return rangs;
}

bool ModeleOperations::enOrdreDeDates(int direction) const
{
    const int n = nbLignes();
    qint32 cleAvant = 0;
    double rangAvant = 0.0;
    for (int i = 0; i < n; ++i) {
        const int t = ordre_[size_t(i)];
        const qint32 cle = table_.at(t).cle;
        const double r = table_.numOrdre(t);
        const double rang = std::isnan(r) ? 0.0 : r;
        if (i > 0) {
            const bool avant = direction < 0 ? (cleAvant < cle || (cle == cleAvant && rangAvant < rang))
                                             : (cle < cleAvant || (cle == cleAvant && rang < rangAvant));
            if (avant)
                return false;
        }
        cleAvant = cle;
        rangAvant = rang;
    }
    return true;
}

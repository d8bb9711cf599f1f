#include "stockage.h"

#include "compte.h"
#include "disque.h"
#include "grandsblocs.h"
#include "horloge.h"
#include "interruption.h"
#include "lignes.h"
#include "mstockage.h"
#include "reglages.h"
#include "routines.h"
#include "typesfichiers.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <QFuture>
#include <QMutex>
#include <QWaitCondition>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <vector>
#include <algorithm>
#include <cerrno>

#include <unistd.h>

#include "tranches.h"

namespace Stockage {

namespace {

constexpr int kBarreTitre = 23; // title bar height the clamps allow for

void bornesFenetre(const EtatCompte &e, Compte &c, const QRect &zone)
{
    int left = e.left, top = e.top, width = e.width, height = e.height;
    if (!zone.isNull()) {
        const int al = zone.x(), at = zone.y(), aw = zone.width(), ah = zone.height();
        if (left < al)
            left = al;
        if (width > aw)
            width = aw;
        if (qint64(left) + width > qint64(al) + aw)
            left = al + aw - width;
        if (top < at + kBarreTitre)
            top = at + kBarreTitre;
        if (height > ah - kBarreTitre)
            height = ah - kBarreTitre;
        if (qint64(top) + height > qint64(at) + ah + kBarreTitre)
            top = at + ah - height + kBarreTitre;
    }
    c.fenetreLeft = left;
    c.fenetreTop = top;
    c.fenetreWidth = width;
    c.fenetreHeight = height;
}

// The entry forms' limits use the area's width and height alone.
int bordGauche(int v, const QRect &zone)
{
    if (zone.isNull())
        return v;
    if (v < zone.x())
        v = zone.x();
    if (v > zone.width() - 50)
        v = zone.width() - 50;
    return v;
}

int bordHaut(int v, const QRect &zone)
{
    if (zone.isNull())
        return v;
    if (v < zone.y() + kBarreTitre)
        v = zone.y() + kBarreTitre;
    if (v > zone.height() - 50)
        v = zone.height() - 50;
    return v;
}

// Each window's place (the bounds together, each form's corner) still
// where reading brought it goes back as the file gave it.
void remetPlacesLues(const Compte::PlacesLues &lues, EtatCompte &e)
{
    if (!lues.lues)
        return;
    const std::array<int *, 10> places{&e.left, &e.top, &e.width, &e.height, &e.saisieLeft, &e.saisieTop,
                                       &e.saisieAutoMensLeft, &e.saisieAutoMensTop,
                                       &e.saisieAutoAnneeLeft, &e.saisieAutoAnneeTop};
    for (const auto &[debut, fin] : {std::pair{0, 4}, std::pair{4, 6}, std::pair{6, 8}, std::pair{8, 10}}) {
        bool inchangee = true;
        for (int k = debut; k < fin; ++k)
            inchangee = inchangee && *places[size_t(k)] == lues.ecran[size_t(k)];
        if (inchangee)
            for (int k = debut; k < fin; ++k)
                *places[size_t(k)] = lues.fichier[size_t(k)];
    }
}

void remplitListeAuto(ModeleOpAuto &liste, const QList<QStringList> &lignes)
{
    for (const QStringList &cellules : lignes) {
        const int row = liste.ajouteLigne(QStringLiteral(" "));
        liste.setLigne(row, cellules);
    }
}

// Reads bytes [0, taille) of the file into `bloc`, a part per thread;
// false when one part could not be read whole.
bool lisEnParties(int fd, char *bloc, qint64 taille)
{
    if (fd < 0)
        return false;
    constexpr qsizetype kParPartie = qsizetype(1) << 20;
    const auto parties = tranches(taille, kParPartie);
    std::vector<char> entieres(parties.size(), 0);
    surTranches(parties, [&](qsizetype debut, qsizetype fin, int k) {
        qsizetype p = debut;
        while (p < fin) {
            const ssize_t n = ::pread(fd, bloc + p, size_t(fin - p), off_t(p));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            p += n;
        }
        entieres[size_t(k)] = p == fin;
    });
    return std::all_of(entieres.begin(), entieres.end(), [](char e) { return e != 0; });
}

QString messageLecture(const QString &chemin, const QString &detail)
{
    return mStockage::LectureImpossible()
        .arg(Disque::nomDuFichier(chemin), detail);
}

// A file that is no account: one the importer reads is most likely an
// exchange file that was meant for it.
QString messagePasUnCompte(const QString &chemin)
{
    const bool importable =
        !FileTypes::typeDuFichier(chemin, QStringLiteral("text/tab;text/csv")).isEmpty();
    return (importable ? mStockage::PasUnCompteImportable() : mStockage::PasUnCompte())
        .arg(Disque::nomDuFichier(chemin));
}

// The file from its position to its end, as readAll() reads it, but never
// more than `place` bytes: false, with nothing kept, when it holds more (a
// file that grew past the ceiling while it was being opened).
bool lisReste(QFile &fichier, qint64 place, QByteArray &octets)
{
    const qint64 annonce = std::clamp<qint64>(fichier.size() - fichier.pos(), 0, place);
    octets.resize(qsizetype(annonce));
    qint64 lus = 0;
    while (lus < annonce) {
        const qint64 n = fichier.read(octets.data() + lus, annonce - lus);
        if (n <= 0)
            break;
        lus += n;
    }
    octets.truncate(qsizetype(lus));
    // Whatever it holds beyond what it announced, up to the ceiling.
    char tampon[65536];
    for (;;) {
        const qint64 n = fichier.read(tampon, sizeof tampon);
        if (n <= 0)
            return true;
        if (n > place - octets.size()) {
            octets = QByteArray();
            return false;
        }
        octets.append(tampon, qsizetype(n));
    }
}

} // namespace

// --- Reading -------------------------------------------------------------------

namespace {

// The reading path from a parsed file. The operations are moved into the
// list when they are handed over, else copied from the state.
std::optional<int> charge(const EtatCompte &e, TableOperations *operations, Compte &c,
                          const OptionsLecture &options)
{
    c.TriListOperation = e.triListOperation;
    if (e.aLargeurs)
        c.largeursColonnes = e.largeurs;
    if (operations)
        c.ListOperation.ajouteTable(std::move(*operations));
    else
        c.ListOperation.ajouteLignes(e.operations);
    c.setFieldSoldeInit(e.soldeInit);
    c.setFieldSoldeBanque(e.soldeBanque);
    c.joursaisie = e.joursaisie;
    c.moissaisie = e.moissaisie;
    c.anneesaisie = e.anneesaisie;
    c.numerocheque = e.numerocheque;
    remplitListeAuto(c.FieldOpAutoMois, e.autoMois);
    remplitListeAuto(c.FieldOpAutoAnnee, e.autoAnnee);

    gStatJourDebut = e.periodeStat.value(0);
    gStatMoisDebut = e.periodeStat.value(1);
    gStatAnneeDebut = e.periodeStat.value(2);
    gStatJourFin = e.periodeStat.value(3);
    gStatMoisFin = e.periodeStat.value(4);
    gStatAnneeFin = e.periodeStat.value(5);

    const QRect &zone = options.zoneDisponible;
    bornesFenetre(e, c, zone);
    c.SaisieLeft = bordGauche(e.saisieLeft, zone);
    c.SaisieTop = bordHaut(e.saisieTop, zone);
    c.SaisieAutoMensLeft = bordGauche(e.saisieAutoMensLeft, zone);
    c.SaisieAutoMensTop = bordHaut(e.saisieAutoMensTop, zone);
    gSaisieAutoAnneeLeft = bordGauche(e.saisieAutoAnneeLeft, zone);
    gSaisieAutoAnneeTop = bordHaut(e.saisieAutoAnneeTop, zone);
    c.placesLues.lues = true;
    c.placesLues.fichier = {e.left, e.top, e.width, e.height, e.saisieLeft, e.saisieTop,
                            e.saisieAutoMensLeft, e.saisieAutoMensTop, e.saisieAutoAnneeLeft,
                            e.saisieAutoAnneeTop};
    c.placesLues.ecran = {c.fenetreLeft, c.fenetreTop, c.fenetreWidth, c.fenetreHeight,
                          c.SaisieLeft, c.SaisieTop, c.SaisieAutoMensLeft, c.SaisieAutoMensTop,
                          gSaisieAutoAnneeLeft, gSaisieAutoAnneeTop};
    c.gDateAuto = e.gDateAuto;

    if (e.aBudget) {
        c.NbBudget = int(e.listeBudget.size());
        c.ListeBudget = e.listeBudget;
        c.ListeBudget.append(QString()); // upper bound NbBudget
    }

    const std::optional<int> ligne =
        c.termineLecture(e.codesCategories(), options.demandeOpAutos, options.selonLeJour);
    if (ligne) {
        if (options.positionneListe)
            options.positionneListe(*ligne);
        else
            c.placeListeSur(*ligne);
    }
    return ligne;
}

} // namespace

namespace {
ResultatLecture abandon()
{
    ResultatLecture r;
    r.erreur = Erreur::Abandon;
    return r;
}
} // namespace

void chargeEtat(const EtatCompte &e, Compte &c, const OptionsLecture &options)
{
    charge(e, nullptr, c, options);
}

ResultatLecture chargeCompte(const QByteArray &octets, Compte &compte, const OptionsLecture &options)
{
    return chargeCompte(octets, compte, options, {});
}

ResultatLecture chargeCompte(const QByteArray &octets, Compte &compte, const OptionsLecture &options,
                             std::shared_ptr<const void> proprietaire)
{
    ResultatLecture r;
    if (!FichierCompte::estUnCompte(octets)) {
        r.erreur = Erreur::PasUnCompte;
        return r;
    }
    TableOperations operations;
    const EtatCompte etat = FichierCompte::lis(octets, operations, std::move(proprietaire));
    // Given up before the account is touched, when it can be.
    if (Interruption::demandee())
        return abandon();
    r.version = etat.version;
    r.ligneVoulue = charge(etat, &operations, compte, options);
    if (Interruption::demandee())
        return abandon();
    r.echeance = OpsAuto::EcheancePour(compte.gDateAuto, Horloge::aujourdhui());
    return r;
}

std::function<void(const QString &chemin)> apresLesOctets;

ResultatLecture lisCompte(const QString &chemin, Compte &compte, const OptionsLecture &options)
{
    ResultatLecture r;
    if (Interruption::demandee())
        return abandon();
    QFile fichier;
    // The folder the file is read from, taken before it is opened: a
    // folder put in its place during the reading is then another one.
    const Disque::Dossier dossier = Disque::dossierDe(Disque::cibleDe(chemin));
    if (!Disque::existe(chemin)) {
        r.erreur = Erreur::Introuvable;
        r.message = messageLecture(chemin, mStockage::FichierIntrouvable());
        return r;
    }
    QString raison;
    if (!Disque::ouvreEnLecture(fichier, chemin, &raison)) {
        r.erreur = Erreur::Illisible;
        r.message = messageLecture(chemin, raison);
        return r;
    }
    // The file as it is before a byte of it is read: another program that
    // writes it in place while it is read changes its time after this
    // (or, within the tick of it, its bytes, which this state then leaves
    // in doubt), so that the next save finds another program's file and
    // asks, where a state taken after the reading would take that program's
    // file for the one read.
    Disque::Empreinte lue = Disque::empreinteDe(fichier.handle());
    // A file far larger than any account is refused before a byte of it is
    // read: holding it whole and decoding it would freeze the window.
    const auto tropGrand = [&r, &chemin] {
        r.erreur = Erreur::Illisible;
        r.message = messageLecture(chemin, mStockage::FichierTropGrand().arg(
                                               QLocale().toString(Disque::kTailleMaxLue >> 20)));
        return r;
    };
    const qint64 taille = fichier.size();
    if (taille > Disque::kTailleMaxLue)
        return tropGrand();
    // A large file is read into a block of large pages (see GrandsBlocs);
    // the bytes given to the reader only point into it.
    const size_t tailleBloc = taille > 0 ? size_t(taille) : 0;
    char *bloc = tailleBloc >= GrandsBlocs::kSeuil
                     ? static_cast<char *>(GrandsBlocs::alloue(tailleBloc))
                     : nullptr;
    // The block goes with its last holder: the account's table may keep it
    // (an account whose every libellé differs keeps its texts there).
    const std::shared_ptr<const void> gardeBloc(bloc, [tailleBloc](char *p) { GrandsBlocs::libere(p, tailleBloc); });
    QByteArray octets;
    if (bloc) {
        // Each thread reads its own part of the file into the block (and
        // meets its part's fresh pages itself); a part that comes short
        // (the file shrank meanwhile) makes the whole file read again as a
        // stream.
        qint64 lus = lisEnParties(fichier.handle(), bloc, taille) && fichier.seek(taille) ? taille : 0;
        if (lus == 0)
            fichier.seek(0);
        while (lus < taille) {
            const qint64 n = fichier.read(bloc + lus, taille - lus);
            if (n <= 0)
                break;
            lus += n;
        }
        // Whatever the file gained since its size was taken is read too.
        QByteArray reste;
        if (!lisReste(fichier, Disque::kTailleMaxLue - lus, reste))
            return tropGrand();
        octets = reste.isEmpty() ? QByteArray::fromRawData(bloc, lus) : QByteArray(bloc, lus) + reste;
    } else if (!lisReste(fichier, Disque::kTailleMaxLue, octets)) {
        return tropGrand();
    }
    if (fichier.error() != QFileDevice::NoError) {
        r.erreur = Erreur::Illisible;
        r.message = messageLecture(chemin, fichier.errorString());
        return r;
    }
    if (apresLesOctets)
        apresLesOctets(chemin);
    if (Interruption::demandee())
        return abandon();
    // With the place a save puts the account back and the digest of the
    // bytes read (a few milliseconds at 100,000 operations), which alone
    // tells a rewrite within the tick of the file's time.
    lue.cible = Disque::cibleDe(chemin);
    lue.dossier = dossier;
    lue.condensat = Disque::condensatDe(octets);
    lue.condensatConnu = true;
    // Bytes read into the block are kept by it; others (a small file, or
    // one that grew while it was read) by their own array.
    std::shared_ptr<const void> proprietaire = bloc && octets.constData() == bloc
                                                   ? gardeBloc
                                                   : std::make_shared<const QByteArray>(octets);
    r = chargeCompte(octets, compte, options, std::move(proprietaire));
    if (r.erreur == Erreur::PasUnCompte)
        r.message = messagePasUnCompte(chemin);
    if (r.ok())
        r.lue = lue;
    fichier.close();
    octets = QByteArray();
#ifdef __GLIBC__
    // The file's bytes and the reading's buffers are given back to the
    // system: what stays is what the account needs.
    malloc_trim(0);
#endif
    return r;
}

// --- Writing -------------------------------------------------------------------

EtatCompte etatDe(const Compte &c)
{
    return etatDe(c, 1, c.ListOperation.nbLignes());
}

namespace {

// Rows (0-based, in list order) of the range PlageLignes names.
QList<int> lignesDeLaPlage(const ModeleOperations &liste, int premiere, int derniere)
{
    const int total = liste.nbLignes();
    QList<int> rows;
    if (derniere >= 1) {
        const int debut = std::max(premiere, 1);
        const int fin = std::min(derniere, total);
        rows.reserve(std::max(0, fin - debut + 1));
        for (int r = debut; r <= fin; ++r)
            rows.append(r - 1);
    } else {
        const qint64 voulu = -qint64(derniere);
        for (int r : liste.lignesSelectionnees()) {
            if (rows.size() >= voulu)
                break;
            rows.append(r);
        }
    }
    return rows;
}

// Everything the file holds but the operations.
// All but the operations and the initial balance, for a range of the list
// that ends at row `derniere` (1-based).
EtatCompte etatCommun(const Compte &c, int derniere);

EtatCompte etatSansOperations(const Compte &c, const QList<int> &rows, int derniere)
{
    const ModeleOperations &liste = c.ListOperation;
    const int total = liste.nbLignes();
    EtatCompte e = etatCommun(c, derniere);
    const bool toutLaListe = derniere >= 1 && rows.size() == total;
    if (toutLaListe || rows.isEmpty()) {
        e.soldeInit = c.FieldSoldeInit();
    } else {
        // The balance before the oldest exported operation, whatever the
        // direction the list is sorted in.
        int ancienne = rows.first();
        for (int r : rows) {
            if (liste.cleDate(r) < liste.cleDate(ancienne)
                || (liste.cleDate(r) == liste.cleDate(ancienne)
                    && liste.numOrdre(r) < liste.numOrdre(ancienne)))
                ancienne = r;
        }
        const qint64 avant = liste.soldeCentimes(ancienne)
                             + liste.debitCentimes(ancienne) - liste.creditCentimes(ancienne);
        e.soldeInit = FormatLocalCentimes(avant);
    }
    return e;
}

EtatCompte etatCommun(const Compte &c, int derniere)
{
    const int total = c.ListOperation.nbLignes();
    EtatCompte e;
    e.triListOperation = c.TriListOperation;
    e.largeurs = c.largeursColonnes;
    // The bank balance only goes with a range that ends at the last row.
    // An account with no operations ends its (empty) range at its last row too.
    const bool jusquauBout = (derniere >= 1 && std::min(derniere, total) == total) || derniere == total;
    e.soldeBanque = jusquauBout ? c.FieldSoldeBanque() : QString();

    e.joursaisie = c.joursaisie;
    e.moissaisie = c.moissaisie;
    e.anneesaisie = c.anneesaisie;
    e.numerocheque = c.numerocheque;
    for (int r = 0; r < c.FieldOpAutoMois.nbLignes(); ++r)
        e.autoMois.append(c.FieldOpAutoMois.ligne(r));
    for (int r = 0; r < c.FieldOpAutoAnnee.nbLignes(); ++r)
        e.autoAnnee.append(c.FieldOpAutoAnnee.ligne(r));
    e.periodeStat = {gStatJourDebut, gStatMoisDebut, gStatAnneeDebut,
                     gStatJourFin,   gStatMoisFin,   gStatAnneeFin};
    e.left = c.fenetreLeft;
    e.top = c.fenetreTop;
    e.width = c.fenetreWidth;
    e.height = c.fenetreHeight;
    e.saisieLeft = c.SaisieLeft;
    e.saisieTop = c.SaisieTop;
    e.saisieAutoMensLeft = c.SaisieAutoMensLeft;
    e.saisieAutoMensTop = c.SaisieAutoMensTop;
    e.saisieAutoAnneeLeft = gSaisieAutoAnneeLeft;
    e.saisieAutoAnneeTop = gSaisieAutoAnneeTop;
    remetPlacesLues(c.placesLues, e);
    e.gDateAuto = c.gDateAuto;
    const int nb = std::clamp<qsizetype>(c.NbBudget, 0, c.ListeBudget.size());
    e.listeBudget = c.ListeBudget.mid(0, nb);
    return e;
}

// Rows of a table to write, in the order given (table rows).
class OperationsDeLaTable : public FichierCompte::SourceOperations
{
public:
    OperationsDeLaTable(const TableOperations &table, const std::vector<int> &lignes)
        : m_table(table), m_lignes(lignes)
    {
    }
    qsizetype nombre() const override { return qsizetype(m_lignes.size()); }
    void operation(qsizetype ligne, Operation &o) const override
    {
        const int t = m_lignes[size_t(ligne)];
        const TableOperations::Ligne &l = m_table.at(t);
        const TextesTable &textes = m_table.textes();
        for (int k = 0; k < 5; ++k) {
            if (TableOperations::estACote(l, k)) {
                o.textes[size_t(k)] = m_table.aCote(t, k);
            } else if (k == 3 || k == 4 || (k == 2 && !TableOperations::estNombre(l.nature))) {
                o.textes[size_t(k)] = textes.vue(k == 2 ? l.nature : k == 3 ? l.libelle : l.categorie);
            } else {
                o.tampons[size_t(k)] = m_table.texte(t, k);
                o.textes[size_t(k)] = o.tampons[size_t(k)];
            }
        }
        o.centimes = {TableOperations::centimesLus(l.debit), TableOperations::centimesLus(l.credit),
                      TableOperations::centimesLus(l.solde)};
        if (TableOperations::estACote(l, 8)) {
            o.rangTexte = &m_table.aCote(t, 8);
        } else {
            o.rang = m_table.rangFichier(t);
        }
    }

private:
    const TableOperations &m_table;
    const std::vector<int> &m_lignes;
};

// Table rows of list rows.
std::vector<int> lignesDeLaTable(const ModeleOperations &liste, const QList<int> &rows)
{
    std::vector<int> lignes;
    lignes.reserve(size_t(rows.size()));
    for (int r : rows)
        lignes.push_back(liste.indexTable(r));
    return lignes;
}

} // namespace

EtatCompte etatDe(const Compte &c, int premiere, int derniere)
{
    const ModeleOperations &liste = c.ListOperation;
    const QList<int> rows = lignesDeLaPlage(liste, premiere, derniere);
    EtatCompte e = etatSansOperations(c, rows, derniere);
    e.operations.reserve(rows.size());
    for (int r : rows) {
        QStringList cellules;
        cellules.reserve(ModeleOperations::kNbColonnes);
        for (int col = 0; col < ModeleOperations::kNbColonnes; ++col)
            cellules.append(liste.cellule(r, col));
        e.operations.append(std::move(cellules));
    }
    return e;
}

QByteArray SaveOperation(const Compte &compte, int premiere, int derniere)
{
    const ModeleOperations &liste = compte.ListOperation;
    const QList<int> rows = lignesDeLaPlage(liste, premiere, derniere);
    return FichierCompte::ecris(etatSansOperations(compte, rows, derniere),
                                OperationsDeLaTable(liste.table(), lignesDeLaTable(liste, rows)));
}

namespace {
ResultatEcriture termine(Disque::Remplacement &remplacement, const QByteArray &octets)
{
    ResultatEcriture r;
    if (!Disque::termine(remplacement, octets, &r.message)) {
        r.erreur = remplacement.autreFichier ? Erreur::AutreFichier : Erreur::Ecriture;
        r.trouvee = remplacement.trouvee;
    } else
        r.ecrite = remplacement.ecrite;
    return r;
}

ResultatEcriture ecrit(const QString &chemin, const QByteArray &octets, const Disque::Empreinte *attendue,
                       std::shared_ptr<const Disque::Acces> acces = nullptr, const Disque::Choix &choix = {})
{
    Disque::Remplacement remplacement;
    remplacement.attendue = attendue;
    remplacement.choix = choix;
    remplacement.acces = std::move(acces);
    // Where the file was read or last written, whatever links its name
    // has taken since.
    if (attendue)
        remplacement.cible = attendue->cible;
    ResultatEcriture r;
    if (!Disque::prepare(chemin, remplacement, &r.message)) {
        r.erreur = Erreur::Ecriture;
        return r;
    }
    return termine(remplacement, octets);
}
} // namespace

ResultatEcriture ecritFichier(const QString &chemin, const QByteArray &octets)
{
    return ecrit(chemin, octets, nullptr);
}

QString messageEcriture(const QString &chemin, const QString &raison)
{
    const QString nom = Disque::nomDuFichier(chemin);
    return raison.isEmpty() ? mStockage::EcritureImpossibleSansRaison().arg(nom)
                            : mStockage::EcritureImpossible().arg(nom, raison);
}

namespace {

// What the file of an account is made from, taken whole at one moment: the
// bytes can then be made on another thread while the account goes on
// changing. The rows are copied (a few milliseconds at 100,000
// operations); the texts they refer to are shared, not copied.
struct Instantane
{
    EtatCompte etat;          // all but the operations
    TableOperations table;
    std::vector<int> lignes;  // table rows in the list's order
    Marques marques;

    QByteArray octets() const
    {
        return FichierCompte::ecris(etat, OperationsDeLaTable(table, lignes), marques);
    }
};

std::unique_ptr<Instantane> instantaneDe(const Compte &c)
{
    const ModeleOperations &liste = c.ListOperation;
    const int n = liste.nbLignes();
    auto i = std::make_unique<Instantane>();
    // The whole list: the account's own initial balance, and the rows in
    // the list's order taken in one copy.
    i->etat = etatCommun(c, n);
    i->etat.soldeInit = c.FieldSoldeInit();
    i->table = liste.table();
    i->lignes = liste.ordreTable();
    i->marques = Marques::courantes();
    return i;
}

// What one write of an account's file leaves to the next write of that
// file: the file it made (or, when it failed, the one it expected to
// find), once it has ended. A wait for a write may run it on the waiting
// thread rather than on the writing one: the next write waits for this one
// all the same, so that they replace the file in the order they were asked.
struct Suite
{
    QMutex verrou;
    QWaitCondition finie;
    bool fin = false;
    std::optional<Disque::Empreinte> fichier;
    // What the file it made carries (or, when it failed, what it was to
    // carry): what the next write gives its own.
    std::shared_ptr<const Disque::Acces> acces;

    std::optional<Disque::Empreinte> attends(std::shared_ptr<const Disque::Acces> &a)
    {
        QMutexLocker garde(&verrou);
        while (!fin)
            finie.wait(&verrou);
        if (acces)
            a = acces;
        return fichier;
    }
    void termine(const std::optional<Disque::Empreinte> &f, std::shared_ptr<const Disque::Acces> a)
    {
        QMutexLocker garde(&verrou);
        fichier = f;
        acces = std::move(a);
        fin = true;
        finie.wakeAll();
    }
};

struct Ecriture
{
    QFuture<ResultatEcriture> futur;
    std::function<void(const ResultatEcriture &)> echec;
    std::function<void(const ResultatEcriture &)> reussite;
    QString cible; // the file replaced, links followed
    std::shared_ptr<Suite> suite = std::make_shared<Suite>();
    QPointer<Compte> compte;
    const Compte *adresse = nullptr;
    bool reglee = false;
    bool change = false;       // the account signalled a change after the snapshot
    quint64 changements = 0;   // its count of changes at the snapshot
    QList<QMetaObject::Connection> connexions;
};

// Every change the account signals marks the write as older than the
// account, so that its end does not clear bmodif.
void suitLesChangements(Compte &c, const std::shared_ptr<Ecriture> &e)
{
    const auto marque = [e] { e->change = true; };
    for (QAbstractItemModel *m : std::initializer_list<QAbstractItemModel *>{
             &c.ListOperation, &c.FieldOpAutoMois, &c.FieldOpAutoAnnee}) {
        e->connexions << QObject::connect(m, &QAbstractItemModel::dataChanged, marque)
                      << QObject::connect(m, &QAbstractItemModel::rowsInserted, marque)
                      << QObject::connect(m, &QAbstractItemModel::rowsRemoved, marque)
                      << QObject::connect(m, &QAbstractItemModel::modelReset, marque)
                      << QObject::connect(m, &QAbstractItemModel::layoutChanged, marque);
    }
    e->connexions << QObject::connect(&c, &Compte::FieldSoldeInitChanged, marque)
                  << QObject::connect(&c, &Compte::FieldSoldeBanqueChanged, marque);
}

// One thread makes and writes the files, so that saves reach the disk in
// the order they were asked: a second save of an account waits for the
// first without the window waiting.
QThreadPool &fileDEcriture()
{
    static QThreadPool *file = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *file;
}

std::vector<std::shared_ptr<Ecriture>> &ecrituresEnCours()
{
    static std::vector<std::shared_ptr<Ecriture>> e;
    return e;
}

void regle(const std::shared_ptr<Ecriture> &e)
{
    if (e->reglee)
        return;
    e->reglee = true;
    for (const QMetaObject::Connection &c : std::as_const(e->connexions))
        QObject::disconnect(c);
    auto &liste = ecrituresEnCours();
    liste.erase(std::remove(liste.begin(), liste.end(), e), liste.end());
    const ResultatEcriture r = e->futur.result();
    if (!e->compte)
        return;
    if (r.ok()) {
        if (!e->change && e->compte->nbChangements() == e->changements)
            e->compte->bmodif = false;
        if (e->reussite)
            e->reussite(r);
        return;
    }
    if (e->echec)
        e->echec(r);
}

} // namespace

ResultatEcriture enregistreCompteEnFond(const QString &chemin, Compte &compte,
                                        std::function<void(const ResultatEcriture &)> echec,
                                        std::function<void(const ResultatEcriture &)> reussite,
                                        const std::optional<Disque::Empreinte> &attendue,
                                        std::shared_ptr<const Disque::Acces> acces, const Disque::Choix &choix)
{
    auto remplacement = std::make_shared<Disque::Remplacement>();
    remplacement->choix = choix;
    if (attendue)
        remplacement->cible = attendue->cible;
    remplacement->acces = std::move(acces);
    ResultatEcriture r;
    if (!Disque::prepare(chemin, *remplacement, &r.message)) {
        r.erreur = Erreur::Ecriture;
        return r;
    }
    std::shared_ptr<const Instantane> instantane = instantaneDe(compte);
    auto e = std::make_shared<Ecriture>();
    suitLesChangements(compte, e);
    e->changements = compte.nbChangements();
    e->echec = std::move(echec);
    e->reussite = std::move(reussite);
    e->compte = &compte;
    e->adresse = &compte;
    e->cible = remplacement->cible;
    // The account's own write of the file still on its way is no other
    // program's: the file it makes is the one this write expects to find.
    std::shared_ptr<Suite> precedente;
    for (const std::shared_ptr<Ecriture> &autre : ecrituresEnCours())
        if (autre->adresse == &compte && autre->cible == e->cible)
            precedente = autre->suite;
    e->futur = QtConcurrent::run(&fileDEcriture(), [remplacement, instantane = std::move(instantane),
                                                    suite = e->suite, precedente, attendue]() mutable {
        QByteArray octets = instantane->octets();
        instantane.reset(); // the copy goes here, not on the window's thread
        std::optional<Disque::Empreinte> attendu = attendue;
        if (precedente) {
            // The file the earlier write made is the account's, and what
            // it carries is what the account carries now.
            const std::optional<Disque::Empreinte> avant = precedente->attends(remplacement->acces);
            if (attendu && avant)
                attendu = avant;
        }
        remplacement->attendue = attendu ? &*attendu : nullptr;
        ResultatEcriture fin = termine(*remplacement, octets);
        suite->termine(fin.ok() ? std::optional<Disque::Empreinte>(fin.ecrite) : attendu,
                       fin.ok() ? fin.ecrite.acces : remplacement->acces);
        return fin;
    });
    ecrituresEnCours().push_back(e);
    // The account may be gone before its write ends (a window closed while
    // it writes): the end is settled on the thread that asked, through an
    // object that outlives every account, and `regle` finds the account gone.
    static QObject *const fil = new QObject;
    e->futur.then(fil, [e](const ResultatEcriture &) { regle(e); });
    return r;
}

bool ecritureEnCours(const Compte *compte)
{
    const auto &liste = ecrituresEnCours();
    return std::any_of(liste.begin(), liste.end(),
                       [compte](const std::shared_ptr<Ecriture> &e) { return e->adresse == compte; });
}

void attendsEcritures(Compte *compte)
{
    const std::vector<std::shared_ptr<Ecriture>> liste = ecrituresEnCours();
    for (const std::shared_ptr<Ecriture> &e : liste) {
        if (compte && e->adresse != compte)
            continue;
        e->futur.waitForFinished();
        regle(e);
    }
}

ResultatEcriture enregistreCompte(const QString &chemin, Compte &compte,
                                  const std::optional<Disque::Empreinte> &attendue,
                                  std::shared_ptr<const Disque::Acces> acces, const Disque::Choix &choix)
{
    attendsEcritures(&compte);
    const ResultatEcriture r = ecrit(chemin, SaveOperation(compte, 1, compte.ListOperation.nbLignes()),
                                     attendue ? &*attendue : nullptr, std::move(acces), choix);
    if (r.ok())
        compte.bmodif = false;
    return r;
}

QString nomAPart(const QString &nom, const QDate &jour, int n, qsizetype octetsMax)
{
    static constexpr QLatin1StringView kExtension(".tra");
    const QString date = jour.toString(QStringLiteral("dd-MM-yyyy"));
    const QString marque = (n <= 1 ? mStockage::SuffixeModifications().arg(date)
                                   : mStockage::SuffixeModificationsN().arg(date, QString::number(n)))
                           + kExtension;
    QString base = nom.endsWith(kExtension, Qt::CaseInsensitive) ? nom.chopped(kExtension.size()) : nom;
    // Cut by whole characters, a pair of surrogates or a byte kept as one.
    while (!base.isEmpty() && Disque::nomSysteme(base + marque).size() > octetsMax)
        base.chop(base.size() >= 2 && base.back().isLowSurrogate() && base.at(base.size() - 2).isHighSurrogate()
                      ? 2
                      : 1);
    return base + marque;
}

ResultatEcriture enregistreAPart(const QString &chemin, const QString &dossier, const Compte &compte,
                                 const QDate &jour, const Disque::Acces *acces, QString *ecrit,
                                 const Disque::Dossier &dossierDuFichier)
{
    ResultatEcriture r;
    const QString propre = QDir::cleanPath(chemin);
    const QString nom = propre.sliced(propre.lastIndexOf(QLatin1Char('/')) + 1);
    const QByteArray octets = SaveOperation(compte, 1, compte.ListOperation.nbLignes());
    const QString la = dossier.isEmpty() ? propre.first(std::max<qsizetype>(propre.lastIndexOf(QLatin1Char('/')), 1))
                                         : dossier;
    for (int n = 1; n < 1000; ++n) {
        const QString cible = la + QLatin1Char('/') + nomAPart(nom, jour, n);
        bool occupe = false;
        if (Disque::cree(cible, octets, acces, &r.message, &occupe,
                         dossier.isEmpty() ? dossierDuFichier : Disque::Dossier())) {
            r.message.clear();
            r.ecrite = Disque::empreinte(cible);
            if (ecrit)
                *ecrit = cible;
            return r;
        }
        if (!occupe)
            break;
    }
    r.erreur = Erreur::Ecriture;
    return r;
}

Cause causeDe(const ResultatEcriture &r, const QString &chemin)
{
    if (r.ok())
        return Cause::Inconnue;
    const QFileInfo la(chemin);
    if (r.message == mStockage::PasUnFichierOrdinaire() || (la.exists() && !la.isFile()))
        return Cause::PasUnFichier;
    if (r.erreur == Erreur::AutreFichier)
        return Cause::AutreFichier;
    // The disk's refusals come as the reasons raisonSysteme gives each
    // errno, one text to each kind: the kind is read back from them.
    const auto est = [&r](std::initializer_list<int> erreurs) {
        return std::any_of(erreurs.begin(), erreurs.end(),
                           [&r](int e) { return r.message == Disque::raisonSysteme(e); });
    };
    if (est({ENOSPC, EDQUOT}))
        return Cause::DisquePlein;
    if (est({EACCES, EPERM, EROFS}))
        return Cause::EcritureRefusee;
    return r.message.isEmpty() ? Cause::Inconnue : Cause::Systeme;
}

ResultatEcriture exporteCompte(const QString &chemin, const Compte &compte, int premiere, int derniere,
                               const Disque::Choix &choix)
{
    return ecrit(chemin, SaveOperation(compte, premiere, derniere), nullptr, nullptr, choix);
}

} // namespace Stockage

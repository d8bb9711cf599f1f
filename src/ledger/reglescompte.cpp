// The account's rules that its windows apply (declared in compte.h).
#include "compte.h"

#include "lecturesaisie.h"
#include "reglages.h"
#include "routines.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

DrapeauModif &DrapeauModif::operator=(bool valeur)
{
    m_compte->setModifie(valeur);
    return *this;
}

void Compte::setModifie(bool modifie)
{
    if (modifie)
        ++nbChangements_;
    if (bmodif.m_valeur == modifie)
        return;
    bmodif.m_valeur = modifie;
    emit modifieChange(modifie);
}

void Compte::valeursNouveauCompte(const QDate &aujourdhui)
{
    setFieldSoldeInit(FormatLocalCentimes(12345678));
    setFieldSoldeBanque(FormatLocalCentimes(12345678));
    numerocheque = QStringLiteral("123456");
    joursaisie = QString::number(aujourdhui.day());
    moissaisie = QString::number(aujourdhui.month());
    anneesaisie = QString::number(aujourdhui.year());
    // The month before today's: this month's automatic operations come due.
    gDateAuto = aujourdhui.year() * 100 + aujourdhui.month() - 1;
    SaisieLeft = 650;
    SaisieTop = 50;
    SaisieAutoMensLeft = 650;
    SaisieAutoMensTop = 50;
    gSaisieAutoAnneeLeft = 650;
    gSaisieAutoAnneeTop = 50;
    placesLues = PlacesLues();
    TriListOperation = 1;
    // Sorted by ascending date, as an opened account is: the first click on
    // "Date" turns it round.
    TriParDateUp();
    setModifie(false);
}

void PeriodeStatistiquesDuJour(const QDate &aujourdhui)
{
    const QString jour = QString::number(aujourdhui.day());
    const QString mois = QString::number(aujourdhui.month());
    const QString annee = QString::number(aujourdhui.year());
    gStatJourDebut = jour;
    gStatMoisDebut = mois;
    gStatAnneeDebut = annee;
    gStatJourFin = jour;
    gStatMoisFin = mois;
    gStatAnneeFin = annee;
}

bool Compte::basculePointage(int row)
{
    if (row < 0 || row >= ListOperation.nbLignes())
        return false;
    const bool pointee = !ListOperation.estPointee(row);
    ListOperation.setCellule(row, 0, pointee ? QStringLiteral("x") : QStringLiteral(" "));
    CalcSoldeBanque();
    setModifie(true);
    return pointee;
}

namespace {
// A blend darkens each channel by as much as the setting lies below white.
// Two dark colours would go below 0: each channel is held within 0..255.
int melange(int c, quint32 s)
{
    int r = ((c >> 16) & 0xFF) + int((s >> 16) & 0xFF) - 255;
    int g = ((c >> 8) & 0xFF) + int((s >> 8) & 0xFF) - 255;
    int b = (c & 0xFF) + int(s & 0xFF) - 255;
    r = qBound(0, r, 255);
    g = qBound(0, g, 255);
    b = qBound(0, b, 255);
    return (r << 16) | (g << 8) | b;
}
}

int Compte::couleurFondLigne(int row) const
{
    const auto &m = ListOperation;
    if (row < 0 || row >= m.nbLignes())
        return -1;
    const qint64 debit = m.debitCentimes(row);
    const qint64 credit = m.creditCentimes(row);
    int c = 0xFFFFFF;
    if (debit != 0 && credit == 0)
        c = int(gCouleurDebit & 0xFFFFFF);
    else if (credit != 0 && debit == 0)
        c = int(gCouleurCredit & 0xFFFFFF);
    if (row % 2 == 0)
        c = melange(c, gCouleurPaires);
    if (m.estPointee(row))
        c = melange(c, gCouleurPointees);
    return c;
}

int Compte::couleurTexteLigne(int row) const
{
    const auto &m = ListOperation;
    if (row < 0 || row >= m.nbLignes())
        return -1;
    // Only a row ticked in the list ("x") is drawn in the ticked colour; "X",
    // ticked on the bank statement, keeps the list's own.
    return m.cellule(row, 0) == QLatin1String("x") ? int(gCouleurTextePointe & 0xFFFFFF) : -1;
}

bool Compte::saisitSoldeInit(const QString &texte, QString *local)
{
    QString s = texte;
    if (!VerifieMontant(s))
        return false;
    const QString forme = s.isEmpty() ? QString() : FormatLocalCentimes(CDblMontantCentimes(s));
    if (forme != FieldSoldeInit()) {
        setFieldSoldeInit(forme);
        setModifie(true);
    }
    if (local)
        *local = forme;
    return true;
}

namespace {
// The first row of the index not before `libelle` in its order (letter case
// ignored): one libellé is made into a string for each comparison only.
qsizetype rangDans(const IndexLibelles &index, const QString &libelle, const QCollator &ordre)
{
    qsizetype debut = 0, fin = index.size();
    while (debut < fin) {
        const qsizetype milieu = debut + (fin - debut) / 2;
        if (ordre.compare(index.at(milieu), libelle) < 0)
            debut = milieu + 1;
        else
            fin = milieu;
    }
    return debut;
}
} // namespace

int Compte::insereDansLbIndex(IndexLibelles &index, const QString &libelle)
{
    // Texts equal in the index's order are one libellé.
    QCollator ordre{QLocale()};
    ordre.setCaseSensitivity(Qt::CaseInsensitive);
    const qsizetype rang = rangDans(index, libelle, ordre);
    if (rang < index.size() && ordre.compare(index.at(rang), libelle) == 0)
        return -1;
    index.insere(rang, libelle);
    return int(rang);
}

int Compte::ajouteAuLbIndex(const QString &libelle)
{
    if (lbAFaire_ && !lbIndexPret()) {
        // Being made on other threads (begun here when it was not): the
        // libellé waits for it there.
        ListOperation.prepareTris();
        lbAjouts_.append(libelle);
        return -1;
    }
    if (lbAFaire_)
        faisLbIndex();
    return insereDansLbIndex(lbIndex_, libelle);
}

QString Compte::orthographeConnue(const QString &libelle) const
{
    // An index still being made is not waited for: the libellé is written
    // as typed.
    if (!lbIndexPret())
        return libelle;
    const IndexLibelles &index = indexLibelles();
    QCollator ordre{QLocale()};
    ordre.setCaseSensitivity(Qt::CaseInsensitive);
    const qsizetype rang = rangDans(index, libelle, ordre);
    if (rang < index.size()) {
        const QString connue = index.at(rang);
        if (connue.compare(libelle, Qt::CaseInsensitive) == 0)
            return connue;
    }
    return libelle;
}

Compte::EcritureSaisie Compte::enregistreSaisie(oLigne &ligne, quint64 id, bool cheque,
                                                const QString &numero)
{
    EcritureSaisie r;
    const bool nouvelle = id == 0;
    if (nouvelle)
        EcritOperation(ligne);
    else if (!RemplaceOperation(id, ligne))
        return r;
    r.ecrite = true;
    CalcSolde();
    CalcSoldeBanque();
    r.rangLibelle = ajouteAuLbIndex(ligne.description);
    if (nouvelle)
        numerocheque = LectureSaisie::septChiffres(Val(numero) + (cheque ? 1 : 0));
    return r;
}

void Compte::appliqueSoldeInit()
{
    CalcSolde();
    CalcSoldeBanque();
    bModifSoldeInit = false;
}

void Compte::deplaceSaisie(qint32 left, qint32 top)
{
    bmodif = true;
    SaisieLeft = left;
    SaisieTop = top;
}

void Compte::TriParDateDansSonSens()
{
    if (TriListOperation < 0)
        TriParDateDown();
    else
        TriParDateUp();
}

qint32 Compte::chercheSuivant()
{
    if (gLastSearch.isEmpty())
        return -1;
    const qint32 r = Chercher(gLastSearch);
    if (r >= 0)
        indexRecherche = r + 1;
    return r;
}

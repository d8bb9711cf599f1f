/*
 * Builds the automatic operations of an account and writes them into it. The monthly list gives
 * one operation per row for each month; the yearly list gives one per row whose two-digit month
 * codes name that month. VerifieOpAutos runs when an account is read: it repairs gDateAuto, asks
 * EcheancePour how far it lags behind today's month, and then calls the caller's question, catches
 * up through AjouteOpAuto, or does nothing. AjouteOpAuto and EcritOpAutosDuMois both write through
 * EcritOpAutoMois and EcritOpAutoAnnee, which hand each row to Compte::EcritOperation. gDateAuto
 * (year*100+month) is the state all of them read and advance.
 */
#include "opsauto.h"

#include "catalogue.h"
#include "compte.h"
#include "horloge.h"
#include "routines.h"
#include "routines_textes.h"

#include <QStringList>
#include <cmath>

namespace OpsAuto {

namespace {
// The one player slot shared by installeSonBlow and joueSonBlow; it holds an empty function until
// one is installed.
std::function<void()> &sonBlow()
{
    static std::function<void()> joueur;
    return joueur;
}
}

QString MarqueBip() { return QString(QChar(0x266A)); }

QStringList PiecesCodesMois(const QString &codesMois)
{
    QStringList pieces;
    for (int i = 0; i < codesMois.size(); i += 2)
        pieces << codesMois.mid(i, 2);
    return pieces;
}

QString MasqueMois(const QString &codesMois)
{
    QString lettres = routines::kLettresMois();
    // Falls back to the built-in letters when the localised text has fewer than twelve, so
    // lettres.at(m - 1) stays in range.
    if (lettres.size() < 12)
        lettres = Textes::defaut(routines::kLettresMois);
    // Indexed by month number 1..12, with slot 0 unused. A month given twice is still marked once.
    bool choisi[13] = {};
    for (const QString &p : PiecesCodesMois(codesMois)) {
        bool ok = false;
        const int m = p.trimmed().toInt(&ok);
        if (ok && m >= 1 && m <= 12)
            choisi[m] = true;
    }
    QString masque;
    for (int m = 1; m <= 12; ++m)
        masque += choisi[m] ? lettres.at(m - 1) : QChar('.');
    return masque;
}

QString ColonneJourMasque(const QString &jour, const QString &codesMois)
{
    return jour.left(2) + QLatin1Char(' ') + MasqueMois(codesMois);
}

Echeance EcheancePour(int gDateAuto, const QDate &aujourdhui)
{
    // Turns year*100+month into years and twelfths. For example, 202403 gives 2024 + 0.03/0.12 =
    // 2024.25, and 202400 gives 2024.0, the same as 202312.
    auto anneeFraction = [](int v) {
        const double x = v / 100.0;
        const double entier = std::floor(x);
        return entier + (x - entier) / 0.12;
    };
    const double e = anneeFraction(AnneeMois(aujourdhui)) - anneeFraction(gDateAuto);
    // One month is about 0.083. Against today 202403: 202402 gives 0.083, UnMois; 202401 gives
    // 0.167, Question; 202403 or later gives Rien.
    if (e > 0.125)
        return Echeance::Question;
    if (e > 1.0 / 24.0)
        return Echeance::UnMois;
    return Echeance::Rien;
}

bool DateAutoPlausible(int gDateAuto)
{
    if (gDateAuto < 0)
        return false;
    const int annee = gDateAuto / 100;
    const int mois = gDateAuto % 100;
    // The value is not negative here, so the month part lies in 0..99 and only its upper bound
    // needs checking; 202413 is refused.
    return annee >= 1900 && annee <= 2100 && mois <= 12;
}

int DateAutoCorrigee(int gDateAuto, const QDate &aujourdhui)
{
    if (DateAutoPlausible(gDateAuto))
        return gDateAuto;
    // In January this gives a month part of 00: 202401 - 1 = 202400, which EcheancePour reads as
    // December of the year before.
    return AnneeMois(aujourdhui) - 1;
}

Echeance VerifieOpAutos(Compte &compte, const std::function<void()> &demande)
{
    if (compte.FieldOpAutoMois.nbLignes() == 0 && compte.FieldOpAutoAnnee.nbLignes() == 0)
        return Echeance::Rien;
    const QDate aujourdhui = Horloge::aujourdhui();
    // Taken before the correction, which would always make the value plausible.
    const bool plausible = DateAutoPlausible(compte.gDateAuto);
    compte.gDateAuto = DateAutoCorrigee(compte.gDateAuto, aujourdhui);
    Echeance echeance = EcheancePour(compte.gDateAuto, aujourdhui);
    // A damaged month says nothing of what was written: the current month
    // may be in the account already, so the household is asked.
    if (!plausible && echeance == Echeance::UnMois)
        echeance = Echeance::Question;
    switch (echeance) {
    case Echeance::Question:
        if (demande)
            demande();
        break;
    case Echeance::UnMois:
        AjouteOpAuto(compte);
        compte.CalcSolde();
        break;
    case Echeance::Rien:
        break;
    }
    return echeance;
}

// Val's double is truncated toward zero: "3.9" gives 3, and a text with no leading number gives 0.
int entierDe(const QString &texte) { return int(Val(texte.trimmed())); }

void installeSonBlow(std::function<void()> joueur) { sonBlow() = std::move(joueur); }

void joueSonBlow()
{
    if (sonBlow())
        sonBlow()();
}

} // namespace OpsAuto

namespace {
using OpsAuto::entierDe;

// Both row layouts keep the operation's texts in the same columns.
static_assert(int(LigneOpAutoMois::Nature) == int(LigneOpAutoAnnee::Nature)
              && int(LigneOpAutoMois::Libelle) == int(LigneOpAutoAnnee::Libelle)
              && int(LigneOpAutoMois::Categorie) == int(LigneOpAutoAnnee::Categorie)
              && int(LigneOpAutoMois::Debit) == int(LigneOpAutoAnnee::Debit)
              && int(LigneOpAutoMois::Credit) == int(LigneOpAutoAnnee::Credit));

// The operation that row i of either list writes on that day of that month
// (a day past the month's end is lowered to its last day), unticked.
oLigne operationDuMois(const ModeleOpAuto &liste, int i, const QString &jour, const QString &mois,
                       const QString &annee)
{
    oLigne r;
    r.jour = jour;
    const int longueur = NbJoursMois(entierDe(mois), entierDe(annee));
    // For example, day "31" with "02" and "2023" becomes "28", written without a leading zero.
    if (longueur < entierDe(r.jour))
        r.jour = QString::number(longueur);
    r.mois = mois;
    r.annee = annee;
    r.nature = liste.cellule(i, LigneOpAutoMois::Nature);
    r.description = liste.cellule(i, LigneOpAutoMois::Libelle);
    r.code = liste.cellule(i, LigneOpAutoMois::Categorie);
    r.debit = liste.cellule(i, LigneOpAutoMois::Debit);
    r.credit = liste.cellule(i, LigneOpAutoMois::Credit);
    return r;
}
}

void EcritOpAutoMois(Compte &compte, const QString &mois, const QString &annee)
{
    const ModeleOpAuto &liste = compte.FieldOpAutoMois;
    for (int i = 0; i < liste.nbLignes(); ++i) {
        oLigne r = operationDuMois(liste, i, liste.cellule(i, LigneOpAutoMois::Jour).left(2), mois,
                                   annee);
        compte.EcritOperation(r);
    }
}

void EcritOpAutoAnnee(Compte &compte, const QString &mois, const QString &annee)
{
    const ModeleOpAuto &liste = compte.FieldOpAutoAnnee;
    const int leMois = entierDe(mois);
    for (int i = 0; i < liste.nbLignes(); ++i) {
        const QString jour = liste.cellule(i, LigneOpAutoAnnee::JourMasque).left(2);
        const QString codes = liste.cellule(i, LigneOpAutoAnnee::CodesMois);
        // The whole cell must equal the mark; any other column 0 text plays nothing.
        const bool bip = liste.cellule(i, LigneOpAutoAnnee::Marque) == OpsAuto::MarqueBip();
        for (const QString &code : OpsAuto::PiecesCodesMois(codes)) {
            // Each matching code writes one operation, dated with the code's own two digits rather
            // than the mois argument, so a code listed twice writes twice.
            if (entierDe(code) != leMois)
                continue;
            // The day is taken afresh for every month, so that a day lowered
            // for a short month is not carried into a longer one.
            oLigne r = operationDuMois(liste, i, jour, code, annee);
            if (bip)
                OpsAuto::joueSonBlow();
            compte.EcritOperation(r);
        }
    }
    compte.CalcSolde();
}

void EcritOpAutosDuMois(Compte &compte, const QString &mois, const QString &annee)
{
    // Monthly rows come first here, whereas AjouteOpAuto writes the yearly ones first.
    EcritOpAutoMois(compte, mois, annee);
    EcritOpAutoAnnee(compte, mois, annee);
    compte.moissaisie = mois;
    compte.anneesaisie = annee;
    // This can move gDateAuto back: "3" with "2024" sets 202403 whatever it held.
    compte.gDateAuto = qint32(Val(annee) * 100 + Val(mois));
}

bool OpAutosAProposer(const Compte &compte, qint64 mois, qint64 annee)
{
    // gDateAuto 202403 against mois 4, annee 2024 gives 1, so it is offered; mois 3 gives 0.
    // Across years, 202401 against 202312 gives 89.
    return annee * 100 + mois - compte.gDateAuto >= 1;
}

void AjouteOpAuto(Compte &compte)
{
    const QDate aujourdhui = Horloge::aujourdhui();
    const int cible = OpsAuto::AnneeMois(aujourdhui);
    // Repaired first, so the loop never starts from a year outside 1900..2100.
    compte.gDateAuto = OpsAuto::DateAutoCorrigee(compte.gDateAuto, aujourdhui);
    while (compte.gDateAuto < cible) {
        // Stepping by one also passes month parts 13..99 and 00, which the test below skips. For
        // example, going from 202412 to 202501 passes 202413..202500 without writing.
        ++compte.gDateAuto;
        const QString t = QString::number(compte.gDateAuto);
        const QString m = t.right(2);
        // A plausible value has six digits, so the first four are the year and the last two the
        // month; with two digits, text order matches number order.
        const QString y = t.left(4);
        if (m >= QLatin1String("01") && m <= QLatin1String("12")) {
            EcritOpAutoAnnee(compte, m, y);
            EcritOpAutoMois(compte, m, y);
        }
    }
}

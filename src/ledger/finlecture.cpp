// What an account does with itself once a file has been read into it
// (declared in compte.h): storage only turns bytes into the account's state.
#include "compte.h"

#include "horloge.h"
#include "interruption.h"
#include "opsauto.h"
#include "reglages.h"
#include "routines.h"

#include <algorithm>

namespace {

// Row (1-based) the list is placed on when an account opens.
int lignePosition(Compte &c)
{
    const ModeleOperations &liste = c.ListOperation;
    const int n = liste.nbLignes();
    const QDate aujourdhui = Horloge::aujourdhui();
    switch (gPositionListe) {
    case 100: { // the first operation not ticked
        if (c.TriListOperation >= 0) {
            int i = 1;
            while (i < n && EstPointee(liste.cellule(i - 1, 0)))
                ++i;
            return i;
        }
        int i = n;
        while (i > 1 && EstPointee(liste.cellule(i - 1, 0)))
            --i;
        return i;
    }
    case 1000: // today's place in the list
        return c.CalIndex(QString::number(aujourdhui.day()), QString::number(aujourdhui.month()),
                          QString::number(aujourdhui.year()));
    default:
        return gPositionListe;
    }
}

void convertitListe(ModeleOpAuto &liste)
{
    for (int r = 0; r < liste.nbLignes(); ++r) {
        const QString code = liste.cellule(r, 4);
        const QString categorie = categoriePourCode(code);
        if (categorie != code)
            liste.setCellule(r, 4, categorie);
    }
}

} // namespace

std::optional<int> Compte::termineLecture(bool codesCategories,
                                          const std::function<void()> &demandeOpAutos, bool selonLeJour)
{
    if (selonLeJour && gProposeDateJour) {
        const QDate aujourdhui = Horloge::aujourdhui();
        joursaisie = QString::number(aujourdhui.day());
        moissaisie = QString::number(aujourdhui.month());
        anneesaisie = QString::number(aujourdhui.year());
    }

    // Only the sign of the stored direction counts; the sort recomputes the
    // running balances, the bank balance keeps what the file said.
    TriParDateDansSonSens();
    bmodif = false;
    // A reading the program no longer needs (its end has come) stops
    // between its steps; the account is then meant to go unused.
    if (Interruption::demandee())
        return std::nullopt;

    // Where the list stands is taken before the due operations come in: the
    // household finds the list where it left it.
    std::optional<int> ligne;
    if (ListOperation.nbLignes() > 0)
        ligne = lignePosition(*this);

    // Whatever the number of operations: a new account's automatic
    // operations must come due like any other's.
    if (selonLeJour)
        OpsAuto::VerifieOpAutos(*this, demandeOpAutos);

    // Old category codes are converted whatever the number of operations,
    // otherwise they would stay in the file for good; the operations the
    // due check has just written from old automatic rows are converted too.
    if (codesCategories)
        UtiliserLibelleCategories(*this);

    if (Interruption::demandee())
        return ligne;
    InitlbIndex();
    return ligne;
}

void Compte::placeListeSur(int ligne)
{
    const double s = double(ligne) - double(nbLignesVisibles) / 2.0;
    setScrollPosition(s < 0 ? 0 : int(std::min(s, 2147483647.0)));
}

QString categoriePourCode(const QString &code)
{
    const QString cle = code.left(2);
    const int n = std::min<qsizetype>(std::max(0, gNbCategories), gCategories.size());
    for (int j = 0; j < n; ++j) {
        const QString &categorie = gCategories.at(j);
        if (categorie.left(2).compare(cle, Qt::CaseInsensitive) == 0)
            return categorie;
    }
    return code;
}

QString largeursCategorie72(const QString &largeurs)
{
    const QStringList champs = largeurs.split(u',');
    QString texte;
    for (int k = 1; k <= 8; ++k) {
        texte += k == 5 ? QStringLiteral("72") : champs.value(k - 1);
        texte += u',';
    }
    return texte;
}

void UtiliserLibelleCategories(Compte &c)
{
    const bool modifie = c.bmodif;
    ModeleOperations &liste = c.ListOperation;
    for (int r = 0; r < liste.nbLignes(); ++r) {
        const QString code = liste.cellule(r, 4);
        const QString categorie = categoriePourCode(code);
        if (categorie != code)
            liste.setCellule(r, 4, categorie);
    }
    c.largeursColonnes = largeursCategorie72(c.largeursColonnes);
    convertitListe(c.FieldOpAutoMois);
    convertitListe(c.FieldOpAutoAnnee);
    c.bmodif = modifie;
}

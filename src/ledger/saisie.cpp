/*
 * Checks and reads what the entry forms take in. verifie tests a typed libellé, the category
 * choice and two amounts in a fixed order, and returns them cleaned. The smaller helpers read
 * libellé templates, find a template by its menu row, test typed date parts and settle tick marks.
 * The amount checks take the locale's marks once per call and pass them to every step, so
 * cleaning, the ceiling test and the display form all read the same marks.
 */
#include "saisie.h"

#include "erreurs.h"
#include "lecturesaisie.h"
#include "montant.h"
#include "routines.h"

#include <cmath>

namespace Saisie {

namespace {
// The display form of a stored amount; nothing for zero.
QString montantDuModele(const QString &stocke)
{
    // A stored "0.00" gives a display text that reads as 0 cents, so the template carries "" and
    // fills no field; any other amount keeps its display form.
    const QString d = AfficheMontantStocke(stocke);
    return CDblMontantCentimes(d) == 0 ? QString() : d;
}

// An amount the check has cleaned, when it lies within the ceiling.
bool nettoyeDansLePlafond(const QString &montant, const Marques &marques)
{
    // A text the exact reading cannot take counts as outside the ceiling, not inside it.
    const std::optional<Montant> m = Montant::depuisLocalExact(montant, marques);
    return m && centimesDansLePlafond(m->centimes());
}
}

QString message(Erreur e)
{
    switch (e) {
    case Erreur::Aucune: return QString();
    case Erreur::Libelle: return Erreurs::erreur06();
    case Erreur::Categorie: return Erreurs::erreur07();
    case Erreur::Montants: return Erreurs::erreur08();
    case Erreur::Montant: return Erreurs::erreur10();
    case Erreur::MontantTropGrand: return Erreurs::MontantTropGrand();
    }
    return QString();
}

bool dansLePlafond(const QString &tape)
{
    const Marques marques = Marques::courantes();
    // VerifieMontant rewrites its argument, so the check runs on a copy and the typed text is left
    // as it was.
    QString s = tape;
    return !VerifieMontant(s, marques) || nettoyeDansLePlafond(s, marques);
}

Resultat verifie(const Champs &champs)
{
    Resultat r;
    // A refusal returns the result with only its error set; the libellé and the amounts stay
    // empty.
    auto refus = [&r](Erreur e) {
        r.erreur = e;
        return r;
    };
    if (champs.libelle.isEmpty())
        return refus(Erreur::Libelle);
    if (!champs.categorieChoisie)
        return refus(Erreur::Categorie);
    QString debit = champs.debit;
    QString credit = champs.credit;
    if (debit.isEmpty() && credit.isEmpty())
        return refus(Erreur::Montants);
    const Marques marques = Marques::courantes();
    if (!VerifieMontant(debit, marques) || !VerifieMontant(credit, marques))
        return refus(Erreur::Montant);
    // The ceiling is tested on the texts VerifieMontant has already rewritten, so it sees the
    // cleaned amount rather than the raw typing.
    if (!nettoyeDansLePlafond(debit, marques) || !nettoyeDansLePlafond(credit, marques))
        return refus(Erreur::MontantTropGrand);
    r.libelle = LectureSaisie::sansSeparateurs(champs.libelle);
    r.debit = Montant::depuisLocal(debit, marques).affichage(marques);
    r.credit = Montant::depuisLocal(credit, marques).affichage(marques);
    return r;
}

Modele lisModele(const QString &ligne)
{
    // value() gives "" for a missing field, so "Loyer\tLogement" yields an empty nature and no
    // amounts.
    const QStringList c = ligne.split(u'\t');
    Modele m;
    m.libelle = c.value(0);
    m.categorie = c.value(1);
    m.nature = c.value(2);
    m.debit = montantDuModele(c.value(3));
    m.credit = montantDuModele(c.value(4));
    return m;
}

int indexModele(const QStringList &modeles, int nb, int rangMenu, const QString &libelle)
{
    const int n = qMin<int>(nb, int(modeles.size()));
    auto libelleDe = [&modeles](int k) { return modeles.at(k).section(u'\t', 0, 0); };
    // The menu row is kept only while it still holds the same libellé. Otherwise the earliest
    // match wins, so with two templates named alike the first index is returned.
    if (rangMenu >= 0 && rangMenu < n && libelleDe(rangMenu) == libelle)
        return rangMenu;
    for (int k = 0; k < n; ++k)
        if (libelleDe(k) == libelle)
            return k;
    return -1;
}

bool moisValide(const QString &texte)
{
    const double mois = LectureSaisie::nombre(texte);
    // The test is on a double, so a fraction such as 2.5 passes.
    return mois >= 1 && mois <= 12;
}

bool anneeValide(const QString &texte)
{
    const double annee = LectureSaisie::nombre(texte);
    return annee >= kPremiereAnnee && annee <= kDerniereAnnee;
}

bool estJourDuCalendrier(double jour, double mois, double annee)
{
    // Whole numbers only: a field of digits and blanks never gives another.
    const auto entier = [](double v) { return v == std::floor(v); };
    // NaN fails the whole-number test. The ranges are checked before the casts, so NbJoursMois
    // only gets a month from 1 to 12 and a year within the bounds.
    if (!entier(jour) || !entier(mois) || !entier(annee) || annee < kPremiereAnnee || annee > kDerniereAnnee
        || mois < 1 || mois > 12)
        return false;
    return jour >= 1 && jour <= NbJoursMois(qint32(mois), qint32(annee));
}

bool jourValide(const QString &texte, int joursDuMois)
{
    const double jour = LectureSaisie::nombre(texte);
    return jour >= 1 && jour <= joursDuMois;
}

bool estNumeroCheque(const QString &nature)
{
    // Only the first character counts, so "12a" is taken for a cheque's number.
    return !nature.isEmpty() && nature.at(0) >= u'0' && nature.at(0) <= u'9';
}

QString marquePointage(const QString &marque, const QString &marqueAuChargement)
{
    // Every other pair comes back unchanged: "x" loaded as "" stays "x", and an unticked "" stays
    // "".
    return marque == QLatin1String("x") && marqueAuChargement == QLatin1String("X")
               ? QStringLiteral("X") : marque;
}

} // namespace Saisie

#pragma once
// The rules of entering an operation that the entry window and the
// automatic-operation forms share: the check of the libellé, the category and
// the two amounts, and the libellé templates of the settings.
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Saisie {

// What the check found wrong; each is one of the program's error messages.
enum class Erreur {
    Aucune,
    Libelle,     // no libellé (Erreurs::erreur06)
    Categorie,   // no category chosen (erreur07)
    Montants,    // neither a debit nor a credit (erreur08)
    Montant,     // an amount that is not one (erreur10)
    MontantTropGrand // beyond the ceiling (MontantTropGrand)
};

// The largest amount an entry form takes, in cents (99 999 999,99 either
// way): the statistics tables and the budget hold none larger.
inline constexpr qint64 kPlafondCentimes = 9'999'999'999;
inline constexpr bool centimesDansLePlafond(qint64 centimes)
{
    return centimes <= kPlafondCentimes && centimes >= -kPlafondCentimes;
}

// The message of an error, in the program's texts; empty for Aucune.
QString message(Erreur e);

// The libellé, category and amounts of an operation as typed. Blanks are
// something typed: a form that takes a lone space for nothing clears it first.
struct Champs {
    QString libelle;
    bool categorieChoisie = false;
    QString debit;
    QString credit;
};

// What the check makes of them: the libellé with its tabs and line breaks as
// spaces (the account file is tab- and line-separated), the amounts in their
// display form ("" for none).
struct Resultat {
    Erreur erreur = Erreur::Aucune;
    QString libelle;
    QString debit;
    QString credit;
    bool ok() const { return erreur == Erreur::Aucune; }
};

// Whether a typed amount that the amount check accepts lies within the
// ceiling; one it refuses is not an amount, and not beyond it.
bool dansLePlafond(const QString &tape);

// Checks in the order the forms report: libellé, category, one amount at
// least, then the debit and the credit, then their ceiling. An amount is
// written as the number typed, rounded to the cent, never as another one.
Resultat verifie(const Champs &champs);

// The entry window's date parts as typed, read as numbers (a fraction with the
// locale's decimal mark counts): a month from 1 to 12, a year from 1900 to
// 2100, a day from 1 to the length of its month.
bool moisValide(const QString &texte);
bool anneeValide(const QString &texte);
bool jourValide(const QString &texte, int joursDuMois);
// The years an operation's date may lie in, whatever brings it (the entry
// window, an import).
constexpr int kPremiereAnnee = 1900;
constexpr int kDerniereAnnee = 2100;
// Whether the numbers make a day of the calendar within those years.
bool estJourDuCalendrier(double jour, double mois, double annee);

// Whether a nature is a cheque's number: the list tells a cheque from a nature
// by its first character, a digit. A cheque whose number (separators removed)
// is not one is refused.
bool estNumeroCheque(const QString &nature);

// The tick mark written for an operation from the form's mark: a row ticked
// in an earlier session ("X") that the form still shows ticked ("x") keeps
// its "X".
QString marquePointage(const QString &marque, const QString &marqueAuChargement);

// A libellé template of the settings: "libellé\tcatégorie\tnature\tdébit\tcrédit",
// amounts in the stored form.
struct Modele {
    QString libelle;
    QString categorie;
    QString nature;
    QString debit;    // display form; "" when nothing or zero
    QString credit;
};
Modele lisModele(const QString &ligne);

// The template a libellé menu's row stands for: the one at that row of the
// settings (the first `nb` of `modeles`) while it still holds that libellé,
// otherwise the first template with that libellé; -1 when none has it.
int indexModele(const QStringList &modeles, int nb, int rangMenu, const QString &libelle);

// One amount field as templates are chosen in a row (browsing the menu
// with the arrow keys chooses each one it passes): an empty field takes the
// template's amount, and an amount a template put there is replaced by the
// next template's, or cleared when that one has none; what was typed, or
// loaded from an operation, stays.
class MontantDeModele
{
public:
    // The field's text once a template whose amount is `duModele` ("" for
    // none) is chosen, the field holding `champ`.
    QString apres(const QString &champ, const QString &duModele)
    {
        if (!champ.isEmpty() && champ != m_pose) {
            m_pose.clear();
            return champ;
        }
        m_pose = duModele;
        return duModele;
    }
    // The field was typed into, or filled otherwise than by a template.
    void oublie() { m_pose.clear(); }

private:
    QString m_pose; // what the last template put in the field, "" for nothing
};

} // namespace Saisie

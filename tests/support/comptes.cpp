/*
 * Builds rows of test accounts as lists of texts: mark, date, nature, label, category, debit and
 * credit, plus an optional empty column and a rank. A FormeCompte chooses between pseudo-random
 * content from a fixed seed, which repeats on every call, and patterns driven by the row index and
 * optional callbacks. Two shared lists and formeTextesVaries supply names that differ only in
 * case, odd natures and amounts with a stray group mark.
 */
#include "comptes.h"

#include "routines.h"

#include <algorithm>

namespace {

const char *const kLibelles[] = {"Boulangerie", "Supermarché", "Loyer", "Électricité", "Salaire",
                                 "Pharmacie", "Café", "Essence", "Assurance habitation", "Téléphone",
                                 "Cinéma", "Librairie", "Impôts", "Garage", "Crèche"};
const char *const kCategories[] = {"Alimentation", "Logement", "Santé", "Transport",
                                   "Loisirs", "Salaire", "Impôts", ""};

} // namespace

QList<QStringList> operationsGenerees(int n, const FormeCompte &f)
{
    QList<QStringList> lignes;
    lignes.reserve(n);
    // A linear congruential generator seeded with 12345. Each draw keeps bits 8 to 31 of the
    // state, a value below 2^24.
    quint32 alea = 12345;
    auto suivant = [&alea] {
        alea = alea * 1103515245u + 12345u;
        return (alea >> 8) & 0xFFFFFF;
    };
    const QString pointee = f.marque;
    const QString nonPointee = QStringLiteral(" ");
    QDate avant;
    int rang = 0;
    for (int i = 0; i < n; ++i) {
        // With parJour = 3, rows 0 to 2 fall on debut + 1 and row 3 on debut + 2. Otherwise rows
        // spread over f.jours days: n = 4 and jours = 10 give offsets 0, 2, 5 and 7.
        const QDate jour = f.parJour > 0 ? f.debut.addDays(1 + i / f.parJour)
                                         : f.debut.addDays(qint64(i) * f.jours / std::max(n, 1));
        // The rank counts rows within a day and starts again at 1 on each new date. avant starts
        // invalid, so the first row gets 1.
        rang = jour == avant ? rang + 1 : 1;
        avant = jour;

        QString marque, nature, libelle, categorie, montant;
        bool credit;
        if (f.auHasard) {
            const quint32 r = suivant();
            // r % 10 == 0 implies r % 5 == 0, so every random credit is also marked.
            credit = r % 10 == 0;
            marque = r % 5 == 0 ? pointee : nonPointee;
            nature = r % 7 == 3 ? QString::number(1000000 + i % 9000000) : QStringLiteral("CB");
            libelle = QString::fromUtf8(kLibelles[(r >> 4) % 15]);
            categorie = QString::fromUtf8(kCategories[(r >> 9) % 8]);
            // Credits draw 100000 to 399999 and debits 50 to 25049, both passed to
            // FormatMontantCentimes.
            montant = FormatMontantCentimes(credit ? 100000 + r % 300000 : 50 + r % 25000);
        } else {
            credit = f.creditSur > 0 && i % f.creditSur == 0;
            marque = f.pointeeSur > 0 && i % f.pointeeSur == f.pointeeReste ? pointee : nonPointee;
            nature = f.chequeSur > 0 && i % f.chequeSur == 0 ? QString::number(1000000 + i)
                     : f.nature                              ? f.nature(i)
                                                             : QStringLiteral("Carte");
            // f.libelles is used as a divisor and must not be zero.
            libelle = f.libelle.arg(i % f.libelles);
            categorie = f.categorie ? f.categorie(i) : QStringLiteral("Divers");
            // The default amount for row 5 is "6,15": 1 + 5 % 997 gives 6 and 10 + 5 % 90 gives
            // 15.
            montant = f.montant ? f.montant(i, credit)
                                : QString::number(1 + i % 997) + QLatin1Char(',') + QString::number(10 + i % 90);
        }

        // A credit leaves the debit column empty, and a debit leaves the credit column empty.
        QStringList l{marque, jour.toString(QStringLiteral("dd/MM/yyyy")), nature, libelle, categorie,
                      credit ? QString() : montant, credit ? montant : QString()};
        // Every form except Aucun adds an empty eighth column and then the rank, making nine
        // columns.
        switch (f.rangs) {
        case FormeCompte::Rangs::DansLeJour:
            l << QString() << QString::number(rang);
            break;
        case FormeCompte::Rangs::UnADeuxTrois:
            l << QString() << QString::number(1 + i % 3);
            break;
        case FormeCompte::Rangs::Un:
            l << QString() << QStringLiteral("1");
            break;
        case FormeCompte::Rangs::Aucun:
            break;
        }
        lignes.append(l);
    }
    return lignes;
}

const QStringList kCategoriesVariees = {QStringLiteral("Alimentation"), QStringLiteral("Loisirs"),
                                        QStringLiteral("Santé"), QStringLiteral("loisirs"),
                                        QStringLiteral("Logement")};
const QStringList kNaturesVariees = {QStringLiteral("Cheque"), QStringLiteral("Carte"),
                                     QStringLiteral("Virement"), QStringLiteral("carte")};

FormeCompte formeTextesVaries()
{
    FormeCompte f;
    f.debut = QDate(2004, 1, 1);
    f.auHasard = false;
    f.pointeeSur = 3;
    f.creditSur = 3;
    f.chequeSur = 7;
    f.libelles = 500;
    f.categorie = [](int i) {
        static const QStringList c = {"Alimentation", "ALIMENTATION", "loisirs", "Santé", "SANTÉ",
                                      "Inconnue", "", "Logement", "alimentation", "Autre"};
        return c.at(i % c.size());
    };
    f.nature = [](int i) {
        static const QStringList n = {"Carte", "CARTE", "Virement", "Retrait", "12,5", " 42 ", "", "carte"};
        return n.at(i % n.size());
    };
    // Row 0 gives "1 100,10", with a space as group mark. Row 1 gives 101 + 7919 = 8020 centimes.
    f.montant = [](int i, bool) {
        // Now and then a grouping mark the locale does not write.
        return i % 11 == 0 ? QStringLiteral("1 %1,%2").arg(100 + i % 900).arg(10 + i % 90)
                           : FormatMontantCentimes(qint64(101 + (i * 7919) % 250000));
    };
    return f;
}

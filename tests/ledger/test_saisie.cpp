// The entry check and the libellé templates the entry window and the
// automatic-operation forms share.
#include <QtTest>

#include "erreurs.h"
#include "saisie.h"

class TestSaisie : public QObject
{
    Q_OBJECT
private slots:
    // init runs before every test function, so each one starts under the French locale that the
    // expected texts assume: a decimal comma and U+202F (narrow no-break space) as the group
    // separator.
    void init() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    // Puts the C locale back once all tests have run, so the French default set by init does not
    // outlast this test case.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void verifie_data()
    {
        // The first four columns are the input of Saisie::verifie. The boolean tells whether a
        // category was chosen. The three *Ecrit columns are compared only when erreur is Aucune,
        // so the failing rows leave them empty.
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<bool>("categorie");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<int>("erreur");
        QTest::addColumn<QString>("libelleEcrit");
        QTest::addColumn<QString>("debitEcrit");
        QTest::addColumn<QString>("creditEcrit");
        using E = Saisie::Erreur;
        // A debit of "12,5" comes back with two decimals, "12,50", and the credit left empty stays
        // empty.
        QTest::newRow("débit") << "Loyer" << true << "12,5" << "" << int(E::Aucune) << "Loyer" << "12,50" << "";
        // A point is read as the decimal mark even under the French locale. "1200.5" is written
        // grouped and with a comma: 1, U+202F, 200,50.
        QTest::newRow("crédit, point du pavé") << "Paie" << true << "" << "1200.5" << int(E::Aucune)
                                               << "Paie" << "" << QString::fromUtf8("1\u202F200,50");
        // Each tab and each newline in the libellé becomes one space, so "A\tB\nC" is written "A B
        // C".
        QTest::newRow("tabulation et retour dans le libellé")
            << "A\tB\nC" << true << "1" << "" << int(E::Aucune) << "A B C" << "1,00" << "";
        // An empty libellé gives Libelle even though a debit is present.
        QTest::newRow("sans libellé") << "" << true << "1" << "" << int(E::Libelle) << "" << "" << "";
        // The libellé is checked before the category, the category before the amounts.
        QTest::newRow("ni libellé ni catégorie") << "" << false << "" << "" << int(E::Libelle) << "" << "" << "";
        // With a libellé but no category, the error is Categorie even though an amount was typed.
        QTest::newRow("sans catégorie") << "Loyer" << false << "1" << "" << int(E::Categorie) << "" << "" << "";
        // Both amounts empty gives Montants, which is distinct from Montant (an unreadable
        // amount).
        QTest::newRow("sans montant") << "Loyer" << true << "" << "" << int(E::Montants) << "" << "" << "";
        // A single blank in the debit is enough to avoid Montants, yet the written debit comes
        // back empty.
        QTest::newRow("blancs: quelque chose") << "Loyer" << true << " " << "" << int(E::Aucune) << "Loyer" << "" << "";
        // "12a" is not an amount, so the result is Montant.
        QTest::newRow("débit faux") << "Loyer" << true << "12a" << "" << int(E::Montant) << "" << "" << "";
        // A bad credit fails too: "1,2,3" has two marks, so the result is Montant even though the
        // debit "1" is fine.
        QTest::newRow("crédit faux") << "Loyer" << true << "1" << "1,2,3" << int(E::Montant) << "" << "" << "";
        // The ceiling, either way; the number written is the one typed.
        QTest::newRow("plafond") << "L" << true << "99999999,99" << "-99 999 999,99" << int(E::Aucune) << "L"
                                 << QString::fromUtf8("99\u202F999\u202F999,99")
                                 << QString::fromUtf8("-99\u202F999\u202F999,99");
        // Eight integer digits plus two decimals come back digit for digit, with no loss from
        // rounding.
        QTest::newRow("sous le plafond, chiffres exacts") << "L" << true << "98765432,17" << "" << int(E::Aucune)
                                                          << "L" << QString::fromUtf8("98\u202F765\u202F432,17") << "";
        // 100000000 is one cent over the ceiling of 99 999 999,99, so the result is
        // MontantTropGrand.
        QTest::newRow("débit au-delà") << "L" << true << "100000000" << "" << int(E::MontantTropGrand) << "" << "" << "";
        // The credit side is bounded by its absolute value as well: a negative credit one cent
        // past the ceiling is refused.
        QTest::newRow("crédit au-delà") << "L" << true << "" << "-100 000 000,00" << int(E::MontantTropGrand)
                                        << "" << "" << "";
        // 99999999,995 rounds to 100 000 000,00 at two decimals. The rounding therefore happens
        // before the ceiling test.
        QTest::newRow("arrondi au-delà") << "L" << true << "99999999,995" << "" << int(E::MontantTropGrand)
                                         << "" << "" << "";
        // Very long digit strings count as too large rather than as unreadable.
        QTest::newRow("vingt chiffres") << "L" << true << "12345678901234567890" << "" << int(E::MontantTropGrand)
                                        << "" << "" << "";
        // Sixteen integer digits with decimals give MontantTropGrand as well, not Montant.
        QTest::newRow("seize chiffres") << "L" << true << "1234567890123456,78" << "" << int(E::MontantTropGrand)
                                        << "" << "" << "";
        // Not an amount comes first.
        QTest::newRow("au-delà et faux") << "L" << true << "999999999" << "x" << int(E::Montant) << "" << "" << "";
    }
    // Each row of verifie_data is run through Saisie::verifie and checked against the expected
    // error, then against the three written fields.
    void verifie()
    {
        QFETCH(QString, libelle);
        QFETCH(bool, categorie);
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        QFETCH(int, erreur);
        // The brace initialiser gives the fields in the order libellé, category chosen, debit,
        // credit.
        const Saisie::Resultat r = Saisie::verifie({libelle, categorie, debit, credit});
        QCOMPARE(int(r.erreur), erreur);
        // ok() must be true exactly when the error is Aucune.
        QCOMPARE(r.ok(), erreur == int(Saisie::Erreur::Aucune));
        // On failure the written fields are not compared.
        if (!r.ok())
            return;
        QTEST(r.libelle, "libelleEcrit");
        QTEST(r.debit, "debitEcrit");
        QTEST(r.credit, "creditEcrit");
    }

    // Each Saisie::Erreur maps to its own Erreurs text. Aucune gives a null QString, not a
    // message.
    void messages()
    {
        QCOMPARE(Saisie::message(Saisie::Erreur::Aucune), QString());
        QCOMPARE(Saisie::message(Saisie::Erreur::Libelle), Erreurs::erreur06());
        QCOMPARE(Saisie::message(Saisie::Erreur::Categorie), Erreurs::erreur07());
        QCOMPARE(Saisie::message(Saisie::Erreur::Montants), Erreurs::erreur08());
        QCOMPARE(Saisie::message(Saisie::Erreur::Montant), Erreurs::erreur10());
        QCOMPARE(Saisie::message(Saisie::Erreur::MontantTropGrand), Erreurs::MontantTropGrand());
    }

    void modele()
    {
        // A template line is tab-separated in the order libellé, category, nature, debit, credit.
        // Here "45.5" is rewritten in the locale as "45,50".
        const Saisie::Modele m = Saisie::lisModele(QStringLiteral("EDF\tMaison\tPrélèvement\t45.5\t0"));
        QCOMPARE(m.libelle, QStringLiteral("EDF"));
        QCOMPARE(m.categorie, QStringLiteral("Maison"));
        QCOMPARE(m.nature, QStringLiteral("Prélèvement"));
        QCOMPARE(m.debit, QStringLiteral("45,50"));
        QCOMPARE(m.credit, QString());   // zero: nothing to fill in
        // A line with no tab fills only the libellé; the other fields are left empty.
        const Saisie::Modele court = Saisie::lisModele(QStringLiteral("Seul"));
        QCOMPARE(court.libelle, QStringLiteral("Seul"));
        QVERIFY(court.categorie.isEmpty() && court.debit.isEmpty() && court.credit.isEmpty());

        // A typed amount stays; an empty field takes the template's.
        Saisie::MontantDeModele tape, vide;
        // apres(typed, from template) keeps a non-empty typed amount and ignores the template's
        // amount.
        QCOMPARE(tape.apres(QStringLiteral("3"), QStringLiteral("45,50")), QStringLiteral("3"));
        // A typed amount is kept even when the template has no amount.
        QCOMPARE(tape.apres(QStringLiteral("3"), QString()), QStringLiteral("3"));
        // Only an empty field takes the template's amount.
        QCOMPARE(vide.apres(QString(), QStringLiteral("45,50")), QStringLiteral("45,50"));
    }

    void indexModele_data()
    {
        // nb is how many template lines are in use and rang is the index held before. The function
        // returns the index to use for the libellé, or -1.
        QTest::addColumn<int>("nb");
        QTest::addColumn<int>("rang");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<int>("attendu");
        QTest::newRow("à sa place") << 3 << 2 << "EDF" << 2;
        QTest::newRow("déplacé: le premier de ce libellé") << 3 << 1 << "EDF" << 0;
        // "Gaz" sits at index 3, past the nb of 2 lines in use, so it is not found.
        QTest::newRow("au-delà du nombre utilisé") << 2 << 2 << "Gaz" << -1;
        // No line has "Eau", so the result is -1.
        QTest::newRow("disparu") << 3 << 0 << "Eau" << -1;
        // Rank 9 lies past the list, and "Loyer" is then found by searching, at 1.
        QTest::newRow("rang hors liste") << 3 << 9 << "Loyer" << 1;
    }
    void indexModele()
    {
        // Two lines share the libellé "EDF", which is what makes the stored rank matter.
        const QStringList modeles{"EDF\tMaison", "Loyer\tMaison", "EDF\tBureau", "Gaz\tMaison"};
        QFETCH(int, nb);
        QFETCH(int, rang);
        QFETCH(QString, libelle);
        QTEST(Saisie::indexModele(modeles, nb, rang, libelle), "attendu");
    }

    // The date parts of the entry window, read as numbers: a fraction counts,
    // so a month of "12,5" lies past December.
    void partiesDate_data()
    {
        // partie chooses which check texte goes to: month, year, or day in a month of 29 days.
        QTest::addColumn<QString>("partie");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("valide");
        QTest::newRow("mois 1") << "mois" << "1" << true;
        // A leading zero is allowed: "012" reads as 12.
        QTest::newRow("mois 12, zéro devant") << "mois" << "012" << true;
        QTest::newRow("mois 0") << "mois" << "0" << false;
        QTest::newRow("mois 13") << "mois" << "13" << false;
        QTest::newRow("mois 12,5") << "mois" << "12,5" << false;
        QTest::newRow("mois vide") << "mois" << "" << false;
        QTest::newRow("mois en lettres") << "mois" << "mai" << false;
        // A leading blank is accepted.
        QTest::newRow("mois blanc devant") << "mois" << " 3" << true;
        // Years are accepted from 1900 to 2100 inclusive.
        QTest::newRow("année 1900") << "annee" << "1900" << true;
        QTest::newRow("année 2100") << "annee" << "2100" << true;
        QTest::newRow("année 1899") << "annee" << "1899" << false;
        QTest::newRow("année 2101") << "annee" << "2101" << false;
        // A two-digit year is taken as it stands and is not expanded, so "26" is out of range.
        QTest::newRow("année 26") << "annee" << "26" << false;
        QTest::newRow("29 février bissextile") << "jour29" << "29" << true;
        // The second argument of jourValide is the number of days in the month, so 30 is refused
        // when it is 29.
        QTest::newRow("30 d'un mois de 29") << "jour29" << "30" << false;
        QTest::newRow("jour 0") << "jour29" << "0" << false;
        QTest::newRow("jour 1") << "jour29" << "01" << true;
    }
    void partiesDate()
    {
        QFETCH(QString, partie);
        QFETCH(QString, texte);
        // The third branch covers every partie other than "mois" and "annee".
        const bool valide = partie == QLatin1String("mois")    ? Saisie::moisValide(texte)
                            : partie == QLatin1String("annee") ? Saisie::anneeValide(texte)
                                                               : Saisie::jourValide(texte, 29);
        QTEST(valide, "valide");
    }

    void numeroCheque_data()
    {
        QTest::addColumn<QString>("nature");
        QTest::addColumn<bool>("cheque");
        // Leading zeros are kept within a cheque number.
        QTest::newRow("numéro") << "0001234" << true;
        // Letters may follow the digits; "12AB" still counts as a cheque number.
        QTest::newRow("chiffre puis lettres") << "12AB" << true;
        QTest::newRow("vide") << "" << false;
        QTest::newRow("nature") << "Carte" << false;
        // A leading blank or sign is refused, unlike in the date parts.
        QTest::newRow("blanc devant") << " 123" << false;
        QTest::newRow("signe") << "-123" << false;
        // Decimal digits of another script do not count as a cheque number.
        QTest::newRow("chiffre non latin") << QString::fromUtf8("\u0663\u0664") << false;
    }
    void numeroCheque()
    {
        QFETCH(QString, nature);
        QTEST(Saisie::estNumeroCheque(nature), "cheque");
    }

    // A row ticked in an earlier session keeps its capital mark while the form
    // still shows it ticked; a tick made or unmade in the form is written as is.
    void marquePointage_data()
    {
        // marque is the tick shown in the form, and auChargement is the mark the row had when it
        // was loaded.
        QTest::addColumn<QString>("marque");
        QTest::addColumn<QString>("auChargement");
        QTest::addColumn<QString>("ecrite");
        // Ticked earlier ("X") and still ticked: the capital mark is kept rather than the form's
        // "x".
        QTest::newRow("pointée avant, toujours cochée") << "x" << "X" << "X";
        // Unticking a row ticked earlier clears it completely.
        QTest::newRow("pointée avant, décochée") << "" << "X" << "";
        QTest::newRow("cochée dans le formulaire") << "x" << "" << "x";
        QTest::newRow("cochée avant dans cette session") << "x" << "x" << "x";
        // A blank mark is written back unchanged.
        QTest::newRow("ni l'une ni l'autre") << " " << " " << " ";
    }
    void marquePointage()
    {
        QFETCH(QString, marque);
        QFETCH(QString, auChargement);
        QTEST(Saisie::marquePointage(marque, auChargement), "ecrite");
    }
};

// The main function runs these tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSaisie)
#include "test_saisie.moc"

// The rows, the due rule and the writing of automatic operations into an account.
#include <QLocale>
#include <QTranslator>
#include <QtTest>

#include "compte.h"
#include "horloge.h"
#include "opsauto.h"
#include "reglages.h"
#include "routines.h"

namespace {

// Appends one monthly row of eight cells: mark, day, nature, libellé, category "Loyer", debit
// (10,00 by default), credit and an empty balance.
void ajouteMensuelle(Compte &c, const QString &jour, const QString &libelle,
                     const QString &debit = QStringLiteral("10,00"), const QString &credit = QString())
{
    ModeleOpAuto &l = c.FieldOpAutoMois;
    const int r = l.ajouteLigne(QStringLiteral(" "));
    l.setLigne(r, {QStringLiteral(" "), jour, QStringLiteral("Virt. Auto"), libelle,
                   QStringLiteral("Loyer"), debit, credit, QString()});
}

// Appends one yearly row. Its day cell is the day followed by the month mask built from codes, and
// its ninth cell keeps the raw two-digit month codes. With bip set, the mark cell carries
// MarqueBip, which sonBlow relies on.
void ajouteAnnuelle(Compte &c, const QString &jour, const QString &codes, const QString &libelle,
                    bool bip = false)
{
    ModeleOpAuto &l = c.FieldOpAutoAnnee;
    const int r = l.ajouteLigne(QStringLiteral(" "));
    l.setLigne(r, {bip ? OpsAuto::MarqueBip() : QString(), OpsAuto::ColonneJourMasque(jour, codes),
                   QStringLiteral("Cheque"), libelle, QStringLiteral("Impots"),
                   QStringLiteral("100,00"), QString(), QString(), codes});
}

// "dd/mm/yyyy libellé" of every operation, in list order.
QStringList operations(const Compte &c)
{
    QStringList r;
    for (int i = 0; i < c.ListOperation.nbLignes(); ++i)
        r << c.ListOperation.cellule(i, 1) + QLatin1Char(' ') + c.ListOperation.cellule(i, 3);
    return r;
}

// Returns a new account that the caller owns; the slots hold it in a QScopedPointer. It is sorted
// with TriListOperation 1, starts at 1000,00 (100000 cents, the base of the balance checks) and
// has gDateAuto as its last written month, in YYYYMM form.
Compte *nouveauCompte(int gDateAuto)
{
    auto *c = new Compte;
    c->TriListOperation = 1;
    c->setFieldSoldeInit(QStringLiteral("1000,00"));
    c->gDateAuto = gDateAuto;
    return c;
}

} // namespace

class TestOpsAuto : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // With the French default locale, texts such as "10,00" read as 1000 cents. The settings
        // are set up once for every slot.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        InitialiseReglages();
        InstalleReglagesParDefaut();
    }
    void cleanup()
    {
        // Each slot starts from the system date and with an empty sound hook, whatever the slot
        // before it fixed or installed.
        Horloge::fixe(QDate());
        OpsAuto::installeSonBlow({});
    }

    void echeance_data()
    {
        QTest::addColumn<int>("gDateAuto");
        QTest::addColumn<QDate>("aujourdhui");
        QTest::addColumn<int>("attendu");
        using E = OpsAuto::Echeance;
        // gDateAuto is the last month written, as YYYYMM. Nothing is due when it equals today's
        // month.
        QTest::newRow("meme mois") << 202603 << QDate(2026, 3, 14) << int(E::Rien);
        QTest::newRow("un mois") << 202602 << QDate(2026, 3, 1) << int(E::UnMois);
        // Two months behind asks the question, whatever the day of the month.
        QTest::newRow("deux mois") << 202601 << QDate(2026, 3, 31) << int(E::Question);
        QTest::newRow("trois mois sur deux ans") << 202512 << QDate(2026, 3, 5) << int(E::Question);
        // December to January across the year change counts as one month.
        QTest::newRow("decembre -> janvier") << 202512 << QDate(2026, 1, 5) << int(E::UnMois);
        // Month 00 of 2026 is treated as the month before January 2026, so one month is due in
        // January and two in February.
        QTest::newRow("mois 00 en janvier") << 202600 << QDate(2026, 1, 5) << int(E::UnMois);
        QTest::newRow("mois 00 en fevrier") << 202600 << QDate(2026, 2, 5) << int(E::Question);
        QTest::newRow("novembre -> janvier") << 202511 << QDate(2026, 1, 5) << int(E::Question);
        // A stored month later than today, as after the clock is set back, makes nothing due.
        QTest::newRow("horloge reculee") << 202607 << QDate(2026, 3, 5) << int(E::Rien);
        QTest::newRow("annee suivante") << 202703 << QDate(2026, 3, 5) << int(E::Rien);
    }
    void echeance()
    {
        QFETCH(int, gDateAuto);
        QFETCH(QDate, aujourdhui);
        QFETCH(int, attendu);
        // EcheancePour takes the day as an argument and does not read Horloge.
        QCOMPARE(int(OpsAuto::EcheancePour(gDateAuto, aujourdhui)), attendu);
    }

    void plausible_data()
    {
        QTest::addColumn<int>("gDateAuto");
        QTest::addColumn<bool>("plausible");
        QTest::newRow("ordinaire") << 202603 << true;
        QTest::newRow("mois 00") << 202600 << true;
        // Years 1900 to 2100 are accepted, months 00 to 12; 0, negatives, month 13, years outside
        // that range and an eight-digit full date are refused.
        QTest::newRow("1900") << 190001 << true;
        QTest::newRow("2100") << 210012 << true;
        QTest::newRow("zero (fichier tronque)") << 0 << false;
        QTest::newRow("negatif") << -202603 << false;
        QTest::newRow("mois 13") << 202613 << false;
        QTest::newRow("1899") << 189912 << false;
        QTest::newRow("2101") << 210101 << false;
        QTest::newRow("date entiere") << 20260314 << false;
    }
    void plausible()
    {
        QFETCH(int, gDateAuto);
        QFETCH(bool, plausible);
        QCOMPARE(OpsAuto::DateAutoPlausible(gDateAuto), plausible);
        const QDate jour(2026, 1, 20);
        // A plausible value is kept. Any other becomes month 00 of the given day's year, here
        // 202600.
        QCOMPARE(OpsAuto::DateAutoCorrigee(gDateAuto, jour), plausible ? gDateAuto : 202600);
    }

    void masque_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("masque");
        // Codes are read in two-digit pairs, and each month present puts its initial at its place
        // among twelve characters. 01, 04, 07 and 10 give "J..A..J..O..".
        QTest::newRow("trimestres") << "01040710" << "J..A..J..O..";
        QTest::newRow("tous") << "010203040506070809101112" << "JFMAMJJASOND";
        QTest::newRow("aucun") << "" << "............";
        // The pairs 00, 13 and 99 are outside 1 to 12 and leave only points.
        QTest::newRow("hors 1..12") << "001399" << "............";
        // "03" marks March, and the leftover "1" is read on its own as January.
        QTest::newRow("piece isolee lue seule") << "031" << "J.M.........";
    }
    void masque()
    {
        QFETCH(QString, codes);
        QFETCH(QString, masque);
        QCOMPARE(OpsAuto::MasqueMois(codes), masque);
        // The day column is the day, one space, then the mask.
        QCOMPARE(OpsAuto::ColonneJourMasque(QStringLiteral("15"), codes), QStringLiteral("15 ") + masque);
        QCOMPARE(OpsAuto::MarqueBip(), QString::fromUtf8("\u266A"));
    }
    void masqueTraductionTropCourte()
    {
        // A translation of the month initials that lacks some falls back on
        // the French ones rather than reading past its end.
        struct Court : QTranslator
        {
            // Returning false from isEmpty makes Qt consult this translator. translate answers
            // "JFM" for the month initials only, and an empty text for every other source.
            bool isEmpty() const override { return false; }
            QString translate(const char *, const char *source, const char *, int) const override
            {
                return qstrcmp(source, "routines.kLettresMois") == 0 ? QStringLiteral("JFM") : QString();
            }
        } court;
        QCoreApplication::installTranslator(&court);
        const QString masque = OpsAuto::MasqueMois(QStringLiteral("0112"));
        // Removed before the comparison, so a failing QCOMPARE, which returns from the slot,
        // cannot leave the translator installed.
        QCoreApplication::removeTranslator(&court);
        // December lies past the three letters given, so its D can only come from the French
        // initials.
        QCOMPARE(masque, QStringLiteral("J..........D"));
    }

    // Nov Y-1 -> Feb Y: Dec, Jan, Feb in order; yearly before monthly in a month.
    void rattrapage()
    {
        // With 10 February 2026 fixed and gDateAuto at November 2025, December, January and
        // February are due.
        Horloge::fixe(QDate(2026, 2, 10));
        QScopedPointer<Compte> c(nouveauCompte(202511));
        ajouteMensuelle(*c, QStringLiteral("05"), QStringLiteral("Loyer"));
        // The yearly row's codes 01 and 12 make it due in January and December only.
        ajouteAnnuelle(*c, QStringLiteral("05"), QStringLiteral("0112"), QStringLiteral("Assurance"));
        AjouteOpAuto(*c);
        QCOMPARE(c->gDateAuto, 202602);
        QCOMPARE(operations(*c), (QStringList{
            "05/12/2025 Assurance", "05/12/2025 Loyer",
            "05/01/2026 Assurance", "05/01/2026 Loyer",
            "05/02/2026 Loyer"}));
        QVERIFY(c->bmodif);
        // Every written operation has an empty mark, so none is ticked.
        for (int i = 0; i < c->ListOperation.nbLignes(); ++i)
            QCOMPARE(c->ListOperation.cellule(i, 0), QString());
        // The yearly writing recomputes the balance; the monthly rows written
        // after it wait for the caller's CalcSolde.
        QCOMPARE(c->ListOperation.cellule(3, 7), FormatMontantCentimes(100000 - 2 * 1000 - 2 * 10000));
        QCOMPARE(c->ListOperation.cellule(4, 7), QString());
        // After CalcSolde, February's Loyer gets 77000 cents.
        c->CalcSolde();
        QCOMPARE(c->ListOperation.cellule(4, 7), FormatMontantCentimes(100000 - 3 * 1000 - 2 * 10000));
        // Reopening the same month writes nothing more.
        AjouteOpAuto(*c);
        // gDateAuto is already 202602, so neither the catch-up nor the due check writes another
        // row.
        QCOMPARE(c->ListOperation.nbLignes(), 5);
        QCOMPARE(int(OpsAuto::VerifieOpAutos(*c)), int(OpsAuto::Echeance::Rien));
        QCOMPARE(c->ListOperation.nbLignes(), 5);
    }

    void rattrapageCas_data()
    {
        QTest::addColumn<int>("depart");
        QTest::addColumn<QDate>("aujourdhui");
        QTest::addColumn<int>("fin");
        QTest::addColumn<int>("nbMois");
        // Month 00 in January writes January only, one row.
        QTest::newRow("mois 00 en janvier") << 202600 << QDate(2026, 1, 3) << 202601 << 1;
        QTest::newRow("deja ecrit") << 202601 << QDate(2026, 1, 3) << 202601 << 0;
        // A stored month later than today writes nothing and is kept.
        QTest::newRow("horloge reculee") << 202605 << QDate(2026, 1, 3) << 202605 << 0;
        // January 2024 to January 2026 writes February 2024 through January 2026, so 24 monthly
        // rows.
        QTest::newRow("deux ans") << 202401 << QDate(2026, 1, 3) << 202601 << 24;
        // An implausible stored month writes only the current month and sets gDateAuto to it.
        QTest::newRow("gDateAuto absurde: un mois seulement") << 0 << QDate(2026, 1, 3) << 202601 << 1;
        QTest::newRow("mois 13 absurde") << 202513 << QDate(2026, 3, 3) << 202603 << 1;
    }
    void rattrapageCas()
    {
        QFETCH(int, depart);
        QFETCH(QDate, aujourdhui);
        QFETCH(int, fin);
        QFETCH(int, nbMois);
        Horloge::fixe(aujourdhui);
        QScopedPointer<Compte> c(nouveauCompte(depart));
        ajouteMensuelle(*c, QStringLiteral("12"), QStringLiteral("Loyer"));
        AjouteOpAuto(*c);
        QCOMPARE(c->gDateAuto, fin);
        QCOMPARE(c->ListOperation.nbLignes(), nbMois);
        // The account is marked modified only when at least one row was written.
        QCOMPARE(c->bmodif, nbMois > 0);
    }

    void listesVides()
    {
        Horloge::fixe(QDate(2026, 4, 2));
        QScopedPointer<Compte> c(nouveauCompte(202510));
        AjouteOpAuto(*c);
        // With no automatic rows, gDateAuto still moves up to the current month, but nothing is
        // written.
        QCOMPARE(c->gDateAuto, 202604);
        QCOMPARE(c->ListOperation.nbLignes(), 0);
        // The due check does not even look at an account without automatic operations.
        c->gDateAuto = 199001;
        bool demande = false;
        QCOMPARE(int(OpsAuto::VerifieOpAutos(*c, [&] { demande = true; })), int(OpsAuto::Echeance::Rien));
        // gDateAuto is left as it was, and no question is asked.
        QCOMPARE(c->gDateAuto, 199001);
        QVERIFY(!demande);
    }

    void joursAbaisses_data()
    {
        QTest::addColumn<QString>("jour");
        QTest::addColumn<QString>("mois");
        QTest::addColumn<QString>("annee");
        QTest::addColumn<QString>("date");
        // A day past the month's end becomes its last day. 2024 and 2000 are leap years; 2100 is
        // not, since it is divisible by 100 but not by 400.
        QTest::newRow("avril") << "31" << "4" << "2025" << "30/04/2025";
        QTest::newRow("fevrier 2024") << "31" << "02" << "2024" << "29/02/2024";
        QTest::newRow("fevrier 2000") << "31" << "2" << "2000" << "29/02/2000";
        QTest::newRow("fevrier 2100") << "30" << "2" << "2100" << "28/02/2100";
        QTest::newRow("fevrier 2025") << "29" << "02" << "2025" << "28/02/2025";
        QTest::newRow("le 5 reste") << "05" << "4" << "2025" << "05/04/2025";
        QTest::newRow("31 en janvier") << "31" << "01" << "2025" << "31/01/2025";
    }
    void joursAbaisses()
    {
        QFETCH(QString, jour);
        QFETCH(QString, mois);
        QFETCH(QString, annee);
        QFETCH(QString, date);
        QScopedPointer<Compte> c(nouveauCompte(202001));
        ajouteMensuelle(*c, jour, QStringLiteral("M"));
        // CompleteZeros pads the month to two digits, as yearly codes are stored, while the
        // writers take the month as given: "4" or "02".
        ajouteAnnuelle(*c, jour, CompleteZeros(mois, 2), QStringLiteral("A"));
        EcritOpAutoMois(*c, mois, annee);
        EcritOpAutoAnnee(*c, mois, annee);
        // Both writers lower the day the same way, so the two rows carry the same date.
        QCOMPARE(operations(*c), (QStringList{date + " M", date + " A"}));
    }

    void moisDesAnnuelles()
    {
        QScopedPointer<Compte> c(nouveauCompte(202001));
        ajouteAnnuelle(*c, QStringLiteral("10"), QStringLiteral("0612"), QStringLiteral("Taxe"));
        // Writing every month of 2025 gives rows only for codes 06 and 12.
        for (int m = 1; m <= 12; ++m)
            EcritOpAutoAnnee(*c, QString::number(m), QStringLiteral("2025"));
        QCOMPARE(operations(*c), (QStringList{"10/06/2025 Taxe", "10/12/2025 Taxe"}));
        // A row without months is never written; a day lowered in February
        // is not carried into March.
        QScopedPointer<Compte> d(nouveauCompte(202001));
        ajouteAnnuelle(*d, QStringLiteral("31"), QString(), QStringLiteral("Jamais"));
        // Day 31 due in February and in March. The lowering to 28 in February leaves the row's day
        // unchanged, so March gets 31.
        ajouteAnnuelle(*d, QStringLiteral("31"), QStringLiteral("0203"), QStringLiteral("Fin"));
        EcritOpAutoAnnee(*d, QStringLiteral("02"), QStringLiteral("2025"));
        EcritOpAutoAnnee(*d, QStringLiteral("03"), QStringLiteral("2025"));
        QCOMPARE(operations(*d), (QStringList{"28/02/2025 Fin", "31/03/2025 Fin"}));
    }

    void sonBlow()
    {
        // With gDateAuto at December 2024 and today 20 December 2025, January to December 2025 are
        // due. Both yearly rows fall due in January and July.
        Horloge::fixe(QDate(2025, 12, 20));
        QScopedPointer<Compte> c(nouveauCompte(202412));
        ajouteAnnuelle(*c, QStringLiteral("02"), QStringLiteral("0107"), QStringLiteral("Sonne"), true);
        ajouteAnnuelle(*c, QStringLiteral("03"), QStringLiteral("0107"), QStringLiteral("Muette"));
        QList<int> lignesAuSon;
        // Each call of the hook records how many operations are already written.
        OpsAuto::installeSonBlow([&] { lignesAuSon << c->ListOperation.nbLignes(); });
        AjouteOpAuto(*c);
        // Twice, each time just before the flagged operation is written.
        QCOMPARE(lignesAuSon, (QList<int>{0, 2}));
        QCOMPARE(c->ListOperation.nbLignes(), 4);
        // Without a player the flagged row is written all the same.
        OpsAuto::installeSonBlow({});
        // Writing July 2026 directly adds both yearly rows again, 6 in all.
        EcritOpAutoAnnee(*c, QStringLiteral("7"), QStringLiteral("2026"));
        QCOMPARE(c->ListOperation.nbLignes(), 6);
    }

    void soldeBanqueInchange()
    {
        QScopedPointer<Compte> c(nouveauCompte(202001));
        oLigne o;
        // A ticked card operation makes a bank balance to compare against.
        o.jour = "01"; o.mois = "01"; o.annee = "2025"; o.pointage = "X";
        o.nature = "Carte"; o.description = "Pain"; o.code = "Divers"; o.debit = "3,00";
        c->EcritOperation(o);
        c->CalcSoldeBanque();
        const QString banque = c->FieldSoldeBanque();
        ajouteMensuelle(*c, QStringLiteral("05"), QStringLiteral("Loyer"));
        // The monthly row is written unmarked, and the bank balance is expected to stay the same.
        EcritOpAutoMois(*c, QStringLiteral("1"), QStringLiteral("2025"));
        c->CalcSoldeBanque();
        QCOMPARE(c->FieldSoldeBanque(), banque);
    }

    // The entry window's button: one month's rows, whatever gDateAuto says,
    // and that month becomes both the proposed entry month and gDateAuto.
    void ecritureDuMois()
    {
        // gDateAuto, at May 2026, is later than the month written, and the button writes April all
        // the same.
        QScopedPointer<Compte> c(nouveauCompte(202605));
        // Day 31 in April is written as 30/04/2026.
        ajouteMensuelle(*c, QStringLiteral("31"), QStringLiteral("Loyer"));
        ajouteAnnuelle(*c, QStringLiteral("15"), QStringLiteral("0204"), QStringLiteral("Taxe"));
        // Codes 05 and 06 leave this row out of April.
        ajouteAnnuelle(*c, QStringLiteral("15"), QStringLiteral("0506"), QStringLiteral("Autre"));
        EcritOpAutosDuMois(*c, QStringLiteral("4"), QStringLiteral("2026"));
        QCOMPARE(operations(*c), (QStringList{"15/04/2026 Taxe", "30/04/2026 Loyer"}));
        // After both rows the balance is 100000 - 10000 - 1000 = 89000 cents.
        QCOMPARE(c->ListOperation.cellule(1, 7), FormatMontantCentimes(100000 - 11000));
        QCOMPARE(c->moissaisie, QStringLiteral("4"));
        QCOMPARE(c->anneesaisie, QStringLiteral("2026"));
        QCOMPARE(c->gDateAuto, 202604);   // moved back to the month written
        QVERIFY(c->bmodif);
    }

    void moisAProposer_data()
    {
        QTest::addColumn<int>("gDateAuto");
        QTest::addColumn<int>("mois");
        QTest::addColumn<int>("annee");
        QTest::addColumn<bool>("propose");
        // A month is proposed only when it is the one right after gDateAuto. December 2026 leads
        // to January 2027, and month 00 to January of the same year.
        QTest::newRow("mois suivant") << 202603 << 4 << 2026 << true;
        QTest::newRow("mois déjà écrit") << 202603 << 3 << 2026 << false;
        QTest::newRow("mois passé") << 202603 << 12 << 2025 << false;
        QTest::newRow("année suivante") << 202612 << 1 << 2027 << true;
        QTest::newRow("nouveau compte, janvier") << 202600 << 1 << 2026 << true;
        // A month of 0, from an empty field, is never proposed.
        QTest::newRow("champ du mois vide") << 202603 << 0 << 2026 << false;
    }
    void moisAProposer()
    {
        QFETCH(int, gDateAuto);
        QFETCH(int, mois);
        QFETCH(int, annee);
        QScopedPointer<Compte> c(nouveauCompte(gDateAuto));
        // QTEST compares the result with the "propose" column of the current row.
        QTEST(OpAutosAProposer(*c, mois, annee), "propose");
    }

    // The due check as reading an account runs it, whatever its number of operations.
    void verification_data()
    {
        QTest::addColumn<int>("gDateAuto");
        QTest::addColumn<bool>("question");
        QTest::addColumn<int>("lignes");
        QTest::addColumn<int>("fin");
        QTest::newRow("rien") << 202603 << false << 0 << 202603;
        // One month due is written without a question: one row, and gDateAuto moves to March.
        QTest::newRow("un mois, sans question") << 202602 << false << 1 << 202603;
        // Two months due asks the question, writes nothing and leaves gDateAuto for the answer.
        QTest::newRow("deux mois, question") << 202601 << true << 0 << 202601;
        // A damaged month: asked, never written silently (the current month
        // may be there already).
        QTest::newRow("absurde: question") << 4 << true << 0 << 202602;
        QTest::newRow("mois 13: question") << 202513 << true << 0 << 202602;
    }
    void verification()
    {
        QFETCH(int, gDateAuto);
        QFETCH(bool, question);
        QFETCH(int, lignes);
        QFETCH(int, fin);
        Horloge::fixe(QDate(2026, 3, 14));
        QScopedPointer<Compte> c(nouveauCompte(gDateAuto));
        ajouteMensuelle(*c, QStringLiteral("01"), QStringLiteral("Loyer"));
        bool demande = false;
        OpsAuto::VerifieOpAutos(*c, [&] { demande = true; });
        QCOMPARE(demande, question);
        QCOMPARE(c->ListOperation.nbLignes(), lignes);
        QCOMPARE(c->gDateAuto, fin);
        if (lignes)
            QCOMPARE(c->ListOperation.cellule(0, 7), FormatMontantCentimes(100000 - 1000));
        // Once answered (or written), opening again writes nothing more.
        if (question)
            AjouteOpAuto(*c);
        const int avant = c->ListOperation.nbLignes();
        demande = false;
        // Whether the month was written here or by the catch-up, a second check finds nothing due
        // and asks nothing.
        QCOMPARE(int(OpsAuto::VerifieOpAutos(*c, [&] { demande = true; })), int(OpsAuto::Echeance::Rien));
        QCOMPARE(c->ListOperation.nbLignes(), avant);
        QVERIFY(!demande);
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestOpsAuto)
#include "test_opsauto.moc"

// What an account does with itself once a file has been read into it: the
// order of its steps, the row the list should show, odd and damaged rows.
#include <QtTest>

#include <climits>

#include "compte.h"
#include "horloge.h"
#include "reglages.h"
#include "routines.h"

namespace {

// One row as a file gives it: mark, date, nature, libellé, category, debit,
// credit, balance, rank.
QStringList ligne(const QString &marque, const QString &date, const QString &libelle,
                  const QString &categorie, const QString &debit, const QString &credit = QString())
{
    return {marque, date, QStringLiteral("Carte"), libelle, categorie, debit, credit,
            QString(), QStringLiteral("1")};
}

void ajouteMensuelle(Compte &c, const QString &libelle, const QString &categorie)
{
    const int r = c.FieldOpAutoMois.ajouteLigne(QStringLiteral(" "));
    c.FieldOpAutoMois.setLigne(r, {" ", "05", "Virement", libelle, categorie, "35,20", "", ""});
}

QStringList colonne(const Compte &c, int col)
{
    QStringList l;
    for (int r = 0; r < c.ListOperation.nbLignes(); ++r)
        l.append(c.ListOperation.cellule(r, col));
    return l;
}

} // namespace

class TestFinLecture : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        InitialiseReglages();
        gCategories[0] = QStringLiteral("Voiture");
        gCategories[1] = QStringLiteral("Maison");
        gNbCategories = 2;
        Horloge::fixe(QDate(2024, 2, 10));
    }
    void cleanup() { Horloge::fixe(QDate()); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // Sort, then the list's row, then the due month, then the old codes, then
    // the index: each step sees what the one before left.
    void ordreDesEtapes()
    {
        gPositionListe = 100; // the first row not ticked
        Compte c;
        c.setFieldSoldeInit(QStringLiteral("100,00"));
        c.TriListOperation = 1;
        c.ListOperation.ajouteLignes({ligne("X", "20/01/2024", "Boulangerie", "Ma", "2,00"),
                                      ligne("X", "03/01/2024", "Essence", "vo", "50,00")});
        ajouteMensuelle(c, QStringLiteral("Assurance"), QStringLiteral("VO"));
        c.gDateAuto = 202401;
        c.bmodif = true;
        bool demande = false;

        const std::optional<int> r = c.termineLecture(true, [&] { demande = true; });

        // Taken on the two sorted rows, both ticked: the last of them, not
        // the month written after.
        QCOMPARE(r, std::optional<int>(2));
        QVERIFY(!demande);
        QCOMPARE(colonne(c, 1), QStringList({"03/01/2024", "20/01/2024", "05/02/2024"}));
        // The written month's code is converted with the rest.
        QCOMPARE(colonne(c, 4), QStringList({"Voiture", "Maison", "Voiture"}));
        QCOMPARE(colonne(c, 7), QStringList({FormatMontantCentimes(5000), FormatMontantCentimes(4800),
                                             FormatMontantCentimes(1280)}));
        // The index holds the written month's libellé too.
        QCOMPARE(c.LbIndex(), QStringList({"Assurance", "Boulangerie", "Essence"}));
        QCOMPARE(c.gDateAuto, 202402);
        // Writing the month modifies the account; the sort and the codes do not.
        QVERIFY(c.bmodif);
    }

    void sansEcheance_data()
    {
        QTest::addColumn<int>("gDateAuto");
        QTest::addColumn<bool>("question");
        QTest::newRow("a jour") << 202402 << false;
        QTest::newRow("deux mois") << 202312 << true;
        QTest::newRow("mois abime") << 202413 << true;
    }
    // Nothing written: the account reads as unmodified, and the household is
    // asked when two months or more (or a damaged month) are due.
    void sansEcheance()
    {
        QFETCH(int, gDateAuto);
        QFETCH(bool, question);
        Compte c;
        c.TriListOperation = -1;
        c.ListOperation.ajouteLignes({ligne(" ", "01/01/2024", "A", "Voiture", "1,00"),
                                      ligne(" ", "02/01/2024", "B", "Voiture", "1,00")});
        ajouteMensuelle(c, QStringLiteral("Assurance"), QStringLiteral("Voiture"));
        c.gDateAuto = gDateAuto;
        c.bmodif = true;
        int demandes = 0;
        c.termineLecture(false, [&] { ++demandes; });
        QCOMPARE(demandes, question ? 1 : 0);
        QCOMPARE(c.ListOperation.nbLignes(), 2);
        QCOMPARE(colonne(c, 1), QStringList({"02/01/2024", "01/01/2024"})); // stored direction
        QVERIFY(!c.bmodif);
    }

    void ligneVoulue_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("nbLignes");
        QTest::addColumn<int>("attendu"); // -1: none
        QTest::newRow("compte vide") << 100 << 0 << -1;
        QTest::newRow("compte vide, aujourd'hui") << 1000 << 0 << -1;
        QTest::newRow("haut") << 0 << 3 << 0;
        QTest::newRow("fin, au-dela de la derniere") << INT_MAX << 3 << INT_MAX;
        QTest::newRow("aujourd'hui apres tout") << 1000 << 3 << 4;
        QTest::newRow("premiere non pointee") << 100 << 3 << 1;
    }
    void ligneVoulue()
    {
        QFETCH(int, position);
        QFETCH(int, nbLignes);
        QFETCH(int, attendu);
        gPositionListe = position;
        Compte c;
        QList<QStringList> lignes;
        for (int i = 0; i < nbLignes; ++i)
            lignes.append(ligne(" ", QStringLiteral("0%1/01/2024").arg(i + 1), "Op", "Maison", "1,00"));
        c.ListOperation.ajouteLignes(lignes);
        const std::optional<int> r = c.termineLecture(false);
        QCOMPARE(r.has_value(), attendu >= 0);
        if (r)
            QCOMPARE(*r, attendu);
        QCOMPARE(c.ListOperation.nbLignes(), nbLignes);
    }

    void placeListe_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<int>("visibles");
        QTest::addColumn<int>("position");
        QTest::newRow("haut") << 0 << 19 << 0;
        QTest::newRow("pres du haut") << 5 << 19 << 0;
        QTest::newRow("milieu") << 50 << 20 << 40;
        QTest::newRow("nombre impair de lignes") << 50 << 5 << 47;
        QTest::newRow("aucune ligne visible") << 50 << 0 << 50;
        QTest::newRow("au-dela de tout") << INT_MAX << 0 << INT_MAX;
    }
    void placeListe()
    {
        QFETCH(int, ligne);
        QFETCH(int, visibles);
        QFETCH(int, position);
        Compte c;
        c.nbLignesVisibles = visibles;
        c.setScrollPosition(7);
        c.placeListeSur(ligne);
        QCOMPARE(c.scrollPosition(), position);
    }

    // Damaged and odd rows are kept as they stand, none is lost and the
    // readable amounts still make the balances.
    void lignesAbimees()
    {
        gPositionListe = 100;
        Compte c;
        c.setFieldSoldeInit(QStringLiteral("10,00"));
        c.TriListOperation = 1;
        const QList<QStringList> lignes = {
            ligne("X", "15/01/2024", "Normale", "ma", "1,00"),
            ligne("?", "00/00/0000", "Date nulle", "", "abc"),
            ligne(" ", "", "", "z", "", "2,50"),
            ligne("X", "31/02/2024", "Jour impossible", "M", "1.000,5"),
            ligne(" ", "15/01/2024", "normale", "Ma", "0,10"),
        };
        c.ListOperation.ajouteLignes(lignes);
        ajouteMensuelle(c, QStringLiteral("Assurance"), QStringLiteral("vo"));
        c.gDateAuto = -1; // damaged: asked, nothing written
        bool demande = false;
        const std::optional<int> r = c.termineLecture(true, [&] { demande = true; });
        QVERIFY(demande);
        QVERIFY(r.has_value());
        QVERIFY(*r >= 1 && *r <= lignes.size());
        QCOMPARE(c.ListOperation.nbLignes(), lignes.size());
        QStringList attendues, lues;
        for (const QStringList &l : lignes)
            attendues.append(l.mid(1, 2).join(u'|') + u'|' + l.at(3) + u'|' + l.at(5) + u'|' + l.at(6));
        for (int i = 0; i < c.ListOperation.nbLignes(); ++i)
            lues.append(c.ListOperation.cellule(i, 1) + u'|' + c.ListOperation.cellule(i, 2) + u'|'
                        + c.ListOperation.cellule(i, 3) + u'|' + c.ListOperation.cellule(i, 5) + u'|'
                        + c.ListOperation.cellule(i, 6));
        attendues.sort();
        lues.sort();
        QCOMPARE(lues, attendues);
        // Codes of one letter or none match no category and stay.
        QStringList categories = colonne(c, 4);
        categories.sort();
        QCOMPARE(categories, QStringList({"", "M", "Maison", "Maison", "z"}));
        QCOMPARE(c.FieldOpAutoMois.cellule(0, 4), QStringLiteral("Voiture"));
        // One libellé for two spellings; the empty one is no libellé.
        QVERIFY(c.LbIndex().contains(QStringLiteral("Normale")) != c.LbIndex().contains(QStringLiteral("normale")));
        QCOMPARE(c.gDateAuto, 202401);
        QVERIFY(!c.bmodif);
    }
};

QTEST_GUILESS_MAIN(TestFinLecture)
#include "test_finlecture.moc"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

#include "erreurs.h"
#include "mdialogs.h"
#include "mfenetre1.h"
#include "mmenu.h"
#include "msaisie.h"
#include "routines_textes.h"
#include "textes.h"

namespace {
// Answers one key, for one language or for all, the way an installed
// translation file would.
class TraducteurEssai : public QTranslator
{
public:
    TraducteurEssai(const char *cle, QString texte, const char *langue = nullptr)
        : m_cle(cle), m_texte(std::move(texte)), m_langue(langue) {}
    bool isEmpty() const override { return false; }
    QString translate(const char *contexte, const char *source, const char *desambiguation,
                      int) const override
    {
        if (qstrcmp(contexte, "Tresoria") != 0 || qstrcmp(source, m_cle) != 0)
            return {};
        if (m_langue ? qstrcmp(desambiguation, m_langue) != 0 : desambiguation != nullptr)
            return {};
        return m_texte;
    }

private:
    const char *m_cle;
    QString m_texte;
    const char *m_langue;
};
}

class TestTextes : public QObject
{
    Q_OBJECT
private slots:
    void defauts_data();
    void defauts();
    void entetes();
    void lignesDeStatistiques();
    void traductionGagne();
};

void TestTextes::defauts_data()
{
    QTest::addColumn<QString>("obtenu");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("mFenetre1.soldebanque") << mFenetre1::soldebanque() << "Solde Banque";
    QTest::newRow("mFenetre1.helpbModif") << mFenetre1::helpbModif()
                                          << QString::fromUtf8("Permet l'édition d'une opération sélectionnée.");
    QTest::newRow("mFenetre1.bDePointage") << mFenetre1::bDePointage() << "DePointage";
    QTest::newRow("mMenu.mApropos") << mMenu::mApropos() << "A propos de Tresoria...";
    QTest::newRow("mMenu.mSoldeBanque") << mMenu::mSoldeBanque() << "Solde Banque";
    QTest::newRow("mMenu.mFormatImpression") << mMenu::mFormatImpression() << "Format d'Impression...";
    QTest::newRow("mMenu.mExporterSelect") << mMenu::mExporterSelect() << "Exporter la selection";
    QTest::newRow("mSaisie.helpJour") << mSaisie::helpJour()
                                      << QString::fromUtf8("Utiliser les Flèches pour incrémenter");
    QTest::newRow("mSaisie.HelpMois") << mSaisie::HelpMois()
                                      << QString::fromUtf8("Utiliser les flèches pour incémenter.");
    QTest::newRow("mSaisie.HelpAnnee") << mSaisie::HelpAnnee() << mSaisie::HelpMois();
    QTest::newRow("mSaisie.HelpcbBeep") << mSaisie::HelpcbBeep()
                                        << QString::fromUtf8("Vous serez avertis par un beep quand cette opération s'écrira.");
    QTest::newRow("mSaisie.Aujourdhui") << mSaisie::Aujourdhui() << "Aujourd'hui";
    QTest::newRow("mDialogs.bAnnuler") << mDialogs::bAnnuler() << "Annuler";
    QTest::newRow("mDialogs.efEnregistrerModif") << mDialogs::efEnregistrerModif()
                                                 << "Enregistrer les modifications avant de fermer";
    QTest::newRow("mDialogs.efVoulezVousSupprimer") << mDialogs::efVoulezVousSupprimer()
                                                    << "Voulez-vous supprimer une ou des operation(s)";
    QTest::newRow("mDialogs.efTraducteur") << mDialogs::efTraducteur() << " ";
    QTest::newRow("mDialogs.EcrireAutos") << mDialogs::EcrireAutos()
                                          << QString::fromUtf8("Voulez-vous écrire les opérations automatiques ?");
    QTest::newRow("mDialogs.HelpFinListe") << mDialogs::HelpFinListe()
                                           << QString::fromUtf8("A l'ouverture d'un compte, la liste des operation sera positionnee à la fin.");
    QTest::newRow("Erreurs.erreur01") << Erreurs::erreur01() << "Les dates de debut et fin de recherche sont illogiques";
    QTest::newRow("Erreurs.erreur10") << Erreurs::erreur10() << "Valeur numerique incorrecte.";
    QTest::newRow("Erreurs.erreur11") << Erreurs::erreur11() << "L'enregistrement du fichier n'a pu se realiser.";
    QTest::newRow("Erreurs.erreur14") << Erreurs::erreur14()
                                      << "Cette ligne ne peut etre modifiee, elle est necessaire au bon fonctionnement de Tresoria.";
    QTest::newRow("routines.Categorie07") << routines::Categorie07() << "Operation rembours.";
    QTest::newRow("routines.Libelle01") << routines::Libelle01() << "Retrait personnel,Argent liquide,Carte,60, ";
    QTest::newRow("routines.Libelle03") << routines::Libelle03() << "P.T.T ,Depense Ordinaire,Virement, , ";
    QTest::newRow("routines.nature00") << routines::nature00() << "Cheque";
    QTest::newRow("routines.SansTitre") << routines::SansTitre() << "Sans titre";
    QTest::newRow("routines.kLettresMois") << routines::kLettresMois() << "JFMAMJJASOND";
    QTest::newRow("routines.PageN") << routines::PageN() << "Page ";
}

void TestTextes::defauts()
{
    QFETCH(QString, obtenu);
    QFETCH(QString, attendu);
    QCOMPARE(obtenu, attendu);
}

void TestTextes::entetes()
{
    const QString t = QStringLiteral("\t");
    QCOMPARE(mFenetre1::efentete().split(t),
             QStringList({"P", "Date", "type", "Description", QString::fromUtf8("Catégorie"),
                          QString::fromUtf8("Débit"), QString::fromUtf8("Crédit"), "Solde"}));
    QCOMPARE(mFenetre1::efentetebudget().split(t).size(), 3);
    QCOMPARE(mFenetre1::efEnteteStat().split(t).size(), 5);
    QCOMPARE(mFenetre1::efEnteteStatType().split(t).size(), 3);
    const QStringList auto8 = mDialogs::efenteteOpAutoMois().split(t);
    QCOMPARE(auto8.size(), 8);
    QCOMPARE(auto8.at(0), QStringLiteral(" "));
    QCOMPARE(auto8.at(4), QStringLiteral(" "));
    QCOMPARE(auto8.last(), QStringLiteral("Solde")); // no tab at the end
    QCOMPARE(mDialogs::efenteteOpAutoAnnuelles(), mDialogs::efenteteOpAutoMois());
    QVERIFY(mDialogs::efEnteteLibellesPrefs().endsWith(QString::fromUtf8("Crédit\t")));
    QCOMPARE(mDialogs::efEnteteLibellesPrefs().count(t), 5);
    QVERIFY(!mDialogs::efenteteDetailStat().contains(t));
    // The three contextual items of the account window are told apart by text.
    const QStringList contextuel{mFenetre1::bPointage(), mMenu::mModifier(), mFenetre1::bSupprimer()};
    QCOMPARE(contextuel, QStringList({"Pointage", "Modifier", "Supprimer"}));
}

void TestTextes::lignesDeStatistiques()
{
    const QString autres = mDialogs::AutresCodes();
    QCOMPARE(autres.size(), 72);
    QVERIFY(autres.startsWith(QString::fromUtf8("• Autres Codes ")));
    QCOMPARE(autres.count(QLatin1Char('-')), 57);
    const QString total = mDialogs::Total();
    QCOMPARE(total.size(), 78);
    QVERIFY(total.startsWith(QString::fromUtf8("••Total .")));
    QVERIFY(total.endsWith(QStringLiteral(". ")));
    QCOMPARE(total.count(QLatin1Char('.')), 35);
}

void TestTextes::traductionGagne()
{
    // The key keeps the constant's case: a translation given for
    // "mFenetre1.soldebanque" does not answer "mMenu.mSoldeBanque".
    TraducteurEssai en("mFenetre1.soldebanque", "Bank balance");
    QCoreApplication::installTranslator(&en);
    QCOMPARE(mFenetre1::soldebanque(), QStringLiteral("Bank balance"));
    QCOMPARE(mMenu::mSoldeBanque(), QStringLiteral("Solde Banque"));
    QCOMPARE(mFenetre1::SoldeInit(), QStringLiteral("Solde Init."));
    QCoreApplication::removeTranslator(&en);
    QCOMPARE(mFenetre1::soldebanque(), QStringLiteral("Solde Banque"));

    // A language is handed to the lookup unchanged.
    TraducteurEssai de("Erreurs.erreur02", "Falscher Tag", "de");
    QCoreApplication::installTranslator(&de);
    QCOMPARE(Erreurs::erreur02(QStringLiteral("de")), QStringLiteral("Falscher Tag"));
    QCOMPARE(Erreurs::erreur02(), QStringLiteral("Jour incorrect"));
    QCoreApplication::removeTranslator(&de);
}

QTEST_GUILESS_MAIN(TestTextes)
#include "test_textes.moc"

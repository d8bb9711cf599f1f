// The automatic operations seen from an account window: its menu items open the
// lists on its account, reading it writes (or asks about) what is due, and its
// closing lets the lists go.
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include "compte.h"
#include "fenetre1.h"
#include "horloge.h"
#include "installefenetres.h"
#include "interaction.h"
#include "opsauto.h"
#include "opsautofenetres.h"
#include "reglages.h"
#include "routines.h"
#include "stockage.h"

// Tests driving account windows (Fenetre1) against saved account files in a temporary folder that
// lives as long as the test object.
class TestOpsAutoCompte : public QObject {
    Q_OBJECT
    QTemporaryDir m_dossier;

    // Saves an account holding 100,00, with one monthly automatic operation of 10,00 on day 10 and
    // the given last automatic date. The path is named after that date, so each data row gets its
    // own file. Returns an empty path if the save fails.
    QString ecritCompte(int gDateAuto)
    {
        Compte c;
        c.TriListOperation = 1;
        c.setFieldSoldeInit(QStringLiteral("100,00"));
        c.gDateAuto = gDateAuto;
        c.joursaisie = "1"; c.moissaisie = "1"; c.anneesaisie = "2026";
        c.numerocheque = "0000001";
        const int m = c.FieldOpAutoMois.ajouteLigne(QStringLiteral(" "));
        c.FieldOpAutoMois.setLigne(m, {" ", "10", "Virement", "Loyer", "Maison", "10,00", "", ""});
        const QString chemin = m_dossier.filePath(QStringLiteral("c%1.tra").arg(gDateAuto));
        if (!Stockage::enregistreCompte(chemin, c).ok())
            return QString();
        return chemin;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        InitialiseReglages();
        InstalleReglagesParDefaut();
        Horloge::fixe(QDate(2026, 4, 15));
        installeOpsAutoFenetres();
    }
    void init() { Interaction::videReponses(); }

    void listesDuCompte()
    {
        QPointer<Fenetre1> f(new Fenetre1);
        Compte *c = f->compte();
        const int m = c->FieldOpAutoMois.ajouteLigne(QStringLiteral(" "));
        c->FieldOpAutoMois.setLigne(m, {" ", "05", "Carte", "Abonnement", "Maison", "9,99", "", ""});
        c->bmodif = false;
        // The menu action returns false and opens the monthly list bound to this window. It also
        // marks the account modified, as the check on bmodif below shows.
        QVERIFY(f->_OpAutoMois_Action() == false);
        QPointer<WAutoMois> wm(WAutoMois::existante());
        QVERIFY(wm && wm->isVisible());
        QCOMPARE(wm->pWindow.data(), f.data());
        QCOMPARE(wm->lignes()->nbLignes(), 1);
        QVERIFY(c->bmodif);
        f->_OpAutoAnnee_Action();
        QPointer<WAutoAnnee> wa(WAutoAnnee::existante());
        QVERIFY(wa && wa->pWindow == f);

        // Saving from the list window saves the bound account.
        f->myFile = m_dossier.filePath(QStringLiteral("liste.tra"));
        wm->_FileSave_Action();
        // The save runs in the background, so bmodif and the file are only checked once every
        // pending write has finished.
        Stockage::attendsEcritures(); // the save writes in the background
        QVERIFY(!c->bmodif);
        Compte relu;
        QVERIFY(Stockage::lisCompte(f->myFile, relu).ok());
        QCOMPARE(relu.FieldOpAutoMois.cellule(0, 3), QStringLiteral("Abonnement"));

        // The account window closes: the lists let it go and close.
        f->close();
        // The windows are deleted through posted deferred deletes. Handling those events now is
        // what nulls the QPointers checked below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!wm);
        QVERIFY(!wa);
    }

    // The clock stands at 15 April 2026. From 202603 only April is due and is written without a
    // question. From 202601 three months are due, which triggers the EcritOpAutosDial question.
    // Answering Cancel there writes nothing.
    void lecture_data()
    {
        QTest::addColumn<int>("gDateAuto");
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<int>("lignes");
        QTest::newRow("un mois: sans question") << 202603 << "" << 1;
        QTest::newRow("trois mois: OK") << 202601 << "OK" << 3;
        QTest::newRow("trois mois: Annuler") << 202601 << "Cancel" << 0;
    }
    void lecture()
    {
        QFETCH(int, gDateAuto);
        QFETCH(QString, reponse);
        QFETCH(int, lignes);
        const QString chemin = ecritCompte(gDateAuto);
        QVERIFY(!chemin.isEmpty());
        QPointer<Fenetre1> f(new Fenetre1);
        if (!reponse.isEmpty())
            Interaction::pousseReponse(reponse);
        QVERIFY(f->Lecture(chemin));
        if (!reponse.isEmpty()) {
            // When a question is asked, the test waits until it has been seen.
            QTRY_COMPARE(Interaction::questionsPosees(), QStringList{"EcritOpAutosDial"});
        } else {
            // Without a question, the due line is already written when Lecture returns.
            QCOMPARE(f->compte()->ListOperation.nbLignes(), 1);
        }
        QCOMPARE(f->compte()->ListOperation.nbLignes(), lignes);
        // Writing moves the last automatic date to the current month. A cancel leaves it as it
        // was.
        QCOMPARE(f->compte()->gDateAuto, lignes ? 202604 : gDateAuto);
        // Column 7 is the running balance. With 3 lines, the last balance is 10000 - 3 × 1000 =
        // 7000 cents.
        if (lignes)
            QCOMPARE(f->compte()->ListOperation.cellule(lignes - 1, 7),
                     FormatMontantCentimes(10000 - lignes * 1000));
        f->compte()->bmodif = false;
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(TestOpsAutoCompte)
#include "test_opsauto_compte.moc"

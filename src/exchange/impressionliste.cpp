#include "impressionliste.h"

#include <QDir>
#include <QGuiApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>

#include "compte.h"
#include "fenetre1.h"
#include "mfenetre1.h"
#include "modeles.h"
#include "routines.h"

namespace {
using Col = ModeleOperations::Colonne;
constexpr int kNbColonnes = 8; // the list's columns; the hidden order column is never printed
}

ImpressionListe::ImpressionListe(Fenetre1 *fenetre) : fenetre_(fenetre) {}

QString ImpressionListe::titre() const
{
    QString t = fenetre_->windowTitle();
    t.remove(QLatin1String("[*]"));
    return t;
}

void ImpressionListe::Print(qint32 premiere, qint32 derniere)
{
    QPrinter *imprimante = fenetre_->PageSetup();
    // Without a printer the job becomes a PDF file: beside the account,
    // named after it.
    const QString dossier = fenetre_->myFile.isEmpty() ? QDir::homePath()
                                                       : QFileInfo(fenetre_->myFile).absolutePath();
    const QString pdf = QDir(dossier).filePath(QFileInfo(titre()).completeBaseName() + QStringLiteral(".pdf"));
    if (!Impression::DemandeImpression(imprimante, nullptr, pdf))
        return;
    // A long list takes a while to lay out and send: say so with the cursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    {
        Impression::Surface g(imprimante);
        if (g.estActive())
            Imprime(g, premiere, derniere);
    }
    QGuiApplication::restoreOverrideCursor();
}

void ImpressionListe::PrintSetup()
{
    Impression::DemandeFormat(fenetre_->PageSetup());
}

void ImpressionListe::Imprime(Impression::Surface &g, qint32 premiere, qint32 derniere)
{
    g.page = 1;
    g.ligne = 1;
    PrintEntetePage(g);
    if (derniere >= 1)
        PrintPresentation(g);
    PrintEnteteTableau(g);
    if (derniere >= 1) {
        PrintOperations(g, premiere, derniere);
        return;
    }
    const ModeleOperations &liste = fenetre_->compte()->ListOperation;
    qint64 voulues = -qint64(derniere);
    for (int r = qMax(premiere, 1); r <= liste.nbLignes() && voulues > 0; ++r) {
        if (!liste.estSelectionnee(r - 1))
            continue;
        PrintOperations(g, r, -r);
        --voulues;
    }
}

void ImpressionListe::PrintEntetePage(Impression::Surface &g)
{
    Impression::EntetePage(g, titre());
}

void ImpressionListe::PrintPresentation(Impression::Surface &g)
{
    const int y = g.ligne * g.TH();
    const QString etiquetteBanque = mFenetre1::soldebanque();
    const double a = g.largeurTexte(etiquetteBanque);
    g.texte(15, y, etiquetteBanque);
    g.setGras(true);
    g.texte(Impression::EnPoints(a + 20), y, fenetre_->FieldSoldeBanque()->text());
    g.setGras(false);
    const QString etiquetteInit = mFenetre1::SoldeInit();
    const double b = g.largeurTexte(etiquetteInit);
    g.texte(Impression::EnPoints(g.W() / 2.0 + 10), y, etiquetteInit);
    g.setGras(true);
    g.texte(Impression::EnPoints(g.W() / 2.0 + 10 + b + 10), y, fenetre_->FieldSoldeInit()->text());
    g.setGras(false);
    g.ligne += 2;
}

void ImpressionListe::PrintEnteteTableau(Impression::Surface &g)
{
    Impression::EnteteTableau(
        g,
        mFenetre1::efentete(),
        Impression::LargeursColonnes(fenetre_->ColumnWidths(), kNbColonnes, g.W()));
}

void ImpressionListe::PrintOperations(Impression::Surface &g, qint32 premiere, qint32 derniere)
{
    int nbColonnes = kNbColonnes;
    qint64 fin = derniere;
    if (fin < 0) {
        fin = -fin;
        nbColonnes = kNbColonnes - 1; // no running balance in a selection
    }
    const ModeleOperations &liste = fenetre_->compte()->ListOperation;
    if (liste.nbLignes() == 0)
        return;
    fin = qMin<qint64>(fin, liste.nbLignes());
    const QList<int> largeurs = Impression::LargeursColonnes(fenetre_->ColumnWidths(), kNbColonnes, g.W());
    const QChar decimale = MarqueDecimale();
    const QString groupe = MarqueGroupement();
    const auto entetes = [&] {
        PrintEntetePage(g);
        PrintEnteteTableau(g);
    };
    for (qint64 r = qMax(premiere, 1); r <= fin; ++r) {
        Impression::SautDePageSiBesoin(g, entetes);
        const int i = int(r - 1);
        if (!g.enPlage()) {
            // Laid out, not drawn: only the line counter moves.
            g.ligne += 1;
            continue;
        }
        const QString marque = liste.cellule(i, Col::ColPointage);
        const bool pointee = marque.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0;
        const qint64 debit = CDblMontantCentimesAvec(liste.cellule(i, Col::ColDebit), decimale, groupe);
        const qint64 credit = CDblMontantCentimesAvec(liste.cellule(i, Col::ColCredit), decimale, groupe);
        const quint32 fond = Impression::CouleurLigne(int(r), debit != 0, credit != 0, pointee);
        Impression::LigneCellules(g, largeurs, nbColonnes, fond, Col::ColDebit,
                                  [&](int c) { return liste.cellule(i, c); });
    }
}

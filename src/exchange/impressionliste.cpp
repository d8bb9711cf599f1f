/*
 * Prints an account window's operation list, either a range of rows with running balances and the
 * balances line on page 1, or only the selected rows without the balance column. Print runs the
 * print dialog, proposing a PDF beside the account, then hands Imprime to the shared report layer.
 * Imprime resets the page and line counters, works out column widths that fit the rows' dates and
 * amounts, and sets the page count. It then prints the page heading, the balances line, the table
 * heading and the rows. The widths stay in largeurs_ only for one report, so headings repeated at
 * page breaks match the rows.
 */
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
    // Qt's "[*]" modified-marker placeholder would otherwise appear literally in the printed title
    // and the proposed file name.
    t.remove(QLatin1String("[*]"));
    return t;
}

void ImpressionListe::Print(qint32 premiere, qint32 derniere)
{
    QPrinter *imprimante = fenetre_->PageSetup();
    // Without a printer the job becomes a PDF file: beside the account,
    // named after it.
    const QString pdf = Impression::pdfPropose(fenetre_->myFile, QFileInfo(titre()).completeBaseName());
    // A refused dialog prints nothing and leaves the cursor alone.
    if (!Impression::DemandeImpression(imprimante, fenetre_, pdf, &fenetre_->pdfPropose))
        return;
    // A long list takes a while to lay out and send: say so with the cursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Impression::ImprimeRapport(imprimante, titre(), fenetre_,
                               [&](Impression::Surface &g) { Imprime(g, premiere, derniere); });
    // Restores the cursor set above; if this line were skipped, the application would stay on the
    // busy cursor.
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
    const ModeleOperations &liste = fenetre_->compte()->ListOperation;
    // A positive derniere counts the rows of the range, clamped to the list: premiere 3, derniere
    // 10 on an 8-row list gives 8-3+1 = 6. A negative derniere asks for up to -derniere selected
    // rows: -5 with 3 selected gives 3.
    const qint64 nb = derniere >= 1 ? qMax<qint64>(0, qMin<qint64>(derniere, liste.nbLignes()) - qMax(premiere, 1) + 1)
                                    : qMin<qint64>(-qint64(derniere), liste.nbSelectionnees());
    largeurs_ = largeursImprimees(g, premiere, derniere);
    // The range form reserves 2 more lines, matching the two lines PrintPresentation advances
    // g.ligne by.
    g.setPagesAFaire(Impression::PagesDuTableau(g, derniere >= 1 ? 6 : 4, nb));
    PrintEntetePage(g);
    if (derniere >= 1)
        PrintPresentation(g);
    PrintEnteteTableau(g);
    if (derniere >= 1) {
        PrintOperations(g, premiere, derniere);
        // Emptied so that a later header or row call outside a report falls back to the window's
        // own widths.
        largeurs_.clear();
        return;
    }
    qint64 voulues = -qint64(derniere);
    // Each selected row is printed alone as the range r..-r, which drops the balance column. The
    // loop stops after -derniere rows or when the surface is stopped.
    for (int r = qMax(premiere, 1); r <= liste.nbLignes() && voulues > 0 && !g.arrete(); ++r) {
        if (!liste.estSelectionnee(r - 1))
            continue;
        PrintOperations(g, r, -r);
        --voulues;
    }
    largeurs_.clear();
}

QList<int> ImpressionListe::largeursImprimees(Impression::Surface &g, qint32 premiere, qint32 derniere) const
{
    QList<int> l = Impression::LargeursColonnes(fenetre_->ColumnWidths(), kNbColonnes, g.W());
    // Dates and amounts are printed whole: a column too narrow for the
    // widest of its texts takes the room from the libellé column.
    const ModeleOperations &liste = fenetre_->compte()->ListOperation;
    const int debut = qMax(premiere, 1);
    const int fin = derniere >= 1 ? qMin(derniere, liste.nbLignes()) : liste.nbLignes();
    if (fin < debut)
        return l;
    // Running balances are measured only in the range form, the only one that prints them.
    const bool soldes = derniere >= 1;
    // Starting at 0 keeps the extremes signed, so a negative amount such as -1234,56 has its minus
    // sign measured. The widest text is that of the smallest or the largest value.
    qint64 mins[3] = {0, 0, 0}, maxs[3] = {0, 0, 0};
    for (int r = debut; r <= fin; ++r) {
        const int i = r - 1;
        if (!soldes && !liste.estSelectionnee(i))
            continue;
        const qint64 v[3] = {liste.debitCentimes(i), liste.creditCentimes(i), soldes ? liste.soldeCentimes(i) : 0};
        for (int k = 0; k < 3; ++k) {
            mins[k] = qMin(mins[k], v[k]);
            maxs[k] = qMax(maxs[k], v[k]);
        }
    }
    QList<double> besoins;
    for (int k = 0; k < 3; ++k) {
        const QString a = FormatMontantCentimes(mins[k]);
        const QString b = FormatMontantCentimes(maxs[k]);
        besoins << qMax(g.largeurTexte(a), g.largeurTexte(b));
    }
    // Only the first row's date is measured, so the list of needs reads date, debit, credit,
    // balance, nature, in the order of the columns passed below.
    besoins.prepend(g.largeurTexte(liste.cellule(debut - 1, Col::ColDate)));
    // The nature stands before the libellé, which starts 3 points into its
    // cell: a nature that ran on would be printed over it.
    besoins.append(g.largeurMax([&](qint64 r) { return liste.celluleRef(int(r) + debut - 1, Col::ColNature); },
                                fin - debut + 1));
    // The widths needed and the column list must stay in the same order; the room taken comes from
    // the description column.
    Impression::ElargitColonnes(l, {Col::ColDate, Col::ColDebit, Col::ColCredit, Col::ColSolde, Col::ColNature},
                                besoins, Col::ColDescription, g.W() / 8);
    return l;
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
    // The value stands 20 points after its label; the second label starts 10 points past mid-page.
    g.texte(Impression::EnPoints(a + 20), y, fenetre_->FieldSoldeBanque()->text());
    g.setGras(false);
    const QString etiquetteInit = mFenetre1::SoldeInit();
    const double b = g.largeurTexte(etiquetteInit);
    g.texte(Impression::EnPoints(g.W() / 2.0 + 10), y, etiquetteInit);
    g.setGras(true);
    g.texte(Impression::EnPoints(g.W() / 2.0 + 10 + b + 10), y, fenetre_->FieldSoldeInit()->text());
    g.setGras(false);
    // One line for the balances and one gap before the table heading.
    g.ligne += 2;
}

void ImpressionListe::PrintEnteteTableau(Impression::Surface &g)
{
    Impression::EnteteTableau(
        g,
        mFenetre1::efentete(),
        largeurs_.isEmpty() ? Impression::LargeursColonnes(fenetre_->ColumnWidths(), kNbColonnes, g.W()) : largeurs_);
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
    // A derniere past the list's end prints up to its last row.
    fin = qMin<qint64>(fin, liste.nbLignes());
    const QList<int> largeurs =
        largeurs_.isEmpty() ? Impression::LargeursColonnes(fenetre_->ColumnWidths(), kNbColonnes, g.W()) : largeurs_;
    const auto entetes = [&] {
        PrintEntetePage(g);
        PrintEnteteTableau(g);
    };
    // Rows on pages outside the range still advance g.ligne, so page breaks fall where the full
    // report puts them.
    for (qint64 r = qMax(premiere, 1); r <= fin; ++r) {
        // At a page break, both the page heading and the table heading are printed again before
        // the row.
        Impression::SautDePageSiBesoin(g, entetes);
        if (g.arrete())
            break;
        const int i = int(r - 1);
        if (!g.enPlage()) {
            // Laid out, not drawn: only the line counter moves.
            g.ligne += 1;
            continue;
        }
        // The background depends on the row number, on whether the debit or credit is non-zero,
        // and on the row being pointed.
        const quint32 fond = Impression::CouleurLigne(int(r), liste.debitCentimes(i) != 0,
                                                      liste.creditCentimes(i) != 0, liste.estPointee(i));
        // With nbColonnes one short, the last column (the running balance) is left out.
        Impression::LigneCellules(g, largeurs, nbColonnes, fond, Col::ColDebit,
                                  [&](int c) { return liste.celluleRef(i, c); }, false,
                                  Impression::Coupe::DansSaCellule);
    }
}

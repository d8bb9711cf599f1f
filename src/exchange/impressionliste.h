#pragma once
// The printed operation list of an account window: the whole list (with the
// balances line on page 1) or the selected rows (without running balances),
// on the window's printer set-up, through the shared printing layer.

#include "impression.h"

class Fenetre1;

class ImpressionListe
{
public:
    explicit ImpressionListe(Fenetre1 *fenetre);

    // The print command: the print dialog, then the report of the rows
    // (first, last) in the PlageLignes form. Nothing when cancelled.
    void Print(qint32 premiere, qint32 derniere);
    // The page set-up command ("Format d'impression...").
    void PrintSetup();

    // The report on a surface already opened (what Print does after the
    // dialog); tests and benchmarks print straight to a PDF device with it.
    void Imprime(Impression::Surface &g, qint32 premiere, qint32 derniere);

    // The pieces of a page; each reads and advances g.page and g.ligne.
    void PrintEntetePage(Impression::Surface &g);
    void PrintPresentation(Impression::Surface &g);
    void PrintEnteteTableau(Impression::Surface &g);
    // Rows premiere..derniere (1-based); a negative derniere prints rows
    // premiere..-derniere without the running balance.
    void PrintOperations(Impression::Surface &g, qint32 premiere, qint32 derniere);

    QString titre() const;

private:
    // The window's column widths on this page, widened where a date or an
    // amount of the rows to print would not stand whole in its column.
    QList<int> largeursImprimees(Impression::Surface &g, qint32 premiere, qint32 derniere) const;

    Fenetre1 *fenetre_;
    QList<int> largeurs_; // of the report being printed
};

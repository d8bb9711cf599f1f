#pragma once
#include <QString>

// One operation as handed from an entry form (or an automatic operation) to
// the account. Plain texts, all empty when made; the creator fills them.
// The account copies the texts into its list, so a record may be refilled
// and handed over again.
class oLigne
{
public:
    QString jour;        // day, "05" once written
    QString mois;        // month, "03" once written
    QString annee;       // year, "2024" once written
    QString pointage;    // tick mark: "", " ", "x" or "X"
    QString nature;      // nature, or the cheque number for a cheque
    QString description; // libellé
    QString code;        // category
    QString debit;       // amount display form, "" when none
    QString credit;      // amount display form, "" when none
    QString solde;       // copied as is into the balance cell
};

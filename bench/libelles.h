#pragma once
// The libellé of operation i of n in the benchmarks' accounts of distinct
// libellés: each operation's own reference (a bank's export giving each
// card payment its own), taken in an order unlike the list's, or with
// distincts 0 the same reference for all, so that both accounts hold the
// same bytes. 18 characters ("CB CARTE REF 04217"), or a card payment's
// 200 whose reference comes last.
#include <QString>

inline QString libelleDe(int i, int n, int distincts, int longueur)
{
    const qint64 reference = distincts ? qint64(i) * 7919 % n : 0;
    if (longueur <= 18)
        return QStringLiteral("CB CARTE REF %1").arg(reference, 5, 10, QLatin1Char('0'));
    const QString fin = QStringLiteral(" REF %1").arg(reference, 7, 10, QLatin1Char('0'));
    QString tete = QStringLiteral("PAIEMENT PAR CARTE 4974 XXXX XXXX 1234 DU 14/12 A 12H31 "
                                  "SUPERMARCHE DU CENTRE 27 AVENUE DE LA REPUBLIQUE 75011 PARIS FRANCE "
                                  "MONTANT EN EUROS TERMINAL 0048213 TRANSACTION SANS CONTACT AUTORISATION");
    tete.truncate(longueur - fin.size());
    return tete + fin;
}

// account-generate: writes an account of N operations spread evenly over
// twenty years, nine in ten debits, a fifth ticked, with cheque numbers,
// accented libellés, categories and a few automatic operations.
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

#include "comptes.h"
#include "fichiercompte.h"
#include "routines.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.size() != 2) {
        QTextStream(stderr) << "usage: account-generate N OUT.tra\n";
        return 2;
    }
    // The cells are made in the point locale's display form, which is also
    // how the reader of any locale gets them back from the storage form.
    QLocale::setDefault(QLocale::c());
    const int n = a.at(0).toInt();
    EtatCompte e;
    e.triListOperation = 1;
    e.largeurs = QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%,0,");
    e.operations = operationsGenerees(n);
    e.soldeInit = QStringLiteral("1500.25");
    e.soldeBanque = QString();
    e.joursaisie = "14";
    e.moissaisie = "12";
    e.anneesaisie = "2026";
    e.numerocheque = "1234567";
    e.autoMois.append({" ", "05", "PR", "Loyer", "Logement", "650.00", "", ""});
    e.autoAnnee.append({"", "15", "PR", "Assurance", "Logement", "320.50", "", " ", "03"});
    e.gDateAuto = 202612;
    e.width = 747;
    e.height = 308;
    QFile f(a.at(1));
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(FichierCompte::ecris(e));
    f.close();
    return f.error() == QFileDevice::NoError ? 0 : 1;
}

// account-generate: writes an account of N operations spread evenly over
// twenty years, nine in ten debits, a fifth ticked, with cheque numbers,
// accented libellés, categories and a few automatic operations.
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTextStream>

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
    static const char *const libelles[] = {"Boulangerie", "Supermarché", "Loyer", "Électricité",
                                           "Salaire", "Pharmacie", "Café", "Essence",
                                           "Assurance habitation", "Téléphone", "Cinéma",
                                           "Librairie", "Impôts", "Garage", "Crèche"};
    static const char *const categories[] = {"Alimentation", "Logement", "Santé", "Transport",
                                             "Loisirs", "Salaire", "Impôts", ""};
    EtatCompte e;
    e.triListOperation = 1;
    e.largeurs = QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%,0,");
    const QDate debut(2005, 1, 1);
    const qint64 jours = 20 * 365;
    int rang = 0;
    QDate avant;
    quint32 alea = 12345;
    auto suivant = [&alea] {
        alea = alea * 1103515245u + 12345u;
        return (alea >> 8) & 0xFFFFFF;
    };
    e.operations.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QDate jour = debut.addDays(qint64(i) * jours / std::max(n, 1));
        rang = jour == avant ? rang + 1 : 1;
        avant = jour;
        const quint32 r = suivant();
        const bool credit = r % 10 == 0;
        const qint64 montant = credit ? 100000 + r % 300000 : 50 + r % 25000;
        const bool cheque = r % 7 == 3;
        e.operations.append({r % 5 == 0 ? QStringLiteral("x") : QStringLiteral(" "),
                             jour.toString(QStringLiteral("dd/MM/yyyy")),
                             cheque ? QString::number(1000000 + i % 9000000) : QStringLiteral("CB"),
                             QString::fromUtf8(libelles[(r >> 4) % 15]),
                             QString::fromUtf8(categories[(r >> 9) % 8]),
                             credit ? QString() : FormatMontantCentimes(montant),
                             credit ? FormatMontantCentimes(montant) : QString(),
                             QString(), QString::number(rang)});
    }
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

// account-save: reads an account file as the program opens it and saves it
// again through the program's own save path, so that the bytes a version
// writes can be compared with another version's. With --fond it saves as the
// window does without waiting (bytes made and written on another thread).
#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

#include "compte.h"
#include "horloge.h"
#include "reglages.h"
#include "stockage.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments().mid(1);
    QTextStream err(stderr);
    bool enFond = false;
    while (a.size() > 2) {
        if (a.at(0) == QLatin1String("--fond")) {
            enFond = true;
            a = a.mid(1);
            continue;
        }
        if (a.at(0) == QLatin1String("--locale")) {
            QLocale::setDefault(QLocale(a.at(1)));
        } else if (a.at(0) == QLatin1String("--today")) {
            Horloge::fixe(QDate::fromString(a.at(1), Qt::ISODate));
        } else {
            break;
        }
        a = a.mid(2);
    }
    if (a.size() != 2) {
        err << "usage: account-save [--fond] [--locale L] [--today YYYY-MM-DD] IN.tra OUT.tra\n";
        return 2;
    }
    InitialiseReglages();
    InstalleReglagesParDefaut();
    Compte compte;
    const Stockage::ResultatLecture r = Stockage::lisCompte(a.at(0), compte);
    if (!r.ok()) {
        err << r.message << '\n';
        return 1;
    }
    Stockage::ResultatEcriture w;
    if (enFond) {
        w = Stockage::enregistreCompteEnFond(a.at(1), compte, [&w](const Stockage::ResultatEcriture &r) { w = r; });
        Stockage::attendsEcritures();
    } else {
        w = Stockage::enregistreCompte(a.at(1), compte);
    }
    if (!w.ok()) {
        err << w.message << '\n';
        return 1;
    }
    return 0;
}

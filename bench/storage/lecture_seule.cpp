// Reading an account as the program opens it, and nothing else: the
// process bench_processus times against the floor. Prints the number of
// operations read.
#include <QCoreApplication>
#include <QDate>
#include <QLocale>

#include <cstdio>

#include "compte.h"
#include "horloge.h"
#include "reglages.h"
#include "stockage.h"
#include "session.h"

int main(int argc, char **argv)
{
    sessionFrancaise();
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: lecture_seule ACCOUNT.tra\n", stderr);
        return 2;
    }
    Horloge::fixe(QDate(2026, 12, 14));
    InitialiseReglages();
    InstalleReglagesParDefaut();
    Compte compte;
    Stockage::OptionsLecture options;
    options.demandeOpAutos = [] {};
    const Stockage::ResultatLecture r = Stockage::lisCompte(app.arguments().at(1), compte, options);
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.message));
        return 1;
    }
    std::printf("%d\n", compte.ListOperation.nbLignes());
    return 0;
}

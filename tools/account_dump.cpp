// account-dump: prints an account file's state as the program reads it.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "dump.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString erreurs;
    QTextStream sortie(stdout);
    const int status = accountDump(app.arguments().mid(1), sortie, erreurs);
    sortie.flush();
    QTextStream(stderr) << erreurs;
    return status;
}

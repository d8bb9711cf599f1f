// account-dump: prints what an account file holds as the program reads it,
// or, with --today, the account as the program opens it that day.
#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "disque.h"
#include "dump.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString erreurs;
    QTextStream sortie(stdout);
    // Names as the system spells them: QCoreApplication::arguments() would
    // turn a byte that is not UTF-8 into U+FFFD, which names no file.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(Disque::nomDuSysteme(QByteArray(argv[i])));
    const int status = accountDump(arguments, sortie, erreurs);
    sortie.flush();
    QTextStream(stderr) << erreurs;
    return status;
}

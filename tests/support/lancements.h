#pragma once
// What the tests of real launches share: the program's processes say what
// they see a line at a time on their standard output, which the test reads.
#include "capplication.h"
#include "erreurwindow.h"
#include "fenetre1.h"
#include "lancement.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <cstdio>

namespace Lancements {

// A line to the test, at once.
inline void dit(const QString &ligne)
{
    std::printf("%s\n", ligne.toUtf8().constData());
    std::fflush(stdout);
}

// The file names of the account windows open, in their order.
inline QString fenetresOuvertes()
{
    QStringList noms;
    for (Fenetre1 *f : Capplication::fenetresCompte())
        noms << QFileInfo(f->myFile).fileName();
    return noms.join(QLatin1Char(' '));
}

// A later launch on `fichier`: when it hands its files over it ends with
// nothing said; otherwise it says what it opened and each message shown,
// then quits.
inline int lancement(char *argv0, char *fichier)
{
    char *arguments[] = {argv0, fichier, nullptr};
    int n = 2;
    return lanceTresoria(n, arguments, [](Capplication &app) {
        QTimer::singleShot(0, &app, [] {
            QStringList lus;
            for (int i = 0; i < 10 && QTest::qWaitFor([] { return ErreurWindow::existe() && ErreurWindow::instance()->isVisible(); }, 500); ++i) {
                lus << ErreurWindow::instance()->STerreur()->text();
                ErreurWindow::instance()->PushButton1()->click();
            }
            dit(QStringLiteral("ouvert\t") + fenetresOuvertes() + QLatin1Char('\t') + lus.join(QLatin1Char('|')));
            App()->Quitte();
        });
    });
}

// A line of the process that begins with `debut`, as it comes.
inline QString attendsLigne(QProcess &p, const QString &debut, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        while (p.canReadLine()) {
            const QString ligne = QString::fromUtf8(p.readLine()).trimmed();
            if (ligne.startsWith(debut))
                return ligne;
        }
        if (p.state() == QProcess::NotRunning && !p.canReadLine())
            return QString();
        p.waitForReadyRead(100);
    }
    return QString();
}

} // namespace Lancements

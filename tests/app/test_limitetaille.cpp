// The real program's run under a file-size limit, as some shared machines
// set one: a save past the limit must fail with the usual message, the
// account's edits kept and the file on disk as it was, the program alive.
// Its own main: the program's start-up is what is tested, from a process
// whose SIGXFSZ is the kernel's default (which kills).
#include "capplication.h"
#include "compte.h"
#include "fenetre1.h"
#include "interaction.h"
#include "lancement.h"
#include "menu.h"
#include "modeles.h"
#include "stockage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

QByteArray contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool echec(const char *quoi)
{
    std::fprintf(stderr, "FAIL: %s\n", quoi);
    return false;
}

// Runs inside the program's event loop, once its first window is open.
bool enregistreSousLimite(const QString &chemin, const QByteArray &avant)
{
    const QList<Fenetre1 *> fenetres = Capplication::fenetresCompte();
    if (fenetres.size() != 1)
        return echec("the account given at launch is not open");
    Fenetre1 *w = fenetres.first();
    Compte *c = w->compte();
    if (!c->saisitSoldeInit(QStringLiteral("1234,56")) || !c->bmodif)
        return echec("the edit was not taken");

    rlimit avantLimite{};
    getrlimit(RLIMIT_FSIZE, &avantLimite);
    rlimit limite = avantLimite;
    limite.rlim_cur = rlim_t(avant.size() / 2);
    setrlimit(RLIMIT_FSIZE, &limite);
    Interaction::videReponses();
    const bool choisi = Menu::choisit("FileSave", w);
    Stockage::attendsEcritures(c);
    QDeadlineTimer delai(AttentesDeTest::kAttenteMs);
    while (Interaction::erreursAffichees().isEmpty() && !delai.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    setrlimit(RLIMIT_FSIZE, &avantLimite);

    if (!choisi)
        return echec("Save could not be chosen");
    if (Interaction::erreursAffichees().isEmpty())
        return echec("no message said the save failed");
    if (!c->bmodif)
        return echec("the account is marked saved");
    if (c->FieldSoldeInit() != QStringLiteral("1234,56"))
        return echec("the edit is lost");
    if (contenu(chemin) != avant)
        return echec("the file on disk changed");
    c->bmodif = false;
    return true;
}

} // namespace

int main()
{
    std::signal(SIGXFSZ, SIG_DFL);
    QTemporaryDir dossier;
    if (!dossier.isValid())
        return 2;
    const QString chemin = dossier.filePath(QStringLiteral("compte.tra"));
    {
        Compte c;
        QList<QStringList> lignes;
        for (int i = 0; i < 400; ++i)
            lignes.append({QStringLiteral(" "), QStringLiteral("01/02/26"), QStringLiteral("CB"),
                           QStringLiteral("Courses de la semaine %1").arg(i), QStringLiteral("Alimentation"),
                           QStringLiteral("12,34"), QString(), QString()});
        c.ListOperation.ajouteLignes(lignes);
        if (!Stockage::enregistreCompte(chemin, c).ok())
            return 2;
    }
    const QByteArray avant = contenu(chemin);

    QByteArray nomProgramme("tresoria");
    QByteArray fichier = chemin.toLocal8Bit();
    char *arguments[] = {nomProgramme.data(), fichier.data(), nullptr};
    int nb = 2;
    bool reussi = false;
    const int statut = lanceTresoria(nb, arguments, [&](Capplication &) {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QTimer::singleShot(0, [&] {
            reussi = enregistreSousLimite(chemin, avant);
            QCoreApplication::quit();
        });
    });
    if (statut != 0)
        return echec("the program ended in error"), 1;
    return reussi ? 0 : 1;
}

#include "lancement.h"

#include "capplication.h"
#include "disque.h"
#include "findesession.h"
#include "instanceunique.h"
#include "mapplication.h"
#include "reglages.h"
#include "stockage.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <vector>

namespace {

// Whether Qt (its application objects, and the X11 platform's) takes the
// argument after this one as its value: "-style fusion", "--display :1".
// Their "-style=fusion" forms are one argument.
bool optionDeQtAvecValeur(const QString &a)
{
    static const QStringList options{
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowtitle"),
        QStringLiteral("qwindowicon"), QStringLiteral("session"), QStringLiteral("style"),
        QStringLiteral("stylesheet"), QStringLiteral("qmljsdebugger"),
        // X11 only
        QStringLiteral("display"), QStringLiteral("geometry"), QStringLiteral("title"),
        QStringLiteral("icon"), QStringLiteral("name"), QStringLiteral("visual")};
    const qsizetype tirets = a.startsWith(QLatin1String("--")) ? 2 : a.startsWith(QLatin1Char('-')) ? 1 : 0;
    return tirets > 0 && options.contains(a.mid(tirets));
}

// The launch's arguments, kept from Qt where they are not its own. Qt takes
// every argument spelled as one of its options wherever it stands, "--" not
// stopping it: a file named "-reverse" after "--", or before it and there,
// would be taken for the option and never opened. The argument after one of
// its options that takes a value is that value, whatever it names
// ("-stylesheet -x.tra compte.tra" opens compte.tra), and such an option
// followed by its value is the option even where a file has its name.
class Arguments
{
public:
    Arguments(int argc, char **argv)
    {
        if (argc > 0)
            m_pourQt.push_back(argv[0]);
        for (int i = 1; i < argc; ++i) {
            // A file's name whatever bytes it holds; Qt's options as Qt reads them.
            const QString a = Disque::nomDuSysteme(argv[i]);
            if (!m_apresFin && a == QLatin1String("--")) {
                m_apresFin = true;
                continue;
            }
            if (!m_apresFin && i + 1 < argc && optionDeQtAvecValeur(a)
                && qstrcmp(argv[i + 1], "--") != 0) {
                m_avant.append({a, Genre::PourQt});
                m_avant.append({QString::fromLocal8Bit(argv[i + 1]), Genre::ValeurPourQt});
                m_pourQt.push_back(argv[i]);
                m_pourQt.push_back(argv[++i]);
                continue;
            }
            // Qt's options all begin with '-': any other word is a file,
            // kept from Qt, which would otherwise leave it in a place the
            // value of one of its options can take.
            const bool fichier = m_apresFin || !a.startsWith(QLatin1Char('-'))
                                 || Capplication::optionQuiEstUnFichier(a);
            (m_apresFin ? m_fin : m_avant)
                .append({fichier ? a : QString::fromLocal8Bit(argv[i]), fichier ? Genre::Fichier : Genre::PourQt});
            if (!fichier)
                m_pourQt.push_back(argv[i]);
        }
        m_nbPourQt = int(m_pourQt.size());
        m_pourQt.push_back(nullptr);
    }

    // What the application object reads (and shortens); both live as long
    // as it does.
    int &nbPourQt() { return m_nbPourQt; }
    char **pourQt() { return m_pourQt.data(); }

    // Every argument as the program reads them once Qt took its own: those
    // it left, those kept from it in their places, then "--" and the rest.
    QStringList apresQt(const QStringList &laisses) const
    {
        QStringList tous{laisses.value(0)};
        qsizetype suivant = 1;
        bool optionLaissee = false;
        for (const Argument &a : m_avant) {
            const bool laisse = suivant < laisses.size() && laisses.at(suivant) == a.texte;
            switch (a.genre) {
            case Genre::Fichier:
                tous << a.texte;
                break;
            case Genre::PourQt:
                // An option Qt left (one of X11's on another platform) is
                // reported; else Qt took it as one of its own.
                optionLaissee = laisse;
                if (laisse) {
                    tous << a.texte;
                    ++suivant;
                }
                break;
            case Genre::ValeurPourQt:
                // Left or taken with its option, never a file: a word Qt
                // left further on may have the same text.
                if (optionLaissee && laisse)
                    ++suivant;
                break;
            }
        }
        if (m_apresFin)
            tous << QStringLiteral("--");
        for (const Argument &a : m_fin)
            tous << a.texte;
        return tous;
    }

private:
    enum class Genre {
        Fichier,     // kept from Qt
        PourQt,      // Qt's if it is one of its options, the program's otherwise
        ValeurPourQt // the value of one of Qt's options
    };
    struct Argument {
        QString texte;
        Genre genre;
    };
    QList<Argument> m_avant; // before "--"
    QList<Argument> m_fin;   // after it
    bool m_apresFin = false;
    std::vector<char *> m_pourQt;
    int m_nbPourQt = 0;
};

} // namespace

int lanceTresoria(int &argc, char **argv, const std::function<void(Capplication &)> &avantBoucle)
{
    // A logout or a closed terminal in the first moments of a launch ends
    // it as it would end it later: nothing half done, the shell's status.
    prepareFinDeSession();
    // Under a file-size limit (ulimit -f) the kernel would kill the program
    // at the first write past it, unsaved edits with it; ignored, that write
    // fails with EFBIG and the save, export or print reports it as any full
    // disk.
    std::signal(SIGXFSZ, SIG_IGN);
#ifdef __GLIBC__
    // Memory freed goes back to the system. Ordering the libellés of a large
    // account makes and drops a key per text on several threads; with the
    // allocator's defaults their small blocks stay behind in each thread's
    // heap (unmerged quick-reuse lists, then a threshold that rises with
    // large frees), hundreds of megabytes an open account no longer uses.
    mallopt(M_MXFAST, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
#endif
    // Program-wide values take their start-up state before anything reads them.
    InitialiseReglages();
    Arguments arguments(argc, argv);
    Capplication app(arguments.nbPourQt(), arguments.pourQt());
    QStringList inconnues;
    const QStringList documents =
        Capplication::documentsDeLaLigneDeCommande(arguments.apresQt(app.arguments()), &inconnues);
    // Said where the person who typed it looks; the launch goes on without it.
    for (const QString &o : inconnues)
        std::fprintf(stderr, "%s\n", mApplication::OptionInconnue().arg(o).toLocal8Bit().constData());

    // One process per user: a second launch hands its files over and ends,
    // even one made at the same moment as the first.
    InstanceUnique instance;
    const InstanceUnique::Role role = instance.demarre(documents);
    // Handed over, or the session ended while it waited (nothing opened,
    // nothing said): the shell's status for a signal caught.
    if (role == InstanceUnique::Transmis || role == InstanceUnique::Interrompu) {
        const int signal = signalRecu();
        return signal != 0 ? 128 + signal : 0;
    }
    if (role == InstanceUnique::SansReponse || role == InstanceUnique::Finissant) {
        // The running program did not take the files: this launch opens
        // them itself, and says why there are now two programs.
        const QString message = role == InstanceUnique::SansReponse ? mApplication::ProgrammeSansReponse()
                                                                    : mApplication::ProgrammeFinissant();
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        app.ditAuDemarrage(message);
    }
    QObject::connect(&instance, &InstanceUnique::documentsRecus, &app, &Capplication::ouvreDocuments);
    app.installeCanal(&instance);
    installeFinDeSession(app);

    app.demarre(documents);
    if (avantBoucle)
        avantBoucle(app);
    const int statut = app.exec();
    // However the event loop ended, no launch is told its files were taken
    // any more; those taken that no window had open in a program of their own.
    for (const QStringList &restants : instance.finitTout())
        InstanceUnique::relance(restants);
    // A save still being written reaches the disk before the program ends;
    // only then may a launch serve in its place.
    Stockage::attendsEcritures();
    instance.libere();
    // Everything is written. A sound back end still being set up on its
    // thread is not waited for (seconds at a first launch): the process
    // ends here, without the destructors that would run under it.
    if (app.sonEnPreparation()) {
        std::fflush(nullptr);
        ::_exit(statut);
    }
    return statut;
}

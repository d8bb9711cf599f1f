#include "lancement.h"

#include "capplication.h"
#include "instanceunique.h"
#include "reglages.h"
#include "stockage.h"

#include <csignal>

int lanceTresoria(int &argc, char **argv, const std::function<void(Capplication &)> &avantBoucle)
{
    // Under a file-size limit (ulimit -f) the kernel would kill the program
    // at the first write past it, unsaved edits with it; ignored, that write
    // fails with EFBIG and the save, export or print reports it as any full
    // disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // Program-wide values take their start-up state before anything reads them.
    InitialiseReglages();
    Capplication app(argc, argv);
    const QStringList documents = Capplication::documentsDeLaLigneDeCommande(app.arguments());

    // One process per user: a second launch hands its files over and ends,
    // even one made at the same moment as the first.
    InstanceUnique instance;
    if (instance.demarre(documents) == InstanceUnique::Transmis)
        return 0;
    QObject::connect(&instance, &InstanceUnique::documentsRecus, &app, &Capplication::ouvreDocuments);

    app.demarre(documents);
    if (avantBoucle)
        avantBoucle(app);
    const int statut = app.exec();
    // A save still being written reaches the disk before the program ends.
    Stockage::attendsEcritures();
    return statut;
}

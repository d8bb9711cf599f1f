#include "sons.h"
#include "reglages.h"
#include "ressources.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QThread>

#include <utility>

void JoueSon(const QString &nom)
{
    if (nom == QLatin1String("---"))
        return;
    using Acces = const Ressources::Son *(*)();
    static const Acces acces[] = {Ressources::Basso, Ressources::Blow, Ressources::Bottle,
                                  Ressources::Frog, Ressources::Funk, Ressources::Glass,
                                  Ressources::Hero, Ressources::Morse, Ressources::Ping,
                                  Ressources::Pop, Ressources::Purr, Ressources::Sosumi,
                                  Ressources::Submarine, Ressources::Tink};
    const QStringList &noms = Ressources::nomsDesSons();
    for (int i = 0; i < noms.size(); ++i) {
        if (nom.compare(noms.at(i), Qt::CaseInsensitive) == 0) {
            if (const Ressources::Son *s = acces[i]())
                s->joue();
            return;
        }
    }
}

void JoueAlerte() { JoueSon(gSons.value(SonAlerte)); }

void JoueFichierSon(const QString &chemin)
{
    if (chemin.isEmpty() || !Ressources::estFichierSon(chemin))
        return;
    Ressources::Son(chemin).joue();
}

LecteurMultimedia::LecteurMultimedia() = default;

// The module stays loaded to the end (the players it made live in it). A
// preparation still at work is waited for: its thread uses the module.
LecteurMultimedia::~LecteurMultimedia()
{
    if (m_fil) {
        m_fil->wait();
        delete m_fil;
    }
    delete m_lecteur;
}

void LecteurMultimedia::prepare()
{
    if (m_fil)
        return;
    // The first setting up of the media back end takes seconds (its
    // libraries loaded, its plug-ins looked over): on a thread of its own,
    // the program answers meanwhile, a signal that ends it included.
    m_fil = QThread::create([module = &m_module, ici = QCoreApplication::applicationDirPath()] {
        // Beside the program once installed; in a build tree, tests find
        // it in the programs' folder next to theirs.
        for (const QString &dossier : {ici, ici + QStringLiteral("/../bin")}) {
            QLibrary bibliotheque(dossier + QStringLiteral("/tresoria_sons"));
            if (!bibliotheque.load())
                continue;
            const auto cree = reinterpret_cast<QObject *(*)()>(bibliotheque.resolve("tresoria_lecteur_cree"));
            const auto joue = reinterpret_cast<void (*)(QObject *, const QString *)>(
                bibliotheque.resolve("tresoria_lecteur_joue"));
            const auto prepare = reinterpret_cast<void (*)()>(bibliotheque.resolve("tresoria_lecteur_prepare"));
            if (cree && joue && prepare) {
                prepare();
                *module = {cree, joue};
                return;
            }
        }
    });
    m_fil->setObjectName(QStringLiteral("Sons"));
    QObject::connect(m_fil, &QThread::finished, m_fil, [this] { termine(); });
    m_fil->start(QThread::LowPriority);
}

bool LecteurMultimedia::enPreparation() const { return m_fil && !m_pret && !m_fil->isFinished(); }

void LecteurMultimedia::termine()
{
    if (m_pret)
        return;
    m_fil->wait();
    m_pret = true;
    // The player itself is the program's thread's, as the sounds are.
    if (m_module.cree)
        m_lecteur = m_module.cree();
    for (const QString &chemin : std::exchange(m_enAttente, {}))
        joue(chemin);
}

bool LecteurMultimedia::disponible()
{
    prepare();
    termine();
    return m_lecteur;
}

void LecteurMultimedia::joue(const QString &chemin)
{
    // Asked for before the back end is ready, a sound plays once it is.
    if (!m_pret) {
        m_enAttente.append(chemin);
        prepare();
        return;
    }
    if (m_lecteur)
        m_module.joue(m_lecteur, &chemin);
}

#include "sons.h"
#include "reglages.h"
#include "ressources.h"

#include <QCoreApplication>
#include <QLibrary>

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

// The module stays loaded to the end (the players it made live in it).
LecteurMultimedia::~LecteurMultimedia() { delete m_lecteur; }

bool LecteurMultimedia::disponible()
{
    if (m_charge)
        return m_lecteur;
    m_charge = true;
    // Beside the program once installed; in a build tree, tests find it in
    // the programs' folder next to theirs.
    const QString ici = QCoreApplication::applicationDirPath();
    for (const QString &dossier : {ici, ici + QStringLiteral("/../bin")}) {
        QLibrary module(dossier + QStringLiteral("/tresoria_sons"));
        if (!module.load())
            continue;
        using Cree = QObject *(*)();
        const auto cree = reinterpret_cast<Cree>(module.resolve("tresoria_lecteur_cree"));
        m_joue = reinterpret_cast<void (*)(QObject *, const QString *)>(module.resolve("tresoria_lecteur_joue"));
        m_prepare = reinterpret_cast<void (*)()>(module.resolve("tresoria_lecteur_prepare"));
        if (cree && m_joue && m_prepare) {
            m_lecteur = cree();
            break;
        }
    }
    return m_lecteur;
}

void LecteurMultimedia::prepare()
{
    if (disponible())
        m_prepare();
}

void LecteurMultimedia::joue(const QString &chemin)
{
    if (disponible())
        m_joue(m_lecteur, &chemin);
}

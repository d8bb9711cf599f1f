#include "sons.h"
#include "reglages.h"
#include "ressources.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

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

LecteurMultimedia::~LecteurMultimedia()
{
    for (const Piste &p : std::as_const(m_pistes)) {
        delete p.lecteur;
        delete p.sortie;
    }
}

void LecteurMultimedia::prepare()
{
    QMediaPlayer essai;
    QAudioOutput sortie;
    essai.setAudioOutput(&sortie);
}

void LecteurMultimedia::joue(const QString &chemin)
{
    auto it = m_pistes.find(chemin);
    if (it == m_pistes.end()) {
        Piste p;
        p.lecteur = new QMediaPlayer;
        p.sortie = new QAudioOutput;
        p.lecteur->setAudioOutput(p.sortie);
        p.lecteur->setSource(QUrl::fromLocalFile(chemin));
        it = m_pistes.insert(chemin, p);
    }
    // A sound asked for again while it plays starts over.
    it->lecteur->stop();
    it->lecteur->play();
}

// The program's sound player, in a module of its own: the media libraries
// (and the audio and codec libraries they bring) load at the first sound, or
// once the program is up, instead of at every launch. LecteurMultimedia
// (sons.cpp) loads it and reaches it through the three functions below.
#include <QAudioOutput>
#include <QHash>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

namespace {

// One player per file, so that two different sounds may overlap.
class Lecteur : public QObject
{
public:
    ~Lecteur() override
    {
        for (const Piste &p : std::as_const(m_pistes)) {
            delete p.lecteur;
            delete p.sortie;
        }
    }

    void joue(const QString &chemin)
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

    static void prepare()
    {
        QMediaPlayer essai;
        QAudioOutput sortie;
        essai.setAudioOutput(&sortie);
    }

private:
    struct Piste {
        QMediaPlayer *lecteur;
        QAudioOutput *sortie;
    };
    QHash<QString, Piste> m_pistes;
};

} // namespace

extern "C" Q_DECL_EXPORT QObject *tresoria_lecteur_cree() { return new Lecteur; }

extern "C" Q_DECL_EXPORT void tresoria_lecteur_joue(QObject *lecteur, const QString *chemin)
{
    static_cast<Lecteur *>(lecteur)->joue(*chemin);
}

extern "C" Q_DECL_EXPORT void tresoria_lecteur_prepare() { Lecteur::prepare(); }

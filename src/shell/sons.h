#pragma once
// Event sounds.
//
//   JoueSon(gSons.value(SonAlerte));   // plays "Basso", "basso"...; "---" is silent
//   JoueAlerte();                      // the same for the alert slot of gSons
//   JoueFichierSon(path);              // a sound file by path (start-up sound)
//
// Playing goes through Interaction::lecteurSon(): with none installed nothing
// plays (tests install a recorder; the program installs LecteurMultimedia).
#include "interaction.h"

#include <QString>
#include <QStringList>

class QObject;
class QThread;

// Plays the event sound of that name (case ignored, no trimming); "---", the
// empty text and any other name play nothing.
void JoueSon(const QString &nom);
// The alert sound chosen in the settings (slot 5 of gSons).
void JoueAlerte();
// Plays a sound file given by its absolute path when it opens as a sound;
// otherwise nothing, silently.
void JoueFichierSon(const QString &chemin);

// The program's own player: QMediaPlayer + QAudioOutput, one player per file so
// that two different sounds may overlap. Without an audio device, playing
// fails quietly. The media libraries live in a module beside the program
// (tresoria_sons), loaded at the first sound or by prepare(): none of them
// loads at launch. Their first setting up is done on a thread of its own,
// never on the program's: a sound asked for meanwhile plays once it is
// done. Without the module, nothing plays.
class LecteurMultimedia : public Interaction::LecteurSon
{
public:
    LecteurMultimedia();
    ~LecteurMultimedia() override;
    void joue(const QString &chemin) override;
    // Starts setting up the media back end ahead of the first sound;
    // returns at once.
    void prepare();
    // Whether that setting up is still at work (started and not finished).
    bool enPreparation() const;
    // Sets the back end up when not yet done, waiting for it; false when
    // the module cannot be loaded (then nothing plays).
    bool disponible();

private:
    // Once the preparation's thread is done, on the program's thread.
    void termine();

    struct Module {
        QObject *(*cree)() = nullptr;
        void (*joue)(QObject *, const QString *) = nullptr;
    };
    Module m_module;           // written by the preparation's thread only
    QThread *m_fil = nullptr;  // the preparation, once started
    bool m_pret = false;       // the preparation done and taken over
    QObject *m_lecteur = nullptr;
    QStringList m_enAttente;   // sounds asked for before it was done
};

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

class QObject;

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
// loads at launch. Without the module, nothing plays.
class LecteurMultimedia : public Interaction::LecteurSon
{
public:
    LecteurMultimedia();
    ~LecteurMultimedia() override;
    void joue(const QString &chemin) override;
    // Loads the media back end ahead of the first sound (it takes a moment
    // the first time).
    void prepare();
    // Loads the module when not yet done; false when it cannot be loaded
    // (then nothing plays).
    bool disponible();

private:
    bool m_charge = false;
    QObject *m_lecteur = nullptr;
    void (*m_joue)(QObject *, const QString *) = nullptr;
    void (*m_prepare)() = nullptr;
};

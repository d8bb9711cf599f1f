#pragma once
// Pictures and sounds of the program, read from the "Resources" folder beside
// the program's folder (bin/tresoria -> Resources/, tests/x -> Resources/).
//
//   QPixmap p = Ressources::Piggy_small();   // null pixmap when missing
//   if (const Ressources::Son *s = Ressources::Blow()) s->joue();
//
// Nothing is read at start-up. A picture once loaded is kept for the run; a
// missing picture is looked for again at the next call. A sound file is opened
// at most once per run: a sound missing at its first request stays silent.
#include <QPixmap>
#include <QString>

namespace Ressources {

// The resource folder (absolute path, no trailing slash).
QString dossier();
// Tests point the accessors at a folder of their own ("" = the usual one),
// and forget every cached picture and sound.
void fixeDossier(const QString &chemin);
void oublie();

// --- Pictures -------------------------------------------------------------------
QPixmap Papier_hell();  // "Papier_hell.tif"
QPixmap Piggy_small();  // "Piggy_small.gif", white drawn as transparent
QPixmap TRS_Info2();    // "TRS-Info2.jpg"
QPixmap poignee();      // "poignee.jpg"

// --- Sounds ---------------------------------------------------------------------
// An mp3 file found readable when first asked for; plays without waiting for
// its end through the installed player (Interaction::installeLecteurSon).
class Son
{
public:
    explicit Son(QString chemin) : m_chemin(std::move(chemin)) {}
    QString chemin() const { return m_chemin; }
    void joue() const;

private:
    QString m_chemin;
};

// Whether a file opens as a sound: readable, and an mp3 stream (ID3 tag or
// MPEG frame sync at its start).
bool estFichierSon(const QString &chemin);

const Son *Basso();
const Son *Blow();
const Son *Bottle();
const Son *Frog();
const Son *Funk();
const Son *Glass();
const Son *Hero();
const Son *Morse();
const Son *Ping();
const Son *Pop();
const Son *Purr();
const Son *Sosumi();
const Son *Submarine();
const Son *Tink();

// The fourteen sound names, in their order ("Basso" ... "Tink").
const QStringList &nomsDesSons();
}

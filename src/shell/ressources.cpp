/*
 * Loads the program's pictures and sounds from a resource folder and caches each by file or sound
 * name. The folder is Resources beside the executable's folder unless fixeDossier() sets another.
 * Setting another folder empties both caches, so later loads read from it. A sound is kept only
 * when its file looks like MP3; Son::joue() hands its path to Interaction's sound player.
 */
#include "ressources.h"
#include "interaction.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <memory>

namespace {
struct Caches {
    QString dossierFixe;
    QHash<QString, QPixmap> images;
    // A name present here was asked for once; the value may be null (silent).
    QHash<QString, std::shared_ptr<Ressources::Son>> sons;
};
Caches &caches()
{
    // Built on first use and shared by every call.
    static Caches c;
    return c;
}

QPixmap image(const QString &fichier, bool blancTransparent)
{
    Caches &c = caches();
    auto it = c.images.constFind(fichier);
    if (it != c.images.constEnd())
        return it.value();
    QImage img(Ressources::dossier() + QLatin1Char('/') + fichier);
    // A picture that fails to load is not cached, so it is tried again next time.
    if (img.isNull())
        return QPixmap(); // looked for again next time
    QPixmap p = QPixmap::fromImage(img);
    // White pixels become transparent through a mask; only Piggy_small asks for it.
    if (blancTransparent)
        p.setMask(p.createMaskFromColor(QColor(Qt::white), Qt::MaskInColor));
    c.images.insert(fichier, p);
    return p;
}

const Ressources::Son *son(const QString &nom)
{
    Caches &c = caches();
    auto it = c.sons.constFind(nom);
    if (it != c.sons.constEnd())
        return it.value().get();
    std::shared_ptr<Ressources::Son> s;
    const QString chemin = Ressources::dossier() + QLatin1Char('/') + nom + QLatin1String(".mp3");
    if (Ressources::estFichierSon(chemin))
        s = std::make_shared<Ressources::Son>(chemin);
    // A missing or non-MP3 sound is cached as null, so its file is not checked again until
    // oublie().
    c.sons.insert(nom, s);
    // The cache owns the Son; oublie() or fixeDossier() releases it.
    return s.get();
}
}

namespace Ressources {

QString dossier()
{
    if (!caches().dossierFixe.isEmpty())
        return caches().dossierFixe;
    // For example, an executable in /x/MacOS gives /x/Resources. Without an application object the
    // current directory stands in for the executable's.
    const QString bin = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                      : QDir::currentPath();
    return QDir::cleanPath(bin + QLatin1String("/../Resources"));
}

void fixeDossier(const QString &chemin)
{
    caches().dossierFixe = chemin;
    // Empties the caches so that pictures and sounds already loaded are read again from the new
    // folder.
    oublie();
}

void oublie()
{
    caches().images.clear();
    caches().sons.clear();
}

QPixmap Papier_hell() { return image(QStringLiteral("Papier_hell.tif"), false); }
QPixmap Piggy_small() { return image(QStringLiteral("Piggy_small.gif"), true); }
QPixmap TRS_Info2() { return image(QStringLiteral("TRS-Info2.jpg"), false); }
QPixmap poignee() { return image(QStringLiteral("poignee.jpg"), false); }

void Son::joue() const
{
    // Without a sound player nothing plays.
    if (Interaction::LecteurSon *l = Interaction::lecteurSon())
        l->joue(m_chemin);
}

bool estFichierSon(const QString &chemin)
{
    QFile f(chemin);
    if (!QFileInfo(chemin).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray debut = f.read(3);
    // Fewer than two bytes is no sound; a two-byte file cannot match ID3 and goes to the
    // frame-sync test.
    if (debut.size() < 2)
        return false;
    if (debut.startsWith("ID3"))
        return true;
    // MPEG audio frame sync: eleven set bits.
    return uchar(debut.at(0)) == 0xFF && (uchar(debut.at(1)) & 0xE0) == 0xE0;
}

const QStringList &nomsDesSons()
{
    static const QStringList noms{"Basso", "Blow", "Bottle", "Frog", "Funk", "Glass", "Hero",
                                  "Morse", "Ping", "Pop", "Purr", "Sosumi", "Submarine", "Tink"};
    return noms;
}

const Son *Basso() { return son(QStringLiteral("Basso")); }
const Son *Blow() { return son(QStringLiteral("Blow")); }
const Son *Bottle() { return son(QStringLiteral("Bottle")); }
const Son *Frog() { return son(QStringLiteral("Frog")); }
const Son *Funk() { return son(QStringLiteral("Funk")); }
const Son *Glass() { return son(QStringLiteral("Glass")); }
const Son *Hero() { return son(QStringLiteral("Hero")); }
const Son *Morse() { return son(QStringLiteral("Morse")); }
const Son *Ping() { return son(QStringLiteral("Ping")); }
const Son *Pop() { return son(QStringLiteral("Pop")); }
const Son *Purr() { return son(QStringLiteral("Purr")); }
const Son *Sosumi() { return son(QStringLiteral("Sosumi")); }
const Son *Submarine() { return son(QStringLiteral("Submarine")); }
const Son *Tink() { return son(QStringLiteral("Tink")); }
}

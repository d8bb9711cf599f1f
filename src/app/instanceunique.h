#pragma once
// One process per user: a second launch hands its files to the running
// program through a local socket and ends.
//
//   InstanceUnique inst;                        // the user's own server name
//   if (inst.demarre(files) == InstanceUnique::Transmis)
//       return 0;                               // another one runs: done
//   connect(&inst, &InstanceUnique::documentsRecus, ...);
//
// demarre() settles launches at the same moment: under a lock beside the
// channel, each launch in turn either finds a program answering and hands
// over, or becomes that program.
#include <QHash>
#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

class InstanceUnique : public QObject
{
    Q_OBJECT
public:
    explicit InstanceUnique(const QString &nomServeur = nomParDefaut(), QObject *parent = nullptr);
    ~InstanceUnique() override;

    // The channel's path in this user's private runtime folder
    // ($XDG_RUNTIME_DIR, else a folder of 0700 of ours in the temporary
    // folder, else one under the user's cache folder); empty when none can
    // be had safely (no single instance then).
    static QString nomParDefaut();

    enum Role {
        Transmis, // a running program took the files: this launch ends
        Serveur,  // this launch is the program, and serves the later ones
        Seul      // no channel could be had: this launch runs on its own
    };
    Role demarre(const QStringList &documents);

    // Hands the files to a running instance; false when none answers.
    bool transmet(const QStringList &documents, int attenteMs = 1000);
    // Serves later launches; false when the name cannot be taken (a live
    // program holds it: the name is never removed from under it).
    bool ecoute();

    // The bytes a launch sends for its files, and what the running program
    // reads of them: every name whole, whatever bytes it holds.
    static QByteArray demande(const QStringList &documents);
    enum class Lecture { Incomplete, Complete, Invalide };
    static Lecture lisDemande(const QByteArray &octets, QStringList *documents);

signals:
    // A later launch's files (possibly none: it asks to be brought forward).
    void documentsRecus(const QStringList &documents);

private:
    enum class Nom { Pris, Tenu, Impossible }; // Tenu: a live program answers on it
    Nom prendLeNom();
    void recoit(QLocalSocket *s);
    QString m_nom;
    QLocalServer *m_serveur = nullptr;
    QHash<QLocalSocket *, QByteArray> m_tampons;
};

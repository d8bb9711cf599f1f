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
//
// A hand-over is settled both ways: the running program answers that it
// read the whole request, and opens the files only once the launch, having
// read that answer, says so in return. A launch that gets no such answer
// (a program of another version, one that does not read its requests)
// keeps its files, and the running program never opens them behind it.
//
// Once the program starts to end, no launch is told its files were taken:
// each is answered that the program ends, waits until the channel is let
// go (the last saves written), and serves in its place.
//
// A launch waits a slice at a time (kTrancheMs): a session's end (a signal
// caught, see findesession.h) stops its wait at once, and it ends with its
// files opened nowhere. Once the signal is caught, no try hands them over.
#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <mutex>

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
        Transmis,   // a running program took the files: this launch ends
        Serveur,    // this launch is the program, and serves the later ones
        Seul,       // no channel could be had: this launch runs on its own
        SansReponse, // a program holds the channel but did not take the
                     // files: this launch runs on its own, and says so
        Finissant,   // the program holding the channel ends, and still
                     // holds it after kAttenteFinMs: as SansReponse
        Interrompu   // the session ended (a signal caught) while this
                     // launch waited: it ends, its files opened nowhere
    };
    Role demarre(const QStringList &documents);

    // What became of a hand-over.
    enum class Remise {
        Personne, // nobody serves the channel
        Prise,    // the running program read the request and opens the files
        PasPrise, // a program is there, but did not say it takes them
        Fin,      // the program there ends: it took nothing
        Fermee    // the connection closed before any answer: nothing taken
    };
    // How long a launch waits for the running program's answer. The
    // running program answers from a thread of its own, whatever its
    // windows are doing: only a program that hangs, or of another version,
    // leaves a launch waiting this long.
    static constexpr int kAttenteReponseMs = 8000;
    Remise remet(const QStringList &documents, int attenteMs = kAttenteReponseMs);
    // Whether remet() had the files taken.
    bool transmet(const QStringList &documents, int attenteMs = kAttenteReponseMs)
    {
        return remet(documents, attenteMs) == Remise::Prise;
    }
    // How long a launch waits for a program that ends to let the channel
    // go: it writes its last saves first (seconds for a large account on a
    // loaded machine).
    static constexpr int kAttenteFinMs = 30000;
    // How long a launch tries again when the program closes its connection
    // unanswered, as one does in the moment it lets the channel go; one
    // that keeps doing so is taken for one that does not answer.
    static constexpr int kAttenteFermeeMs = 3000;
    // The longest a launch waits at a time before it looks whether the
    // session ends.
    static constexpr int kTrancheMs = 20;
    // Serves later launches; false when the name cannot be taken (a live
    // program holds it: the name is never removed from under it).
    bool ecoute();

    // The program starts to end, unless a request was taken that the
    // windows have not had yet (false then, and nothing changes: it comes
    // to them next). From then on every launch is answered that the
    // program ends. Called on the windows' thread.
    bool finit();
    // The same whatever was taken: returns the requests taken that the
    // windows will never have (relance() opens them).
    QList<QStringList> finitTout();
    // Lets the channel go (the program's last saves are written): a launch
    // waiting for it serves in its place.
    void libere();
    // Opens `documents` in a program started for them, which hands them
    // over or serves as any launch: for files taken by a program that can
    // no longer open them.
    static void relance(const QStringList &documents);
    // The command lines relance() starts: each `tete` then as many of
    // `noms` as fit in `limite` bytes, counted as the system counts them
    // (each argument, its NUL and its pointer), every name once and in
    // order. A name longer than an argument may be (`argumentMax`, its NUL
    // included), or that no line holds, goes to `horsLimite`.
    static QList<QByteArrayList> lignesDeCommande(const QByteArrayList &tete, const QByteArrayList &noms,
                                                  qsizetype limite, qsizetype argumentMax,
                                                  QByteArrayList *horsLimite = nullptr);
    // Those of `programme` for `noms`, within what this system gives a
    // program started now.
    static QList<QByteArrayList> lignesDeRelance(const QByteArray &programme, const QByteArrayList &noms,
                                                 QByteArrayList *horsLimite = nullptr);

    // A connection that has sent nothing for this long is dropped, with
    // whatever part of a request it sent.
    static constexpr int kInactiviteMs = 5000;
    // A connection's time from its first byte to its last word: a launch
    // sends all in milliseconds, a loaded machine's in a second or two.
    static constexpr int kDureeDemandeMs = 10000;
    // The most a request may hold: twice the command line the system gives
    // a program by default (2 MiB); a launch beyond it is refused, and
    // opens its files itself.
    static constexpr qsizetype kTailleDemandeMax = qsizetype(4) << 20;
    // The most all requests not yet handed to the windows hold together,
    // counted in the bytes their launches sent.
    static constexpr qsizetype kTailleDemandesMax = qsizetype(16) << 20;
    // What they hold now.
    qsizetype octetsRetenus() const { return m_octets.load(); }
    // The launches' connections held open now.
    int connexions() const { return m_connexions.load(); }

    // The bytes a launch sends for its files.
    static QByteArray demande(const QStringList &documents);

    enum class Lecture { Incomplete, Complete, Invalide };
    // A request as the running program reads it, in pieces as they come:
    // each byte is looked at once, the names held as sent until it is
    // whole. Reads the request of this program's launches (every name
    // whole, whatever bytes it holds) and the older one of a name per line.
    class LectureDemande
    {
    public:
        // Reads `octets` on from where the last piece ended; `lus`, when
        // given, is how many of them belong to the request (the rest
        // comes after its end).
        Lecture ajoute(QByteArrayView octets, qsizetype *lus = nullptr);
        Lecture etat() const { return m_etat; }
        // The files of a complete request.
        const QStringList &documents() const { return m_documents; }
        // The older form, whose launches never answer the acknowledgement.
        bool ancienneForme() const { return m_forme == Forme::Lignes; }
        // Whether the launch says in return that it read the answer (the
        // files are opened only then).
        bool engagee() const { return m_engagee; }
        // Whether it then reads whether its files were taken.
        bool attendIssue() const { return m_attendIssue; }
        // Whether it reads, in place of "ok", that the issue will be said.
        bool issuePromise() const { return m_issuePromise; }
        // The bytes of the request received so far: what the bounds count,
        // the very bytes its launch sent (what it holds in memory, names
        // as sent or files as text, is of the same order).
        qsizetype octetsRetenus() const { return m_taille; }

    private:
        enum class Forme { Inconnue, Marquee, Lignes };
        void finitNom();
        Forme m_forme = Forme::Inconnue;
        Lecture m_etat = Lecture::Incomplete;
        qsizetype m_taille = 0;  // bytes read so far
        // The names read, as sent, each ended by a NUL: turned into the
        // documents only once the request is whole (a name as a QString
        // takes twice its bytes, and more in small blocks).
        QByteArray m_noms;
        qsizetype m_debutNom = 0; // where the name being read begins in it
        int m_nbNoms = 0;
        bool m_engagee = false;
        bool m_attendIssue = false;
        bool m_issuePromise = false;
        QStringList m_documents;
    };
    // A whole request read in one piece.
    static Lecture lisDemande(const QByteArray &octets, QStringList *documents);

signals:
    // A later launch's files (possibly none: it asks to be brought forward).
    void documentsRecus(const QStringList &documents);

private:
    enum class Nom { Pris, Tenu, Impossible }; // Tenu: a live program answers on it
    Nom prendLeNom();
    void suit(QLocalSocket *s);
    void sert();
    void distribue();
    void remetLaSuivante();
    // Whether the requests being read hold no more than they may together,
    // once those holding more than `connexion`'s are let go.
    bool tientDansLaBorne(QObject *connexion);
    QString m_nom;
    QLocalServer *m_serveur = nullptr;
    // Serves the channel, so that a launch is answered while the windows'
    // thread is busy (a large account being read); the files taken are
    // handed to that thread as they come.
    QThread m_fil;
    std::atomic<int> m_connexions{0};
    std::atomic<qsizetype> m_octets{0};
    // Between the channel's thread and the windows': whether the program
    // ends, and the requests taken that the windows have not had yet.
    std::mutex m_verrou;
    bool m_fin = false;
    QList<QStringList> m_recus;
};

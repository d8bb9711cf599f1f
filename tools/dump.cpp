/*
 * Turns an account read by Stockage::lisCompte into tab-separated text, and runs the whole
 * account-dump command. accountDump parses the arguments and sets up the settings, either the
 * first-run defaults or a prefs file. It then reads the account and writes the Version and
 * QuestionOpAutos lines, followed by what ecritEtat writes. ecritEtat writes one name-TAB-value
 * line per property, then each list as a header line with its count followed by its rows. The
 * operations go through ecritOperations, which writes UTF-8 blocks built by LignesUtf8, sometimes
 * with pool threads. The exit status is 0 on success, 2 on bad arguments, and 1 when the prefs or
 * account file cannot be read.
 */
#include "dump.h"

#include "compte.h"
#include "disque.h"
#include "horloge.h"
#include "lignesutf8.h"
#include "prefs.h"
#include "reglages.h"
#include "stockage.h"

#include <QDate>
#include <QFile>
#include <QTextStream>
#include <QLocale>
#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Writes a header line with the list's name and row count, then each row with its cells joined by
// TABs; an empty list gives only the header line with 0.
void liste(QTextStream &t, const char *nom, const QList<QStringList> &lignes)
{
    t << nom << u'\t' << lignes.size() << u'\n';
    for (const QStringList &l : lignes)
        t << l.join(u'\t') << u'\n';
}

// Copies every row of an automatic-operation model, in model order, so liste can write it.
QList<QStringList> lignesDe(const ModeleOpAuto &m)
{
    QList<QStringList> l;
    for (int r = 0; r < m.nbLignes(); ++r)
        l.append(m.ligne(r));
    return l;
}

// The operations, made as UTF-8 a few thousand rows at a time: a large
// account is never held whole as text, and a stream on a device gets the
// bytes straight, not through a text of each cell. On a large account a
// few pooled threads make the blocks while this one writes them in order,
// through a small ring of buffers used again and again; this thread makes
// blocks too while the next one to write is not ready, so the work ends
// even when the pool has no thread free.
void ecritOperations(const ModeleOperations &l, QTextStream &t)
{
    // Rows per block: 5000 rows make three blocks, the last one of 904 rows.
    constexpr int kLignesParBloc = 2048;
    const LignesUtf8 lignes(l);
    // Flushing first puts whatever the stream still buffers on the device before any block is
    // written straight to it, so the lines stay in order.
    t.flush();
    // Only a UTF-8 stream with a device takes raw bytes; a stream on a QString has no device, so
    // each block is decoded back to text.
    QIODevice *const appareil = t.encoding() == QStringConverter::Utf8 ? t.device() : nullptr;
    const auto emets = [&](const QByteArray &bloc) {
        if (appareil)
            appareil->write(bloc);
        else
            t << QString::fromUtf8(bloc);
    };
    const auto fais = [&](int bloc, QByteArray &tampon) {
        tampon.resize(0);
        // Computed in qint64 so a block's first row cannot overflow int; the last block ends at
        // nbLignes rather than at a full 2048.
        const qint64 debut = qint64(bloc) * kLignesParBloc;
        lignes.ecris(int(debut), int(std::min<qint64>(debut + kLignesParBloc, l.nbLignes())), tampon);
    };
    const int nbBlocs = int((qint64(l.nbLignes()) + kLignesParBloc - 1) / kLignesParBloc);
    QThreadPool *const pool = QThreadPool::globalInstance();
    // Up to 14336 rows (under eight blocks), all the work is done here. Otherwise there is one
    // helper per pool thread beyond one, kept between 0 and 3, so a one-thread pool also leaves
    // all the work to this thread.
    const int nbAides = nbBlocs < 8 ? 0 : std::clamp(pool->maxThreadCount() - 1, 0, 3);
    if (nbAides == 0) {
        QByteArray tampon;
        for (int b = 0; b < nbBlocs; ++b) {
            fais(b, tampon);
            emets(tampon);
        }
        return;
    }

    // Block b goes into buffer b % taille once block b - taille is written.
    const int taille = 2 * nbAides + 2;
    // With three helpers there are eight buffers, so blocks up to seven past the next one to write
    // can be made ahead of it.
    std::vector<QByteArray> tampons(static_cast<size_t>(taille));
    // prets[s] is the number of the block last finished in buffer s; -1 means none yet, so block 0
    // is not seen as ready before it is made.
    std::vector<int> prets(size_t(taille), -1);
    // ecrits counts the blocks already emitted; it and prets are read and changed only under
    // verrou.
    int ecrits = 0;
    // actifs counts the helpers that may still run. The function does not return before it reaches
    // zero, because every helper uses this frame's locals by reference.
    int actifs = nbAides;
    // suivant hands out block numbers; each fetch_add or successful compare_exchange gives one
    // block to exactly one thread.
    std::atomic<int> suivant{0};
    std::mutex verrou;
    std::condition_variable signal;
    // Marks block b ready in its buffer and wakes the writer and any helper waiting for room.
    const auto fini = [&](int b) {
        {
            std::lock_guard v(verrou);
            prets[size_t(b % taille)] = b;
        }
        signal.notify_all();
    };
    std::vector<std::unique_ptr<QRunnable>> aides;
    for (int k = 0; k < nbAides; ++k) {
        aides.emplace_back(QRunnable::create([&] {
            // Blocks are claimed in increasing order until all nbBlocs have been handed out.
            for (int b; (b = suivant.fetch_add(1)) < nbBlocs;) {
                {
                    std::unique_lock v(verrou);
                    // Waits until block b - taille, the buffer's previous occupant, has been
                    // emitted. With taille 8, block 10 waits until ecrits reaches 3, that is,
                    // until block 2 is written.
                    signal.wait(v, [&] { return b < ecrits + taille; });
                }
                fais(b, tampons[size_t(b % taille)]);
                fini(b);
            }
            // Told under the lock: once it is released, this thread
            // touches nothing of the writer's any more.
            std::lock_guard v(verrou);
            --actifs;
            signal.notify_all();
        }));
        // The pool must not delete a helper: the unique_ptr owns it, and tryTake below needs it
        // still alive.
        aides.back()->setAutoDelete(false);
        pool->start(aides.back().get());
    }
    // A block this thread may take while it writes block b: not taken
    // yet, and its buffer already written out.
    const auto prends = [&](int b) {
        // Claims the lowest unclaimed block only if it is below b + taille; its buffer is then
        // free, since every block before b is written. Returns -1 when no block qualifies. A
        // failed compare_exchange_weak reloads c, so the loop retries with the current value.
        int c = suivant.load();
        while (c < nbBlocs && c < b + taille)
            if (suivant.compare_exchange_weak(c, c + 1))
                return c;
        return -1;
    };
    for (int b = 0; b < nbBlocs; ++b) {
        const size_t s = size_t(b % taille);
        for (;;) {
            {
                std::unique_lock v(verrou);
                // Wakes when block b is ready, or when there is a block this thread could make
                // itself; the second case keeps the work going when no helper runs.
                signal.wait(v, [&] {
                    const int c = suivant.load();
                    return prets[s] == b || (c < nbBlocs && c < b + taille);
                });
                if (prets[s] == b)
                    break;
            }
            // The claim can still fail if a helper took the block after the lock was released; the
            // loop then waits again.
            const int c = prends(b);
            if (c >= 0) {
                fais(c, tampons[size_t(c % taille)]);
                fini(c);
            }
        }
        // Emitting happens outside the lock, so helpers keep making blocks while this one is
        // written.
        emets(tampons[s]);
        {
            std::lock_guard v(verrou);
            // Raising ecrits frees buffer s for block b + taille.
            ecrits = b + 1;
        }
        signal.notify_all();
    }
    // Helpers the pool never started are taken back; the others end.
    for (const auto &aide : aides) {
        // tryTake succeeds only for a helper still queued, which then never runs, so it is counted
        // out here; a running helper ends by itself once suivant passes nbBlocs.
        if (pool->tryTake(aide.get())) {
            std::lock_guard v(verrou);
            --actifs;
        }
    }
    std::unique_lock v(verrou);
    // Waiting under the lock for actifs == 0 means no helper touches tampons, prets or the lambdas
    // after this function returns.
    signal.wait(v, [&] { return actifs == 0; });
}

// Printed to the output for -h or --help, and put into the errors, with status 2, for any misuse.
const char *kUsage =
    "usage: account-dump [--today YYYY-MM-DD] [--locale fr_FR] [--prefs FILE] ACCOUNT.tra\n"
    "  Reads an account file as the program opens it (without a window) and\n"
    "  prints its state. Without --today it prints what the file holds,\n"
    "  whatever the day: no automatic operation is added, the entry date and\n"
    "  gDateAuto are the file's, and QuestionOpAutos is False. --today shows\n"
    "  the account as the program opens it on that day: the automatic\n"
    "  operations then due added (one month) or asked about (QuestionOpAutos\n"
    "  True, two months or more), and today as the entry date when the\n"
    "  settings propose it. --prefs reads a settings file first (the\n"
    "  first-run settings are used otherwise); --locale sets the number marks\n"
    "  (default: the system's).\n";

} // namespace

QString etatEnTexte(const Compte &c)
{
    QString t;
    QTextStream flux(&t);
    ecritEtat(c, flux);
    // The flush moves the stream's buffered text into t before it is returned.
    flux.flush();
    return t;
}

void ecritEtat(const Compte &c, QTextStream &t)
{
    auto prop = [&t](const char *nom, const QString &valeur) {
        t << QLatin1String(nom) << u'\t' << valeur << u'\n';
    };
    auto num = [&prop](const char *nom, qint64 valeur) { prop(nom, QString::number(valeur)); };
    num("TriListOperation", c.TriListOperation);
    prop("ColumnWidths", c.largeursColonnes);
    prop("FieldSoldeInit", c.FieldSoldeInit());
    prop("FieldSoldeBanque", c.FieldSoldeBanque());
    prop("joursaisie", c.joursaisie);
    prop("moissaisie", c.moissaisie);
    prop("anneesaisie", c.anneesaisie);
    prop("numerocheque", c.numerocheque);
    num("gDateAuto", c.gDateAuto);
    prop("Bounds", QStringLiteral("%1 %2 %3 %4").arg(c.fenetreLeft).arg(c.fenetreTop)
                       .arg(c.fenetreWidth).arg(c.fenetreHeight));
    prop("SaisiePos", QStringLiteral("%1 %2").arg(c.SaisieLeft).arg(c.SaisieTop));
    prop("SaisieAutoMensPos", QStringLiteral("%1 %2").arg(c.SaisieAutoMensLeft).arg(c.SaisieAutoMensTop));
    // These two positions and PeriodeStat come from globals rather than from c.
    prop("gSaisieAutoAnneePos", QStringLiteral("%1 %2").arg(gSaisieAutoAnneeLeft).arg(gSaisieAutoAnneeTop));
    prop("PeriodeStat", QStringList{gStatJourDebut, gStatMoisDebut, gStatAnneeDebut, gStatJourFin,
                                    gStatMoisFin, gStatAnneeFin}.join(u' '));
    prop("bmodif", c.bmodif ? QStringLiteral("True") : QStringLiteral("False"));
    num("NbBudget", c.NbBudget);
    // Only the size of LbIndex is written.
    num("LbIndex", c.LbIndex().size());
    num("ScrollPosition", c.scrollPosition());

    const ModeleOperations &l = c.ListOperation;
    // The header gives the view's row count; ecritOperations then writes one line per row.
    t << "ListOperation\t" << l.nbLignes() << u'\n';
    ecritOperations(l, t);
    liste(t, "FieldOpAutoMois", lignesDe(c.FieldOpAutoMois));
    liste(t, "FieldOpAutoAnnee", lignesDe(c.FieldOpAutoAnnee));
    // NbBudget is clamped to the lines present: NbBudget 5 with three lines prints three, and a
    // negative count prints none.
    const int nb = std::clamp<qsizetype>(c.NbBudget, 0, c.ListeBudget.size());
    t << "ListeBudget\t" << nb << u'\n';
    for (int i = 0; i < nb; ++i)
        t << c.ListeBudget.at(i) << u'\n';
}

int accountDump(const QStringList &arguments, QString &sortie, QString &erreurs)
{
    // Cleared so the output holds only this run's text; the stream's buffer is flushed into it
    // before returning.
    sortie.clear();
    QTextStream flux(&sortie);
    const int statut = accountDump(arguments, flux, erreurs);
    flux.flush();
    return statut;
}

int accountDump(const QStringList &arguments, QTextStream &sortie, QString &erreurs)
{
    QString fichier, prefs;
    bool selonLeJour = false;
    // Options taking a value match only when one follows. A trailing --prefs, a second file name
    // or any unknown word starting with "--" falls to the usage error. -h anywhere prints the
    // usage with status 0, unless an error came earlier.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        const bool suivant = i + 1 < arguments.size();
        if (a == QLatin1String("--today") && suivant) {
            // Only ISO dates are accepted; an invalid one ends the run with status 2 before
            // anything else is set up.
            const QDate jour = QDate::fromString(arguments.at(++i), Qt::ISODate);
            if (!jour.isValid()) {
                erreurs = QStringLiteral("account-dump: --today wants YYYY-MM-DD\n");
                return 2;
            }
            // The day is set on Horloge before the account is read, and selonLeJour makes the
            // reading depend on it.
            Horloge::fixe(jour);
            selonLeJour = true;
        } else if (a == QLatin1String("--locale") && suivant) {
            // --locale changes the process-wide default QLocale, so the number marks used later
            // follow it.
            QLocale::setDefault(QLocale(arguments.at(++i)));
        } else if (a == QLatin1String("--prefs") && suivant) {
            prefs = arguments.at(++i);
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            sortie << kUsage;
            return 0;
        } else if (fichier.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            fichier = a;
        } else {
            erreurs = QString::fromLatin1(kUsage);
            return 2;
        }
    }
    if (fichier.isEmpty()) {
        erreurs = QString::fromLatin1(kUsage);
        return 2;
    }

    // Settings are initialised first, then filled either with the first-run defaults or from the
    // whole contents of the prefs file.
    InitialiseReglages();
    if (prefs.isEmpty()) {
        InstalleReglagesParDefaut();
    } else {
        QFile f;
        QString raison;
        // A prefs file that cannot be opened stops the run with status 1, naming the file in
        // readable form with the reason.
        if (!Disque::ouvreEnLecture(f, prefs, &raison)) {
            erreurs = QStringLiteral("account-dump: %1: %2\n").arg(Disque::nomLisible(prefs), raison);
            return 1;
        }
        Prefs::LecturePrefs(f.readAll());
    }

    Compte compte;
    bool question = false;
    Stockage::OptionsLecture options;
    // The reader calls this when it would ask about due automatic operations; the dump only
    // records the call, for the QuestionOpAutos line.
    options.demandeOpAutos = [&question] { question = true; };
    // A dump run on another day prints the same file the same.
    options.selonLeJour = selonLeJour;
    const Stockage::ResultatLecture r = Stockage::lisCompte(fichier, compte, options);
    // A failed read gives status 1 and the reader's message, and nothing is written to sortie.
    if (!r.ok()) {
        erreurs = r.message + u'\n';
        return 1;
    }
    sortie << "Version\t" << r.version << u'\n';
    sortie << "QuestionOpAutos\t" << (question ? "True" : "False") << u'\n';
    ecritEtat(compte, sortie);
    return 0;
}

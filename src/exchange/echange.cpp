// The exchange files' entry points: formats, row ranges, whole-file import
// and export, the CSV field of a decoded line.
#include "echange.h"

#include <QFile>
#include <QIODevice>
#include <QLocale>
#include <algorithm>
#include <cerrno>

#include "champscsv.h"
#include "compte.h"
#include "disque.h"
#include "echangeinterne.h"
#include "modeles.h"
#include "mstockage.h"

namespace Echange {

using namespace Interne;

Format FormatDuNom(const QString &nomFichier)
{
    // Only the last four characters decide, case-insensitively. For example, "releve.CSV" is CSV
    // and "a.tra" is an account file. A name without one of the three endings is Inconnu.
    const QString fin = nomFichier.right(4);
    if (fin.compare(QLatin1String(".txt"), Qt::CaseInsensitive) == 0)
        return Format::TXT;
    if (fin.compare(QLatin1String(".csv"), Qt::CaseInsensitive) == 0)
        return Format::CSV;
    if (fin.compare(QLatin1String(".tra"), Qt::CaseInsensitive) == 0)
        return Format::Compte;
    return Format::Inconnu;
}

QList<int> LignesDePlage(const ModeleOperations &liste, qint32 premiere, qint32 derniere)
{
    QList<int> rangs;
    const int n = liste.nbLignes();
    // premiere and derniere are 1-based. Computing in qint64 keeps -derniere and the row
    // arithmetic from overflowing at the qint32 limits.
    const qint64 debut = std::max<qint64>(premiere, 1);
    // A positive derniere is a span: premiere 0 and derniere 3 over ten rows give rows 0, 1 and 2.
    // A derniere past the end stops at the last row, and a premiere past derniere gives nothing.
    if (derniere >= 1) {
        const qint64 fin = std::min<qint64>(derniere, n);
        rangs.reserve(std::max<qint64>(0, fin - debut + 1));
        for (qint64 r = debut; r <= fin; ++r)
            rangs.append(int(r - 1));
        return rangs;
    }
    // Otherwise -derniere is how many selected rows to take, counting from row premiere. Premiere
    // 4 with derniere -2 gives the first two selected rows at or after the fourth; derniere 0
    // gives none.
    qint64 voulues = -qint64(derniere);
    for (qint64 r = debut; r <= n && voulues > 0; ++r) {
        if (liste.estSelectionnee(int(r - 1))) {
            rangs.append(int(r - 1));
            --voulues;
        }
    }
    return rangs;
}

PlageLignes PlageDesCommandes(const ModeleOperations &liste)
{
    // With two or more rows selected, the range is the selection in LignesDePlage's negative form:
    // a selection index of 3 with three rows selected gives {4, -3}. One selected row, or none,
    // exports the whole list.
    if (liste.nbSelectionnees() >= 2)
        return {qint32(liste.indexSelectionne() + 1), -qint32(liste.nbSelectionnees())};
    return {1, qint32(liste.nbLignes())};
}

QByteArray LignesTXT(const ModeleOperations &liste, const QList<int> &rangs)
{
    return lignes(liste, rangs, Sorte::TXT);
}

QByteArray LignesCSV(const ModeleOperations &liste, const QList<int> &rangs)
{
    return lignes(liste, rangs, Sorte::CSV);
}

void MarqueExportees(ModeleOperations &liste, const QList<int> &rangs)
{
    liste.marqueExportees(rangs);
}

bool ExporterTXT(QIODevice &t, ModeleOperations &liste, qint32 premiere, qint32 derniere)
{
    const QList<int> rangs = LignesDePlage(liste, premiere, derniere);
    // Rows are marked exported only after the whole write succeeded.
    if (!exporte(t, liste, Rangs{&rangs}, Sorte::TXT))
        return false;
    MarqueExportees(liste, rangs);
    return true;
}

bool ExporterCSV(QIODevice &t, ModeleOperations &liste, qint32 premiere, qint32 derniere)
{
    const QList<int> rangs = LignesDePlage(liste, premiere, derniere);
    if (!exporte(t, liste, Rangs{&rangs}, Sorte::CSV))
        return false;
    MarqueExportees(liste, rangs);
    return true;
}

ResultatImport ImporterTXT(Compte &compte, const QByteArray &octets)
{
    return importe(compte, octets, Sorte::TXT);
}

ResultatImport ImporterCSV(Compte &compte, const QByteArray &octets)
{
    return importe(compte, octets, Sorte::CSV);
}

ResultatImport ImporterTXT(QIODevice &t, Compte &compte)
{
    QByteArray octets;
    // A failed bounded read returns a default ResultatImport without reading any line into the
    // account.
    return litBorne(t, octets) ? ImporterTXT(compte, octets) : ResultatImport();
}

ResultatImport ImporterCSV(QIODevice &t, Compte &compte)
{
    QByteArray octets;
    return litBorne(t, octets) ? ImporterCSV(compte, octets) : ResultatImport();
}

QString ExtraireChamp(QStringView ligne, qint32 &position)
{
    const qsizetype n = ligne.size();
    // position is 1-based and is updated to the start of the next field. Below 1 it starts at 1;
    // past the end the call returns empty and leaves position unchanged.
    if (position < 1)
        position = 1;
    if (position > n)
        return QString();
    const auto *p = reinterpret_cast<const char16_t *>(ligne.utf16());
    const Champ c = champCsv(p, n, qsizetype(position) - 1);
    // Example with a,"b""c",d: position 1 returns a and becomes 3. Position 3 returns b"c with the
    // doubled quote undone and becomes 10. Position 10 returns d and becomes 12, past the end.
    position = qint32(std::min<qsizetype>(c.suivant, n + 1) + 1);
    if (!c.guillemetDouble)
        return ligne.sliced(c.debut, c.fin - c.debut).toString();
    QString champ;
    sansGuillemetsDoubles(p + c.debut, p + c.fin, champ);
    return champ;
}

ResultatFichier ImporteFichier(Compte &compte, const QString &chemin)
{
    ResultatFichier r;
    const Format format = FormatDuNom(chemin);
    QFile f;
    // Only a regular file is opened, without waiting on it (a FIFO would
    // never end), and read only up to the size of the largest exchange file.
    if (!Disque::ouvreEnLecture(f, chemin, &r.raison) || f.size() > kTailleMaxImport) {
        // When no reason was given, the reason becomes the size limit in MiB.
        if (r.raison.isEmpty())
            r.raison = mStockage::FichierTropGrand().arg(QLocale().toString(kTailleMaxImport >> 20));
        r.erreur = Erreur::Lecture;
        return r;
    }
    if (format == Format::TXT || format == Format::CSV) {
        // A failed block read returns at once, leaving bmodif as it was.
        if (!importeEnBlocs(compte, f, format == Format::TXT ? Sorte::TXT : Sorte::CSV, r.import)) {
            r.erreur = Erreur::Lecture;
            return r;
        }
        // The reading of a large file leaves memory worth giving back; the
        // system's trimming costs milliseconds, more than a small file's.
        const bool grand = f.size() >= (qint64(1) << 20);
        f.close();
        if (grand)
            rendMemoire();
    } else {
        r.erreur = Erreur::FormatInconnu;
    }
    // Only one stop is reported: the first flag set, in this order. A refused amount wins over an
    // amount beyond the limit, and so on down to a missing date.
    if (r.import.montantRefuse)
        r.erreur = Erreur::MontantRefuse;
    else if (r.import.montantHorsLimite)
        r.erreur = Erreur::MontantHorsLimite;
    else if (r.import.ligneNonReconnue)
        r.erreur = Erreur::LigneNonReconnue;
    else if (r.import.texteTropLong)
        r.erreur = Erreur::TexteTropLong;
    else if (r.import.dateIncorrecte)
        r.erreur = Erreur::DateIncorrecte;
    else if (r.import.dateAbsente)
        r.erreur = Erreur::DateAbsente;
    // This is reached also after an unknown format or a stop, so the account counts as modified
    // whenever the file opened and its block read did not fail.
    compte.bmodif = true;
    return r;
}

ResultatFichier ExporteFichier(ModeleOperations &liste, const QString &chemin, qint32 premiere,
                               qint32 derniere, const Disque::Choix &choix)
{
    ResultatFichier r;
    const Format format = FormatDuNom(chemin);
    if (format != Format::TXT && format != Format::CSV) {
        r.erreur = Erreur::FormatInconnu;
        return r;
    }
    // A span of rows is written without a list of its rows.
    QList<int> selection;
    Rangs rangs;
    if (derniere >= 1) {
        // For a span, debut is the 0-based first row, and fin is derniere capped at the row count
        // and never below debut. Premiere 3 and derniere 5 over ten rows give 2 and 5; a premiere
        // beyond the list gives n for both.
        rangs.debut = std::clamp(premiere, 1, liste.nbLignes() + 1) - 1;
        rangs.fin = std::max(rangs.debut, std::min(derniere, liste.nbLignes()));
    } else {
        // A negative derniere needs the explicit list of selected rows, which is kept in selection
        // for the marking afterwards.
        selection = LignesDePlage(liste, premiere, derniere);
        rangs.liste = &selection;
    }
    // Written in blocks to a new copy beside the old file, which it replaces
    // only once every byte is on the disk; a copy left by an export cut short
    // is the program's own and goes at the next.
    Disque::Remplacement remplacement;
    remplacement.choix = choix;
    bool ecrit = Disque::prepare(chemin, remplacement, &r.raison);
    if (ecrit) {
        // Straight to the file, block by block.
        ecrit = exporteFd(remplacement.fd, liste, rangs, format == Format::TXT ? Sorte::TXT : Sorte::CSV);
        if (!ecrit)
            r.raison = Disque::raisonSysteme(errno);
        // The replacement is finished only after a good write.
        ecrit = ecrit && Disque::termine(remplacement, QByteArray(), &r.raison);
    }
    if (!ecrit) {
        r.erreur = Erreur::Ecriture;
        return r;
    }
    // Marking follows the same form as the write: the listed selected rows, or the span.
    if (rangs.liste)
        MarqueExportees(liste, selection);
    else
        liste.marqueExportees(rangs.debut, rangs.fin);
    return r;
}

} // namespace Echange

#include "echange.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

#include "compte.h"
#include "disque.h"
#include "modeles.h"
#include "montant.h"
#include "routines.h"

namespace Echange {

namespace {
using Col = ModeleOperations::Colonne;
constexpr int kNbChamps = 10;
// About three million operations.
constexpr qint64 kTailleMaxImport = qint64(256) << 20;

// The legacy encoding of exchange files, the same as the oldest account files.
constexpr const char *kEncodage = "macintosh";

bool estChiffre(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// CompleteZeros for the date fields, appended to d: the plain digits of an
// exchange file are padded here directly; anything else goes through the ledger.
void ajouteZeros(QString &d, QStringView s, int n)
{
    if (!s.isEmpty() && s.size() <= 8 && std::all_of(s.begin(), s.end(), estChiffre)) {
        // At least four digits, zero-filled on the left; the last n of them.
        for (qsizetype i = n; i > 0; --i)
            d.append(i <= s.size() ? s[s.size() - i] : QLatin1Char('0'));
        return;
    }
    d.append(CompleteZeros(s.toString(), n));
}

// The CSV field reader (see ExtraireChamp). The field is returned as a view
// into the line, or into `tampon` when a doubled quote had to be undone.
QStringView champCsv(QStringView ligne, qint32 &position, QString &tampon)
{
    const qint64 n = ligne.size();
    if (position < 1)
        position = 1;
    if (position > n)
        return QStringView();
    qint64 p = position - 1; // 0-based
    QStringView champ;
    const QChar guillemet = QLatin1Char('"');
    if (ligne[p] == guillemet) {
        const qint64 debut = ++p;
        qint64 fin = n;
        bool double_ = false;
        while (p < n) {
            const QChar c = ligne[p++];
            if (c == guillemet) {
                // A doubled quote inside the field stands for one quote.
                if (p < n && ligne[p] == guillemet) {
                    double_ = true;
                    ++p;
                    continue;
                }
                fin = p - 1;
                ++p; // over the character after the closing quote
                break;
            }
        }
        champ = ligne.mid(debut, fin - debut);
        if (double_) {
            tampon = champ.toString();
            tampon.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            champ = tampon;
        }
    } else {
        const qint64 virgule = ligne.indexOf(QLatin1Char(','), p);
        const qint64 fin = virgule < 0 ? n : virgule;
        champ = ligne.mid(p, fin - p);
        p = fin + 1;
    }
    position = qint32(std::min<qint64>(p, n + 1) + 1);
    return champ;
}

enum class Sorte { TXT, CSV };

QByteArray lignes(const ModeleOperations &liste, const QList<int> &rangs, Sorte sorte)
{
    const QChar decimale = MarqueDecimale();
    const QString groupe = MarqueGroupement();
    QString texte;
    texte.reserve(qsizetype(rangs.size()) * 96);
    const QChar guillemet = QLatin1Char('"');
    auto champ = [&](QStringView v) {
        if (sorte == Sorte::TXT) {
            texte.append(v);
            texte.append(QLatin1Char('\t'));
            return;
        }
        texte.append(guillemet);
        if (v.contains(guillemet)) {
            for (QChar c : v) {
                texte.append(c);
                if (c == guillemet)
                    texte.append(guillemet);
            }
        } else {
            texte.append(v);
        }
        texte.append(guillemet);
        texte.append(QLatin1Char(','));
    };
    auto montant = [&](const QString &cellule) {
        if (sorte == Sorte::CSV)
            texte.append(guillemet);
        // The exchange form "-####0.00": no grouping, the locale's decimal mark.
        texte.append(Montant::deCentimes(CDblMontantCentimesAvec(cellule, decimale, groupe))
                         .sansGroupement(decimale));
        texte.append(sorte == Sorte::TXT ? QStringLiteral("\t") : QStringLiteral("\","));
    };
    for (int r : rangs) {
        const QString marque = liste.cellule(r, Col::ColPointage);
        champ(marque.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0 ? QStringLiteral("X") : marque);
        const QString date = liste.cellule(r, Col::ColDate);
        champ(QStringView(date).left(2));
        champ(QStringView(date).mid(3, 2));
        champ(QStringView(date).right(4));
        champ(liste.cellule(r, Col::ColNature));
        champ(liste.cellule(r, Col::ColDescription));
        champ(liste.cellule(r, Col::ColCategorie));
        montant(liste.cellule(r, Col::ColDebit));
        montant(liste.cellule(r, Col::ColCredit));
        montant(liste.cellule(r, Col::ColSolde));
        texte.append(QLatin1Char('\n'));
    }
    QStringEncoder encodeur(kEncodage);
    if (!encodeur.isValid())
        return texte.toLatin1();
    return encodeur.encode(texte);
}

bool ecrit(QIODevice &t, const QByteArray &octets)
{
    qint64 fait = 0;
    while (fait < octets.size()) {
        const qint64 n = t.write(octets.constData() + fait, octets.size() - fait);
        if (n <= 0)
            return false;
        fait += n;
    }
    return true;
}

// Cuts the text into lines at "\r\n", "\r" or "\n"; the last line needs no end.
// "dd/mm/yyyy" from the three date fields, each completed with zeros.
QString date(QStringView jour, QStringView mois, QStringView annee)
{
    QString d;
    d.reserve(10);
    ajouteZeros(d, jour, 2);
    d.append(QLatin1Char('/'));
    ajouteZeros(d, mois, 2);
    d.append(QLatin1Char('/'));
    ajouteZeros(d, annee, 4);
    return d;
}

template<typename F>
void parLignes(QStringView texte, F &&traite)
{
    qsizetype debut = 0;
    const qsizetype n = texte.size();
    int numero = 0;
    while (debut < n) {
        qsizetype fin = debut;
        while (fin < n && texte[fin] != QLatin1Char('\n') && texte[fin] != QLatin1Char('\r'))
            ++fin;
        ++numero;
        if (!traite(texte.mid(debut, fin - debut), numero))
            return;
        if (fin < n && texte[fin] == QLatin1Char('\r') && fin + 1 < n && texte[fin + 1] == QLatin1Char('\n'))
            ++fin;
        debut = fin + 1;
    }
}

ResultatImport importe(Compte &compte, const QByteArray &octets, Sorte sorte)
{
    QStringDecoder decodeur(kEncodage);
    const QString texte = decodeur.isValid() ? decodeur.decode(octets) : QString::fromLatin1(octets);

    const QChar decimale = MarqueDecimale();
    const QString groupe = MarqueGroupement();
    ResultatImport resultat;
    QList<QStringList> rangees;
    std::vector<qint32> cles;
    QStringView champs[kNbChamps];
    QString tampons[kNbChamps];
    // Marks, natures, libellés and categories repeat from line to line: the
    // rows share one copy of each text.
    QHash<QStringView, QString> textes;
    const auto interne = [&](QStringView v) -> QString {
        if (v.isEmpty())
            return QString();
        if (!(v.data() >= texte.constData() && v.data() < texte.constData() + texte.size()))
            return v.toString(); // an undone doubled quote: not a view into the text
        auto it = textes.constFind(v);
        if (it == textes.constEnd())
            it = textes.insert(v, v.toString());
        return it.value();
    };

    parLignes(texte, [&](QStringView ligne, int numero) {
        // Empty lines (a file's last line end, a blank line) carry no operation.
        if (ligne.isEmpty())
            return true;
        if (sorte == Sorte::TXT) {
            qsizetype debut = 0;
            for (int k = 0; k < kNbChamps; ++k) {
                if (debut > ligne.size()) {
                    champs[k] = QStringView();
                    continue;
                }
                qsizetype fin = ligne.indexOf(QLatin1Char('\t'), debut);
                if (fin < 0)
                    fin = ligne.size();
                champs[k] = ligne.mid(debut, fin - debut);
                debut = fin + 1;
            }
        } else {
            qint32 position = 1;
            for (int k = 0; k < kNbChamps; ++k) {
                champs[k] = champCsv(ligne, position, tampons[k]);
            }
        }
        QStringList cellules;
        cellules.reserve(ModeleOperations::kNbColonnes - 1);
        cellules << interne(champs[0]);
        cellules << date(champs[1], champs[2], champs[3]);
        cellules << interne(champs[4]) << interne(champs[5]) << interne(champs[6]);
        for (int k = 7; k < kNbChamps; ++k) {
            // An empty amount is accepted as it is and stays empty.
            if (champs[k].isEmpty()) {
                cellules << QString();
                continue;
            }
            QString m = champs[k].toString();
            if (!VerifieMontant(m)) {
                resultat.montantRefuse = true;
                resultat.numeroLigneRefusee = numero;
                return false;
            }
            cellules << FormatMontantCentimesAvec(ConvertitMontantCentimes(QStringView(m)), decimale, groupe);
        }
        cles.push_back(DateVersEntier(cellules.at(1)));
        rangees.append(std::move(cellules));
        return true;
    });

    ModeleOperations &liste = compte.ListOperation;
    const int debut = liste.nbLignes();
    resultat.lignesAjoutees = int(rangees.size());
    if (rangees.isEmpty())
        return resultat;

    // The list keeps counting as sorted by date only while the new rows
    // follow its order; otherwise the next entry sorts it before inserting.
    if (compte.TriListOperation == 1 || compte.TriListOperation == -1) {
        const int sens = compte.TriListOperation;
        qint32 precedente = debut > 0 ? DateVersEntier(liste.cellule(debut - 1, Col::ColDate)) : 0;
        bool enOrdre = true;
        for (size_t i = 0; i < cles.size() && enOrdre; ++i) {
            if (i > 0 || debut > 0)
                enOrdre = sens == 1 ? cles[i] >= precedente : cles[i] <= precedente;
            precedente = cles[i];
        }
        if (!enOrdre)
            compte.TriListOperation = 0;
    }
    // Rows appended at the end keep no other column's order either.
    if (compte.TriListOperation != 1 && compte.TriListOperation != -1)
        liste.setColonneTriee(-1);
    liste.ajouteLignes(std::move(rangees));
    return resultat;
}

QByteArray litTout(QIODevice &t)
{
    return t.readAll();
}

} // namespace

Format FormatDuNom(const QString &nomFichier)
{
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
    const qint64 debut = std::max<qint64>(premiere, 1);
    if (derniere >= 1) {
        const qint64 fin = std::min<qint64>(derniere, n);
        for (qint64 r = debut; r <= fin; ++r)
            rangs.append(int(r - 1));
        return rangs;
    }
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
    for (int r : rangs)
        if (liste.cellule(r, Col::ColPointage) == QLatin1String("x"))
            liste.setCellule(r, Col::ColPointage, QStringLiteral("X"));
}

bool ExporterTXT(QIODevice &t, ModeleOperations &liste, qint32 premiere, qint32 derniere)
{
    const QList<int> rangs = LignesDePlage(liste, premiere, derniere);
    if (!ecrit(t, LignesTXT(liste, rangs)))
        return false;
    MarqueExportees(liste, rangs);
    return true;
}

bool ExporterCSV(QIODevice &t, ModeleOperations &liste, qint32 premiere, qint32 derniere)
{
    const QList<int> rangs = LignesDePlage(liste, premiere, derniere);
    if (!ecrit(t, LignesCSV(liste, rangs)))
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

ResultatImport ImporterTXT(QIODevice &t, Compte &compte) { return ImporterTXT(compte, litTout(t)); }
ResultatImport ImporterCSV(QIODevice &t, Compte &compte) { return ImporterCSV(compte, litTout(t)); }

QString ExtraireChamp(QStringView ligne, qint32 &position)
{
    QString tampon;
    return champCsv(ligne, position, tampon).toString();
}

ResultatFichier ImporteFichier(Compte &compte, const QString &chemin)
{
    ResultatFichier r;
    const Format format = FormatDuNom(chemin);
    QFile f(chemin);
    // A file far beyond any account (some other file given the ending) is
    // refused before it is read into memory.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kTailleMaxImport) {
        r.erreur = Erreur::Lecture;
        return r;
    }
    if (format == Format::TXT)
        r.import = ImporterTXT(f, compte);
    else if (format == Format::CSV)
        r.import = ImporterCSV(f, compte);
    else
        r.erreur = Erreur::FormatInconnu;
    if (f.error() != QFileDevice::NoError && r.erreur == Erreur::Aucune && !r.import.montantRefuse)
        r.erreur = Erreur::Lecture;
    if (r.import.montantRefuse)
        r.erreur = Erreur::MontantRefuse;
    compte.bmodif = true;
    return r;
}

ResultatFichier ExporteFichier(ModeleOperations &liste, const QString &chemin, qint32 premiere,
                               qint32 derniere)
{
    ResultatFichier r;
    const Format format = FormatDuNom(chemin);
    if (format != Format::TXT && format != Format::CSV) {
        r.erreur = Erreur::FormatInconnu;
        return r;
    }
    const QList<int> rangs = LignesDePlage(liste, premiere, derniere);
    const QByteArray octets = format == Format::TXT ? LignesTXT(liste, rangs) : LignesCSV(liste, rangs);
    // Written whole beside the old file, which it replaces only then; a
    // copy left by an export cut short is the program's own and goes at the next.
    if (!Disque::remplace(chemin, octets, nullptr)) {
        r.erreur = Erreur::Ecriture;
        return r;
    }
    MarqueExportees(liste, rangs);
    return r;
}

} // namespace Echange

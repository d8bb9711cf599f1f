#include "fichiercompte.h"

#include "lignes.h"
#include "routines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Generation marks: a file is of a generation when its first line is at or
// below the mark; a value between two marks reads like the mark above it.
constexpr int kTri = -350;        // sort line
constexpr int kNumOrdre = -300;   // NumOrdre field on operation lines
constexpr int kBudget = -290;     // budget section
constexpr int kDateAuto = -210;   // gDateAuto line (a flag before)
constexpr int kLargeurs = -180;   // column-widths line
constexpr int kAnnee9 = -170;     // 9-field yearly lines

bool marque(int v, int mark) { return v < 0 && v <= mark; }

QString champ(const QStringList &champs, int n) // 1-based, empty past the end
{
    return n >= 1 && n <= champs.size() ? champs.at(n - 1) : QString();
}

QString affiche(const QString &stocke) // display form of a stored amount
{
    if (stocke == QLatin1String("0.00")) // most cells: no debit or no credit
        return QString();
    return FormatMontantCentimes(ConvertitMontantCentimes(stocke));
}

QString stockage(const QString &affiche) // storage form of a held cell
{
    if (affiche.isEmpty()) // zero shows as an empty cell
        return QStringLiteral("0.00");
    return FormatStockageCentimes(CDblMontantCentimes(affiche));
}

bool chiffres(const QString &s, int debut, int n)
{
    for (int i = debut; i < debut + n; ++i)
        if (s[i] < u'0' || s[i] > u'9')
            return false;
    return true;
}

// CorrigeDate, with the common case of a date already correct answered
// without converting it: opening a large account spends most of its time here.
QString dateCorrigee(const QString &d)
{
    if (d.size() == 10 && d[2] == u'/' && d[5] == u'/' && chiffres(d, 0, 2) && chiffres(d, 3, 2)
        && chiffres(d, 6, 4)) {
        const int jour = (d[0].unicode() - '0') * 10 + (d[1].unicode() - '0');
        const int mois = (d[3].unicode() - '0') * 10 + (d[4].unicode() - '0');
        const int annee = d.mid(6, 4).toInt();
        if (jour <= NbJoursMois(mois, annee))
            return d;
    }
    return CorrigeDate(d);
}

} // namespace

namespace FichierCompte {

QString reconstruitLargeurs(const QString &ligne)
{
    const QStringList champs = ligne.split(u',');
    QString texte;
    for (int k = 1; k <= 8; ++k) {
        texte += k == 4 ? QStringLiteral("1*") : champ(champs, k);
        texte += u',';
    }
    texte += QStringLiteral("0,");
    return texte;
}

QString numeroSeptChiffres(const QString &texte)
{
    const qint64 n = LecteurLignes::entier64De(texte);
    QString chiffres = QString::number(n < 0 ? -n : n).rightJustified(7, u'0');
    return n < 0 ? u'-' + chiffres : chiffres;
}

EtatCompte lis(const QByteArray &octets)
{
    EtatCompte e;
    LecteurLignes in(octets);

    const int v = in.entier();
    e.version = v;
    int n = 0;
    if (v < 0) {
        if (marque(v, kTri))
            e.triListOperation = in.entier();
        if (marque(v, kLargeurs)) {
            e.aLargeurs = true;
            e.largeurs = reconstruitLargeurs(in.ligne());
        }
        n = in.entier();
    } else {
        n = v;
        in.setCodage(LecteurLignes::Codage::MacRoman);
    }

    // Counts are never trusted: read until the count or the end of the data.
    int compteur = 0;
    QString dateAvant;
    for (int i = 0; i < n && !in.fin(); ++i) {
        const QStringList f = in.ligne().split(u'\t');
        QStringList c(9, QString());
        const QString mark = champ(f, 1);
        c[0] = mark.compare(u"x", Qt::CaseInsensitive) == 0 ? QStringLiteral("X") : mark;
        c[1] = dateCorrigee(champ(f, 2));
        c[2] = champ(f, 3);
        c[3] = champ(f, 4);
        c[4] = champ(f, 5);
        c[5] = affiche(champ(f, 6));
        c[6] = affiche(champ(f, 7));
        c[7] = affiche(champ(f, 8));
        if (marque(v, kNumOrdre)) {
            c[8] = affiche(champ(f, 9));
        } else {
            // Older files kept no rank: number the operations of each date
            // in the order of the file.
            if (i == 0 || c[1] != dateAvant)
                compteur = 1;
            c[8] = FormatMontantCentimes(qint64(compteur) * 100);
            ++compteur;
            dateAvant = c[1];
        }
        e.operations.append(c);
    }

    e.soldeInit = FormatLocalCentimes(ConvertitMontantCentimes(in.ligne()));
    e.soldeBanque = affiche(in.ligne());
    e.joursaisie = in.ligne();
    e.moissaisie = in.ligne();
    e.anneesaisie = in.ligne();
    e.numerocheque = numeroSeptChiffres(in.ligne());

    const int m = in.entier();
    for (int i = 0; i < m && !in.fin(); ++i) {
        const QStringList f = in.ligne().split(u'\t');
        QStringList c(8, QString());
        for (int k = 0; k < 5; ++k)
            c[k] = champ(f, k + 1);
        c[5] = affiche(champ(f, 6));
        c[6] = affiche(champ(f, 7));
        e.autoMois.append(c);
    }

    const int y = in.entier();
    for (int i = 0; i < y && !in.fin(); ++i) {
        const QStringList f = in.ligne().split(u'\t');
        QStringList c(9, QString());
        for (int k = 0; k < 5; ++k)
            c[k] = champ(f, k + 1);
        c[5] = affiche(champ(f, 6));
        c[6] = affiche(champ(f, 7));
        if (marque(v, kAnnee9)) {
            c[7] = champ(f, 8);
            c[8] = champ(f, 9);
        } else {
            // "dd/mm": one day and the one month of the year.
            const QString jourMois = c[1];
            c[1] = jourMois.left(2);
            c[8] = jourMois.mid(3, 2);
            c[7] = QStringLiteral(" ");
        }
        e.autoAnnee.append(c);
    }

    for (int k = 0; k < 6; ++k)
        e.periodeStat[k] = in.ligne();
    e.left = in.entier();
    e.top = in.entier();
    e.width = in.entier();
    e.height = in.entier();
    e.saisieLeft = in.entier();
    e.saisieTop = in.entier();
    e.saisieAutoMensLeft = in.entier();
    e.saisieAutoMensTop = in.entier();
    e.saisieAutoAnneeLeft = in.entier();
    e.saisieAutoAnneeTop = in.entier();

    const int g = in.entier();
    if (marque(v, kDateAuto)) {
        e.gDateAuto = g;
    } else {
        // Before 2.10 the line was a flag: 1 meant the proposed month itself
        // had not been written yet.
        const qint64 base = LecteurLignes::entier64De(e.anneesaisie) * 100
                            + LecteurLignes::entier64De(e.moissaisie) - (g == 1 ? 1 : 0);
        e.gDateAuto = int(std::clamp<qint64>(base, std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max()));
    }

    if (marque(v, kBudget)) {
        e.aBudget = true;
        const int b = in.entier();
        for (int i = 0; i < b && !in.fin(); ++i)
            e.listeBudget.append(in.ligne());
    }
    return e;
}

QByteArray ecris(const EtatCompte &e)
{
    QString t;
    t.reserve(1024 + e.operations.size() * 128);
    auto ligne = [&t](const QString &s) {
        t += sansFinDeLigne(s);
        t += u'\n';
    };
    auto entier = [&t](qint64 n) {
        t += QString::number(n);
        t += u'\n';
    };
    auto champ = [&t](const QString &s) {
        t += sansSeparateur(s);
        t += u'\t';
    };

    entier(EtatCompte::Generation);
    ligne(FormatStockageCentimes(qint64(e.triListOperation) * 100));
    ligne(e.largeurs);
    entier(e.operations.size());
    for (const QStringList &c : e.operations) {
        for (int k = 0; k < 5; ++k)
            champ(c.value(k));
        champ(stockage(c.value(5)));
        champ(stockage(c.value(6)));
        champ(stockage(c.value(7)));
        const double ordre = ConvertitMontant(c.value(8));
        champ(QString::number(std::isfinite(ordre) ? qint64(ordre) : 0));
        t += u'\n';
    }
    ligne(stockage(e.soldeInit));
    ligne(stockage(e.soldeBanque));
    ligne(e.joursaisie);
    ligne(e.moissaisie);
    ligne(e.anneesaisie);
    ligne(numeroSeptChiffres(e.numerocheque));

    entier(e.autoMois.size());
    for (const QStringList &c : e.autoMois) {
        for (int k = 0; k < 5; ++k)
            champ(c.value(k));
        champ(stockage(c.value(5)));
        champ(stockage(c.value(6)));
        t += u'\n';
    }
    entier(e.autoAnnee.size());
    for (const QStringList &c : e.autoAnnee) {
        for (int k = 0; k < 5; ++k)
            champ(c.value(k));
        champ(stockage(c.value(5)));
        champ(stockage(c.value(6)));
        champ(c.value(7));
        champ(c.value(8));
        t += u'\n';
    }

    for (int k = 0; k < 6; ++k)
        ligne(e.periodeStat.value(k));
    for (int n : {e.left, e.top, e.width, e.height, e.saisieLeft, e.saisieTop,
                  e.saisieAutoMensLeft, e.saisieAutoMensTop, e.saisieAutoAnneeLeft,
                  e.saisieAutoAnneeTop})
        entier(n);
    entier(e.gDateAuto);
    entier(e.listeBudget.size());
    for (const QString &b : e.listeBudget)
        ligne(b);
    return t.toUtf8();
}

} // namespace FichierCompte

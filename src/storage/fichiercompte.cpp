#include "fichiercompte.h"

#include "lignes.h"
#include "routines.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>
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

// A date "dd/mm/yyyy" that CorrigeDate would give back unchanged.
bool dateCorrecte(QStringView d)
{
    if (d.size() != 10 || d[2] != u'/' || d[5] != u'/')
        return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (d[i] < u'0' || d[i] > u'9')
            return false;
    const auto n = [&d](int i) { return d[i].unicode() - u'0'; };
    const int jour = n(0) * 10 + n(1);
    const int mois = n(3) * 10 + n(4);
    const int annee = n(6) * 1000 + n(7) * 100 + n(8) * 10 + n(9);
    return jour <= NbJoursMois(mois, annee);
}

// The texts of a large account repeat a lot (tick marks, natures,
// categories, libellés): equal cells share one text instead of each
// holding a copy. Bounded, so that a file of distinct texts costs little.
class Textes
{
public:
    QString texte(QStringView v)
    {
        if (v.isEmpty())
            return QString();
        if (v == u" ")
            return QStringLiteral(" ");
        const size_t masque = m_cases.size() - 1;
        for (size_t i = qHash(v) & masque;; i = (i + 1) & masque) {
            QString &c = m_cases[i];
            if (c.isNull()) {
                if (m_nombre >= kMax)
                    return v.toString();
                ++m_nombre;
                c = v.toString();
                return c;
            }
            if (c == v)
                return c;
        }
    }

private:
    static constexpr int kMax = 8192;
    std::vector<QString> m_cases = std::vector<QString>(2 * kMax);
    int m_nombre = 0;
};

// Cells of an operation line as they are stored: amounts "1234.50" in the
// storage form, read into the display form with the marks of the reading.
class LecteurOperations
{
public:
    LecteurOperations() : m_decimale(MarqueDecimale()), m_groupe(MarqueGroupement()) {}

    QString montant(QStringView stocke)
    {
        return affiche(ConvertitMontantCentimes(stocke));
    }
    QString affiche(qint64 centimes)
    {
        // Ranks are small whole numbers: keep their display forms.
        if (centimes > 0 && centimes % 100 == 0 && centimes / 100 <= kRangs) {
            QString &r = m_rangs[centimes / 100 - 1];
            if (r.isNull())
                r = FormatMontantCentimesAvec(centimes, m_decimale, m_groupe);
            return r;
        }
        return FormatMontantCentimesAvec(centimes, m_decimale, m_groupe);
    }
    // CorrigeDate, with the common case of a date already correct answered
    // without converting it, and the date of the line before (the
    // operations of one day follow each other) shared.
    QString date(QStringView d)
    {
        if (!m_date.isNull() && d == m_date)
            return m_date;
        if (!dateCorrecte(d))
            return CorrigeDate(d.toString());
        m_date = d.toString();
        return m_date;
    }
    QString texte(QStringView v) { return m_textes.texte(v); }

private:
    static constexpr int kRangs = 64;
    QChar m_decimale;
    QString m_groupe;
    QString m_date;
    std::array<QString, kRangs> m_rangs;
    Textes m_textes;
};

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
    LecteurOperations lecteur;
    for (int i = 0; i < n && !in.fin(); ++i) {
        // The fields are read in place from the decoded line: a large
        // account has hundreds of thousands of them.
        const QString texteLigne = in.ligne();
        std::array<QStringView, 9> f;
        {
            const QStringView reste(texteLigne);
            qsizetype debut = 0;
            for (int k = 0; k < 9; ++k) {
                const qsizetype tab = reste.indexOf(u'\t', debut);
                f[k] = reste.sliced(debut, (tab < 0 ? reste.size() : tab) - debut);
                if (tab < 0)
                    break;
                debut = tab + 1;
            }
        }
        QStringList c(9, QString());
        const QStringView mark = f[0];
        c[0] = mark.compare(u"x", Qt::CaseInsensitive) == 0 ? QStringLiteral("X") : lecteur.texte(mark);
        c[1] = lecteur.date(f[1]);
        c[2] = lecteur.texte(f[2]);
        c[3] = lecteur.texte(f[3]);
        c[4] = lecteur.texte(f[4]);
        for (int k = 5; k < 8; ++k)
            c[k] = f[k] == u"0.00" ? QString() : lecteur.montant(f[k]);
        if (marque(v, kNumOrdre)) {
            c[8] = f[8] == u"0.00" ? QString() : lecteur.montant(f[8]);
        } else {
            // Older files kept no rank: number the operations of each date
            // in the order of the file.
            if (i == 0 || c[1] != dateAvant)
                compteur = 1;
            c[8] = lecteur.affiche(qint64(compteur) * 100);
            ++compteur;
            dateAvant = c[1];
        }
        e.operations.append(std::move(c));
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

#include "fichiercompte.h"

#include "lignes.h"
#include "modeles.h"
#include "routines.h"
#include "tranches.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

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

// Cells of an operation line as they are stored: amounts "1234.50" in the
// storage form, read into the display form with the marks of the reading.
class LecteurOperations
{
public:
    LecteurOperations() : m_decimale(MarqueDecimale()), m_groupe(MarqueGroupement()) {}

    QString montant(QStringView stocke)
    {
        if (stocke.size() == 4 && stocke[0] == u'0' && stocke[1] == u'.' && stocke[2] == u'0'
            && stocke[3] == u'0')
            return QString(); // most cells: no debit or no credit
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
    static QString texte(QStringView v)
    {
        if (v.size() == 1 && v[0] == u' ')
            return QStringLiteral(" ");
        return v.toString();
    }

    // The nine cells of an operation line but the rank (column 8), whose
    // reading depends on the file's generation; its field stays at hand.
    void decoupe(const QString &ligne)
    {
        m_ligne = ligne;
        decoupe(QStringView(m_ligne));
    }
    // The same over a text that the caller keeps alive meanwhile.
    void decoupe(QStringView ligne)
    {
        m_champs.fill(QStringView());
        const char16_t *u = ligne.utf16();
        const qsizetype taille = ligne.size();
        qsizetype debut = 0;
        for (int k = 0; k < 9; ++k) {
            qsizetype tab = debut;
            while (tab < taille && u[tab] != u'\t')
                ++tab;
            m_champs[k] = QStringView(u + debut, tab - debut);
            if (tab == taille)
                break;
            debut = tab + 1;
        }
    }

    void remplit(const QString &ligne, QStringList &c)
    {
        decoupe(ligne);
        c = QStringList(9, QString());
        const QStringView mark = m_champs[0];
        const bool x = EstPointee(mark);
        c[0] = x ? QStringLiteral("X") : texte(mark);
        c[1] = date(m_champs[1]);
        c[2] = texte(m_champs[2]);
        c[3] = texte(m_champs[3]);
        c[4] = texte(m_champs[4]);
        for (int k = 5; k < 8; ++k)
            c[k] = montant(m_champs[k]);
    }
    QStringView champ(int k) const { return m_champs[k]; }

    // The same cells straight into a row of a table (its marks are those
    // of this reading): no text made for a cell whose text is known.
    void remplit(QStringView ligne, TableOperations &table, qsizetype t)
    {
        decoupe(ligne);
        const QStringView mark = m_champs[0];
        table.setMarque(t, EstPointee(mark) ? QStringView(u"X") : mark);
        const QStringView d = m_champs[1];
        if (dateCorrecte(d))
            table.setDateCorrecte(t, d);
        else
            table.setTexte(t, 1, CorrigeDate(d.toString()));
        for (int k = 2; k < 5; ++k)
            table.setTexteRef(t, k, m_champs[k]);
        for (int k = 5; k < 8; ++k)
            table.setMontant(t, k, centimes(m_champs[k]));
    }
    static qint64 centimes(QStringView stocke)
    {
        if (stocke.size() == 4 && stocke[0] == u'0' && stocke[1] == u'.' && stocke[2] == u'0'
            && stocke[3] == u'0')
            return 0;
        return ConvertitMontantCentimes(stocke);
    }

private:
    QString m_ligne;
    std::array<QStringView, 9> m_champs;
    static constexpr int kRangs = 64;
    QChar m_decimale;
    QString m_groupe;
    QString m_date;
    std::array<QString, kRangs> m_rangs;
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
    return NumeroSeptChiffres(texte);
}

namespace {
EtatCompte lisTout(const QByteArray &octets, TableOperations *table);
}

EtatCompte lis(const QByteArray &octets)
{
    return lisTout(octets, nullptr);
}

EtatCompte lis(const QByteArray &octets, TableOperations &table)
{
    return lisTout(octets, &table);
}

namespace {
EtatCompte lisTout(const QByteArray &octets, TableOperations *table)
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
    if (marque(v, kNumOrdre) && in.codage() == LecteurLignes::Codage::Utf8) {
        // Each line stands alone: a large account's lines are read by
        // several threads at once.
        // Where every kPas-th line starts is noted on the way; each thread
        // then finds its own lines from the nearest of those places.
        constexpr qsizetype kPas = 1024;
        std::vector<qsizetype> reperes;
        qsizetype nb = 0;
        for (; nb < n && !in.fin(); ++nb) {
            if (nb % kPas == 0)
                reperes.push_back(in.position());
            in.ligneVue();
        }
        const auto lecteurA = [&octets, &reperes](qsizetype ligne) {
            LecteurLignes l(octets);
            if (reperes.empty())
                return l; // no operation at all
            l.setPosition(reperes[size_t(ligne / kPas)]);
            for (qsizetype s = 0; s < ligne % kPas; ++s)
                l.ligneVue();
            return l;
        };
        constexpr qsizetype kParTranche = 16384;
        if (table) {
            // Each part into a table of its own, joined in order after.
            std::vector<TableOperations> parts(size_t(std::max(QThread::idealThreadCount(), 1)));
            const int nbParts = parTranches(nb, kParTranche, [&](qsizetype debut, qsizetype fin, int k) {
                LecteurLignes decodeur = lecteurA(debut);
                LecteurOperations lecteur;
                TableOperations &t = parts[size_t(k)];
                // The first part becomes the table and the others join it
                // at its end: it holds room for them all from the start.
                t.reserve(k == 0 ? nb : fin - debut);
                for (qsizetype i = debut; i < fin; ++i) {
                    const qsizetype r = t.ajoute();
                    lecteur.remplit(decodeur.decodeVue(decodeur.ligneVue(), LecteurLignes::Codage::Utf8),
                                    t, r);
                    t.setRangMontant(r, LecteurOperations::centimes(lecteur.champ(8)));
                }
            });
            for (int k = 0; k < nbParts; ++k)
                table->ajouteTable(std::move(parts[size_t(k)]));
        } else {
            e.operations.resize(nb);
            QStringList *operations = e.operations.data();
            parTranches(nb, kParTranche, [&](qsizetype debut, qsizetype fin, int) {
                LecteurLignes decodeur = lecteurA(debut);
                LecteurOperations lecteur;
                for (qsizetype i = debut; i < fin; ++i) {
                    lecteur.remplit(decodeur.decode(decodeur.ligneVue(), LecteurLignes::Codage::Utf8),
                                    operations[i]);
                    operations[i][8] = lecteur.montant(lecteur.champ(8));
                }
            });
        }
    } else {
        int compteur = 0;
        QString dateAvant;
        LecteurOperations lecteur;
        for (int i = 0; i < n && !in.fin(); ++i) {
            QStringList c;
            lecteur.remplit(in.ligne(), c);
            if (marque(v, kNumOrdre)) {
                c[8] = lecteur.montant(lecteur.champ(8));
            } else {
                // Older files kept no rank: number the operations of each
                // date in the order of the file.
                if (i == 0 || c[1] != dateAvant)
                    compteur = 1;
                c[8] = lecteur.affiche(qint64(compteur) * 100);
                ++compteur;
                dateAvant = c[1];
            }
            e.operations.append(std::move(c));
        }
        if (table) {
            // Old files are small: their rows go through their texts.
            for (const QStringList &c : std::as_const(e.operations)) {
                const qsizetype t = table->ajoute();
                for (int k = 0; k < 9; ++k)
                    if (!c.at(k).isEmpty())
                        table->setTexte(t, k, c.at(k));
            }
            e.operations.clear();
        }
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
} // namespace

namespace {

// The file is built as UTF-8 bytes straight away. Each text is encoded on
// its own: it always lies between two ASCII separators, so its bytes are
// those the whole file's text would give.
class Sortie
{
public:
    explicit Sortie(qsizetype taille)
    {
        m_octets.resize(std::max<qsizetype>(taille, 256));
        m_d = m_octets.data();
    }

    // A cell about to become one TAB-ended field (or one line): most hold
    // plain ASCII and no separator, and are copied as they are.
    void texte(const QString &s, bool tabAussi)
    {
        const qsizetype n = s.size();
        const char16_t *u = reinterpret_cast<const char16_t *>(s.constData());
        place(n);
        char *d = m_d + m_pos;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = u[i];
            if (c >= 0x80 || c == u'\n' || c == u'\r' || c == u'\t') {
                const QString propre = tabAussi ? sansSeparateur(s) : sansFinDeLigne(s);
                const QByteArray utf8 = propre.toUtf8();
                brut(utf8.constData(), utf8.size());
                return;
            }
            d[i] = char(c);
        }
        m_pos += n;
    }
    void car(char c)
    {
        place(1);
        m_d[m_pos++] = c;
    }
    void entier(qint64 n)
    {
        char tampon[24];
        int pos = 24;
        quint64 a = n < 0 ? quint64(0) - quint64(n) : quint64(n);
        do {
            tampon[--pos] = char('0' + a % 10);
            a /= 10;
        } while (a != 0);
        if (n < 0)
            tampon[--pos] = '-';
        brut(tampon + pos, 24 - pos);
    }
    // The storage form, "-1234.50", of an amount in cents.
    void stockage(qint64 c)
    {
        char tampon[32];
        int pos = 32;
        quint64 a = c < 0 ? quint64(0) - quint64(c) : quint64(c);
        tampon[--pos] = char('0' + a % 10);
        a /= 10;
        tampon[--pos] = char('0' + a % 10);
        a /= 10;
        tampon[--pos] = '.';
        do {
            tampon[--pos] = char('0' + a % 10);
            a /= 10;
        } while (a != 0);
        if (c < 0)
            tampon[--pos] = '-';
        brut(tampon + pos, 32 - pos);
    }
    void ajoute(Sortie &autre) { brut(autre.m_d, autre.m_pos); }
    QByteArray octets()
    {
        m_octets.truncate(m_pos);
        return std::move(m_octets);
    }

private:
    void place(qsizetype n)
    {
        if (m_pos + n <= m_octets.size())
            return;
        m_octets.resize(std::max(m_octets.size() * 2, m_pos + n));
        m_d = m_octets.data();
    }
    void brut(const char *p, qsizetype n)
    {
        place(n);
        std::memcpy(m_d + m_pos, p, size_t(n));
        m_pos += n;
    }

    QByteArray m_octets; // sized ahead; the bytes written end at m_pos
    char *m_d = nullptr;
    qsizetype m_pos = 0;
};

// The whole value of a NumOrdre cell as the file keeps it: the cell read
// with ConvertitMontant, then its integer part.
qint64 numOrdre(const QString &cellule)
{
    // The usual cell ("3,00", "12.00"...) is read without building a number
    // text: every digit kept, the rightmost "." or "," as decimal mark and
    // at most two decimals, so that the value's integer part is exact.
    qsizetype coupure = -1;
    for (qsizetype i = cellule.size() - 1; i >= 0; --i)
        if (cellule[i] == u'.' || cellule[i] == u',') {
            coupure = i;
            break;
        }
    qint64 entier = 0;
    int significatifs = 0, decimales = 0;
    bool negatif = false, premier = true;
    for (qsizetype i = 0; i < cellule.size(); ++i) {
        const char16_t u = cellule[i].unicode();
        if (u >= u'0' && u <= u'9') {
            premier = false;
            if (coupure >= 0 && i > coupure) {
                ++decimales;
            } else if (significatifs > 0 || u != u'0') {
                entier = entier * 10 + (u - u'0');
                ++significatifs;
            }
        } else if (premier && u == u'-') {
            negatif = true;
            premier = false;
        }
    }
    if (significatifs <= 12 && decimales <= 2)
        return negatif ? -entier : entier;
    const double ordre = ConvertitMontant(cellule);
    return std::isfinite(ordre) ? qint64(ordre) : 0;
}

class OperationsDeLEtat : public FichierCompte::SourceOperations
{
public:
    explicit OperationsDeLEtat(const QList<QStringList> &o)
        : m_o(o), m_marques(Marques::courantes())
    {
    }
    qsizetype nombre() const override { return m_o.size(); }
    void operation(qsizetype ligne, Operation &o) const override
    {
        static const QString vide;
        const QStringList &c = m_o.at(ligne);
        const auto cellule = [&c](int k) -> const QString & { return k < c.size() ? c.at(k) : vide; };
        for (int k = 0; k < 5; ++k)
            o.textes[size_t(k)] = &cellule(k);
        for (int k = 0; k < 3; ++k)
            o.centimes[size_t(k)] = Montant::depuisLocal(cellule(5 + k), m_marques).centimes();
        o.rangTexte = &cellule(8);
    }

private:
    const QList<QStringList> &m_o;
    Marques m_marques;
};

} // namespace

QByteArray ecris(const EtatCompte &e)
{
    return ecris(e, OperationsDeLEtat(e.operations));
}

QByteArray ecris(const EtatCompte &e, const SourceOperations &operations)
{
    // The marks amounts are read with, taken once for the whole file.
    return ecris(e, operations, Marques::courantes());
}

QByteArray ecris(const EtatCompte &e, const SourceOperations &operations, const Marques &marques)
{
    const QChar decimale = marques.decimale;
    const QString &groupe = marques.groupe;
    const qsizetype nb = operations.nombre();
    Sortie t(1024 + nb * 80);
    auto ligne = [&t](const QString &s) {
        t.texte(s, false);
        t.car('\n');
    };
    auto entier = [&t](qint64 n) {
        t.entier(n);
        t.car('\n');
    };
    auto champ = [&t](const QString &s) {
        t.texte(s, true);
        t.car('\t');
    };
    // Zero shows as an empty cell and is written "0.00".
    auto montant = [&](const QString &affiche) {
        t.stockage(CDblMontantCentimesAvec(affiche, decimale, groupe));
        t.car('\t');
    };

    entier(EtatCompte::Generation);
    ligne(FormatStockageCentimes(qint64(e.triListOperation) * 100));
    ligne(e.largeurs);
    entier(nb);
    const auto ecritOperations = [&operations](qsizetype debut, qsizetype fin, Sortie &o) {
        SourceOperations::Operation op;
        for (qsizetype r = debut; r < fin; ++r) {
            op.rangTexte = nullptr;
            operations.operation(r, op);
            for (int k = 0; k < 5; ++k) {
                o.texte(*op.textes[size_t(k)], true);
                o.car('\t');
            }
            for (int k = 0; k < 3; ++k) {
                o.stockage(op.centimes[size_t(k)]);
                o.car('\t');
            }
            o.entier(op.rangTexte ? numOrdre(*op.rangTexte) : op.rang);
            o.car('\t');
            o.car('\n');
        }
    };
    // Each line stands alone: a large account's lines are written by
    // several threads at once, each into its own part of the file.
    std::vector<Sortie> parts;
    parts.reserve(size_t(std::max(QThread::idealThreadCount(), 1)));
    for (int k = 0; k < std::max(QThread::idealThreadCount(), 1); ++k)
        parts.emplace_back(k == 0 ? 0 : nb / std::max(QThread::idealThreadCount(), 1) * 80);
    const int nbParts = parTranches(nb, 16384, [&](qsizetype debut, qsizetype fin, int k) {
        ecritOperations(debut, fin, k == 0 ? t : parts[size_t(k)]);
    });
    for (int k = 1; k < nbParts; ++k)
        t.ajoute(parts[size_t(k)]);
    // Zero shows as an empty field and is written "0.00".
    auto solde = [&](const QString &affiche) {
        ligne(FormatStockageCentimes(affiche.isEmpty() ? 0 : CDblMontantCentimesAvec(affiche, decimale, groupe)));
    };
    solde(e.soldeInit);
    solde(e.soldeBanque);
    ligne(e.joursaisie);
    ligne(e.moissaisie);
    ligne(e.anneesaisie);
    ligne(numeroSeptChiffres(e.numerocheque));

    entier(e.autoMois.size());
    for (const QStringList &c : e.autoMois) {
        for (int k = 0; k < 5; ++k)
            champ(c.value(k));
        montant(c.value(5));
        montant(c.value(6));
        t.car('\n');
    }
    entier(e.autoAnnee.size());
    for (const QStringList &c : e.autoAnnee) {
        for (int k = 0; k < 5; ++k)
            champ(c.value(k));
        montant(c.value(5));
        montant(c.value(6));
        champ(c.value(7));
        champ(c.value(8));
        t.car('\n');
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
    return t.octets();
}

} // namespace FichierCompte

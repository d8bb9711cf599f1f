#include "fichiercompte.h"

#include "lignes.h"
#include "routines.h"

#include <QHash>
#include <QThread>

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
        const qsizetype n = v.size();
        if (n == 0)
            return QString();
        const char16_t *u = v.utf16();
        if (n == 1 && u[0] == u' ')
            return QStringLiteral(" ");
        if (u[0] >= u'0' && u[0] <= u'9')
            return v.toString(); // cheque numbers: each its own
        size_t h = 14695981039346656037u;
        for (qsizetype i = 0; i < n; ++i)
            h = (h ^ u[i]) * 1099511628211u;
        h ^= h >> 29;
        const size_t masque = m_cases.size() - 1;
        for (size_t i = h & masque;; i = (i + 1) & masque) {
            Case &c = m_cases[i];
            if (c.texte.isNull()) {
                if (m_nombre >= kMax)
                    return v.toString();
                ++m_nombre;
                c.hachage = h;
                c.texte = v.toString();
                const QString t = c.texte;
                if (2 * m_nombre > qsizetype(m_cases.size()))
                    agrandis();
                return t;
            }
            if (c.hachage == h && c.texte.size() == n
                && std::equal(u, u + n, reinterpret_cast<const char16_t *>(c.texte.constData())))
                return c.texte;
        }
    }

private:
    struct Case
    {
        size_t hachage = 0;
        QString texte;
    };

    // The table starts small, so that the few texts of most accounts stay
    // in the processor's cache.
    void agrandis()
    {
        std::vector<Case> anciennes(m_cases.size() * 2);
        anciennes.swap(m_cases);
        const size_t masque = m_cases.size() - 1;
        for (Case &a : anciennes) {
            if (a.texte.isNull())
                continue;
            size_t i = a.hachage & masque;
            while (!m_cases[i].texte.isNull())
                i = (i + 1) & masque;
            m_cases[i] = std::move(a);
        }
    }

    static constexpr int kMax = 8192;
    std::vector<Case> m_cases = std::vector<Case>(256);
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
    QString texte(QStringView v) { return m_textes.texte(v); }

    // The nine cells of an operation line but the rank (column 8), whose
    // reading depends on the file's generation; its field stays at hand.
    void remplit(const QString &ligne, QStringList &c)
    {
        m_ligne = ligne;
        m_champs.fill(QStringView());
        const char16_t *u = reinterpret_cast<const char16_t *>(m_ligne.constData());
        const qsizetype taille = m_ligne.size();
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
        c = QStringList(9, QString());
        const QStringView mark = m_champs[0];
        const bool x = mark.size() == 1 && (mark[0] == u'x' || mark[0] == u'X');
        c[0] = x ? QStringLiteral("X") : texte(mark);
        c[1] = date(m_champs[1]);
        c[2] = texte(m_champs[2]);
        c[3] = texte(m_champs[3]);
        c[4] = texte(m_champs[4]);
        for (int k = 5; k < 8; ++k)
            c[k] = montant(m_champs[k]);
    }
    QStringView champ(int k) const { return m_champs[k]; }

private:
    QString m_ligne;
    std::array<QStringView, 9> m_champs;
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
    if (marque(v, kNumOrdre) && in.codage() == LecteurLignes::Codage::Utf8) {
        // Each line stands alone: a large account's lines are read by
        // several threads at once.
        std::vector<QByteArrayView> lignes;
        for (int i = 0; i < n && !in.fin(); ++i)
            lignes.push_back(in.ligneVue());
        e.operations.resize(qsizetype(lignes.size()));
        QStringList *operations = e.operations.data();
        const auto litDe = [&lignes, operations](size_t debut, size_t fin) {
            LecteurLignes decodeur{QByteArray()};
            LecteurOperations lecteur;
            for (size_t i = debut; i < fin; ++i) {
                lecteur.remplit(decodeur.decode(lignes[i], LecteurLignes::Codage::Utf8),
                                operations[i]);
                operations[i][8] = lecteur.montant(lecteur.champ(8));
            }
        };
        constexpr size_t kParFil = 16384;
        const size_t fils = std::clamp<size_t>(lignes.size() / kParFil, 1,
                                               size_t(std::clamp(QThread::idealThreadCount(), 1, 4)));
        std::vector<std::unique_ptr<QThread>> autres;
        const size_t part = lignes.size() / fils;
        for (size_t k = 1; k < fils; ++k) {
            const size_t fin = k + 1 == fils ? lignes.size() : (k + 1) * part;
            autres.emplace_back(QThread::create(litDe, k * part, fin));
            autres.back()->start();
        }
        litDe(0, part == 0 ? lignes.size() : part);
        for (auto &fil : autres)
            fil->wait();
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
    explicit OperationsDeLEtat(const QList<QStringList> &o) : m_o(o) {}
    qsizetype nombre() const override { return m_o.size(); }
    const QString &cellule(qsizetype ligne, int colonne) const override
    {
        static const QString vide;
        const QStringList &c = m_o.at(ligne);
        return colonne < c.size() ? c.at(colonne) : vide;
    }

private:
    const QList<QStringList> &m_o;
};

} // namespace

QByteArray ecris(const EtatCompte &e)
{
    return ecris(e, OperationsDeLEtat(e.operations));
}

QByteArray ecris(const EtatCompte &e, const SourceOperations &operations)
{
    // The marks amounts are read with, taken once for the whole file.
    const QChar decimale = MarqueDecimale();
    const QString groupe = MarqueGroupement();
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
    const auto ecritOperations = [&operations, decimale, &groupe](qsizetype debut, qsizetype fin,
                                                                  Sortie &o) {
        for (qsizetype r = debut; r < fin; ++r) {
            for (int k = 0; k < 5; ++k) {
                o.texte(operations.cellule(r, k), true);
                o.car('\t');
            }
            for (int k = 5; k < 8; ++k) {
                o.stockage(CDblMontantCentimesAvec(operations.cellule(r, k), decimale, groupe));
                o.car('\t');
            }
            o.entier(numOrdre(operations.cellule(r, 8)));
            o.car('\t');
            o.car('\n');
        }
    };
    // Each line stands alone: a large account's lines are written by
    // several threads at once, each into its own part of the file.
    constexpr qsizetype kParFil = 16384;
    const qsizetype fils = std::clamp<qsizetype>(nb / kParFil, 1,
                                                 std::clamp(QThread::idealThreadCount(), 1, 4));
    const qsizetype part = nb / fils;
    std::vector<Sortie> parts;
    parts.reserve(size_t(fils));
    for (qsizetype k = 1; k < fils; ++k)
        parts.emplace_back(part * 80);
    std::vector<std::unique_ptr<QThread>> autres;
    for (qsizetype k = 1; k < fils; ++k) {
        const qsizetype fin = k + 1 == fils ? nb : (k + 1) * part;
        Sortie *o = &parts[size_t(k - 1)];
        autres.emplace_back(QThread::create([&ecritOperations, k, part, fin, o] {
            ecritOperations(k * part, fin, *o);
        }));
        autres.back()->start();
    }
    ecritOperations(0, fils > 1 ? part : nb, t);
    for (qsizetype k = 1; k < fils; ++k) {
        autres[size_t(k - 1)]->wait();
        t.ajoute(parts[size_t(k - 1)]);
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

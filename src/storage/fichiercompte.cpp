#include "fichiercompte.h"

#include "grandsblocs.h"
#include "hachage.h"
#include "interruption.h"
#include "lignes.h"
#include "modeles.h"
#include "routines.h"
#include "tableoperations.h"
#include "textestable.h"
#include "tranches.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bit>
#include <vector>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>

// The reader alone leaves texts in the bytes of the file it reads: it keeps
// those bytes or has them copied once the rows are filled (rattacheTextes).
class FichierCompte::Lecture
{
public:
    static OctetsDeFichier droit() { return {}; }
};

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

    // The same nine cells, rank included, read from the line's bytes: the
    // line as a whole is not made into a text. Only for lines whose bytes
    // are plainly UTF-8 (see utf8Simple); false, with nothing written, for
    // the others, which go through the decoded line as above. The line's
    // bytes stay readable as long as this reader.
    // `dansLeFichier`: the line's bytes are the file's own (not a line
    // rebuilt elsewhere), so that its texts may be left in them.
    bool remplitOctets(QByteArrayView ligne, TableOperations &table, qsizetype t, bool dansLeFichier)
    {
        std::array<QByteArrayView, 9> c;
        const bool ascii = decoupeOctets(ligne, c);
        if (!ascii && !utf8Simple(ligne))
            return false;
        const QStringView mark = texteDe(c[0]);
        table.setMarque(t, EstPointee(mark) ? QStringView(u"X") : mark);
        const QStringView d = texteDe(c[1]);
        if (dateCorrecte(d))
            table.setDateCorrecte(t, d);
        else
            table.setTexte(t, 1, CorrigeDate(d.toString()));
        for (int k = 2; k < 5; ++k) {
            // The libellé and category share their texts; a nature of
            // digits is a number, not a text.
            DejaVus &vus = k == 2 ? m_natures : m_textes;
            const QByteArrayView o = c[size_t(k)];
            if (k == 2 && chiffres(o)) {
                // Cheque numbers: most are met once, and need no text.
                table.setTexteRef(t, k, texteDe(o));
                continue;
            }
            if (dansLeFichier && k > 2 && (ascii || asciiSeul(o))) {
                // Looked up by its bytes in the table itself: an account
                // whose every libellé differs meets each once.
                table.setRef(t, k, table.refDansOctets(FichierCompte::Lecture::droit(),
                                                       QLatin1StringView(o.data(), o.size())));
                continue;
            }
            const size_t h = hachageOctets(o);
            if (const quint32 *r = vus.cherche(o, h)) {
                table.setRef(t, k, *r);
            } else {
                table.setTexteRef(t, k, texteDe(o));
                vus.ajoute(o, h, table.refDe(t, k));
            }
        }
        for (int k = 5; k < 8; ++k)
            table.setMontant(t, k, centimesOctets(c[size_t(k)]));
        table.setRangMontant(t, centimesOctets(c[8]));
        return true;
    }

private:
    // The nine fields of a line, as decoupe() cuts its text (the bytes of a
    // tab are a tab in every encoding read). Eight bytes at a time; returns
    // whether the whole line is ASCII.
    static bool decoupeOctets(QByteArrayView ligne, std::array<QByteArrayView, 9> &c)
    {
        constexpr quint64 un = 0x0101010101010101ull;
        constexpr quint64 bas = 0x7F7F7F7F7F7F7F7Full;
        const char *d = ligne.data();
        const qsizetype n = ligne.size();
        quint64 haut = 0;
        qsizetype debut = 0;
        int k = 0;
        qsizetype i = 0;
        for (; i + 8 <= n; i += 8) {
            quint64 w;
            std::memcpy(&w, d + i, 8);
            haut |= w;
            if (k == 9)
                continue;
            // Exactly the tab bytes of the word, as their high bits.
            const quint64 x = w ^ (un * '\t');
            quint64 tabs = ~(((x & bas) + bas) | x | bas);
            while (tabs) {
                const qsizetype fin = i + std::countr_zero(tabs) / 8;
                c[size_t(k)] = QByteArrayView(d + debut, fin - debut);
                debut = fin + 1;
                tabs &= tabs - 1;
                if (++k == 9)
                    break;
            }
        }
        for (; i < n; ++i) {
            haut |= uchar(d[i]);
            if (k < 9 && d[i] == '\t') {
                c[size_t(k++)] = QByteArrayView(d + debut, i - debut);
                debut = i + 1;
            }
        }
        if (k < 9)
            c[size_t(k)] = QByteArrayView(d + debut, n - debut);
        return !(haut & 0x8080808080808080ull);
    }

    // Valid UTF-8 that decodes the same whether the line is decoded whole or
    // field by field, and that the decoder of a whole line accepts: no byte
    // order mark (the decoder drops one that starts a text) and none of the
    // code points a decoder may refuse.
    static bool utf8Simple(QByteArrayView ligne)
    {
        const auto *o = reinterpret_cast<const uchar *>(ligne.data());
        const qsizetype n = ligne.size();
        qsizetype i = 0;
        while (i < n) {
            if (i + 8 <= n) {
                quint64 w;
                std::memcpy(&w, o + i, 8);
                if (!(w & 0x8080808080808080ull)) {
                    i += 8;
                    continue;
                }
            }
            const uint c = o[i];
            if (c < 0x80) {
                ++i;
            } else if (c >= 0xC2 && c <= 0xDF) {
                if (i + 1 >= n || (o[i + 1] & 0xC0) != 0x80)
                    return false;
                i += 2;
            } else if (c >= 0xE0 && c <= 0xEF) {
                if (i + 2 >= n || (o[i + 1] & 0xC0) != 0x80 || (o[i + 2] & 0xC0) != 0x80)
                    return false;
                const uint u = ((c & 0x0F) << 12) | ((o[i + 1] & 0x3Fu) << 6) | (o[i + 2] & 0x3Fu);
                if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF) || (u >= 0xFDD0 && u <= 0xFDEF)
                    || u == 0xFEFF || u >= 0xFFFE)
                    return false;
                i += 3;
            } else if (c >= 0xF0 && c <= 0xF4) {
                if (i + 3 >= n || (o[i + 1] & 0xC0) != 0x80 || (o[i + 2] & 0xC0) != 0x80
                    || (o[i + 3] & 0xC0) != 0x80)
                    return false;
                const uint u = ((c & 0x07) << 18) | ((o[i + 1] & 0x3Fu) << 12)
                               | ((o[i + 2] & 0x3Fu) << 6) | (o[i + 3] & 0x3Fu);
                if (u < 0x10000 || u > 0x10FFFF || (u & 0xFFFE) == 0xFFFE)
                    return false;
                i += 4;
            } else {
                return false;
            }
        }
        return true;
    }

    // A field's text, in a buffer of the reader valid until the next call.
    QStringView texteDe(QByteArrayView o)
    {
        const qsizetype n = o.size();
        if (qsizetype(m_tampon.size()) < n + 4)
            m_tampon.resize(size_t(n + 4));
        char16_t *t = m_tampon.data();
        const auto *b = reinterpret_cast<const uchar *>(o.data());
        qsizetype i = 0;
        while (i < n && b[i] < 0x80) {
            t[i] = b[i];
            ++i;
        }
        if (i == n)
            return QStringView(t, n);
        m_utf8.resetState();
        const QChar *fin = m_utf8.appendToBuffer(reinterpret_cast<QChar *>(t), o);
        return QStringView(t, fin - reinterpret_cast<QChar *>(t));
    }

    // Cents of an amount field: the storage form "-1234.50" (at most fifteen
    // digits before the point) and a rank of digits read here, anything else
    // as the decoded text reads.
    qint64 centimesOctets(QByteArrayView o)
    {
        const char *b = o.data();
        const qsizetype n = o.size();
        qsizetype i = n > 0 && b[0] == '-' ? 1 : 0;
        const bool negatif = i == 1;
        const qsizetype debut = i;
        qint64 v = 0;
        while (i < n && i - debut < 16 && b[i] >= '0' && b[i] <= '9')
            v = v * 10 + (b[i++] - '0');
        const qsizetype chiffres = i - debut;
        if (chiffres >= 1 && chiffres <= 15) {
            if (i == n && !negatif)
                return v * 100;
            if (i + 3 == n && b[i] == '.' && b[i + 1] >= '0' && b[i + 1] <= '9' && b[i + 2] >= '0'
                && b[i + 2] <= '9') {
                v = v * 100 + (b[i + 1] - '0') * 10 + (b[i + 2] - '0');
                return negatif ? -v : v;
            }
        }
        return centimes(texteDe(o));
    }

    static bool asciiSeul(QByteArrayView o)
    {
        const char *d = o.data();
        const qsizetype n = o.size();
        quint64 haut = 0;
        qsizetype i = 0;
        for (; i + 8 <= n; i += 8) {
            quint64 w;
            std::memcpy(&w, d + i, 8);
            haut |= w;
        }
        for (; i < n; ++i)
            haut |= uchar(d[i]);
        return !(haut & 0x8080808080808080ull);
    }

    static bool chiffres(QByteArrayView o)
    {
        for (char c : o)
            if (c < '0' || c > '9')
                return false;
        return !o.isEmpty();
    }

    static size_t hachageOctets(QByteArrayView o) { return size_t(::hachageOctets(o.data(), size_t(o.size()))); }

    // The texts met so far, by their bytes, with the reference the table
    // gave each: a text already met is not decoded nor looked up again.
    // The bytes of a text met are not copied: they stay in the file's
    // bytes, which outlive the reading (an account whose every libellé
    // differs would otherwise hold its libellés' bytes twice meanwhile).
    class DejaVus
    {
    public:
        const quint32 *cherche(QByteArrayView o, size_t h) const
        {
            const size_t masque = m_cases.size() - 1;
            const quint32 h32 = quint32(h);
            for (size_t i = h32 & masque;; i = (i + 1) & masque) {
                const Case &c = m_cases[i];
                if (c.tailleUn == 0)
                    return nullptr;
                const size_t taille = c.tailleUn - 1;
                if (c.hachage == h32 && taille == size_t(o.size())
                    && (taille == 0 || std::memcmp(c.octets, o.data(), taille) == 0))
                    return &c.ref;
            }
        }
        // `o` stays readable as long as this record.
        void ajoute(QByteArrayView o, size_t h, quint32 ref)
        {
            if (2 * (m_nombre + 1) > m_cases.size()) {
                Cases anciennes(m_cases.size() * 2);
                anciennes.swap(m_cases);
                for (const Case &c : anciennes)
                    if (c.tailleUn != 0)
                        place(c);
            }
            place({o.data(), quint32(h), quint32(o.size() + 1), ref});
            ++m_nombre;
        }

    private:
        // Twenty-four bytes a text: an account whose every libellé differs
        // meets as many texts as lines. A text lies below 4 GiB (a file is
        // read only under 256 MiB).
        struct Case {
            const char *octets = nullptr;
            quint32 hachage = 0;  // the low bits of the text's hash
            quint32 tailleUn = 0; // its size plus one; 0: an empty case
            quint32 ref = 0;
        };
        void place(const Case &c)
        {
            const size_t masque = m_cases.size() - 1;
            size_t i = c.hachage & masque;
            while (m_cases[i].tailleUn != 0)
                i = (i + 1) & masque;
            m_cases[i] = c;
        }
        // In large pages, quick to get, as the table's (see grandsblocs.h).
        using Cases = std::vector<Case, AllocateurGrandsBlocs<Case>>;
        Cases m_cases = Cases(256);
        size_t m_nombre = 0;
    };

    DejaVus m_natures;
    DejaVus m_textes;
    std::vector<char16_t> m_tampon;
    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QString m_ligne;
    std::array<QStringView, 9> m_champs;
    static constexpr int kRangs = 64;
    QChar m_decimale;
    QString m_groupe;
    QString m_date;
    std::array<QString, kRangs> m_rangs;
};

// Bytes of operation lines per thread, at least.
constexpr qsizetype kOctetsParTranche = qsizetype(1) << 20;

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

bool estUnCompte(QByteArrayView octets)
{
    return commenceParUnEntier(octets, BorneEntete::Borne32Bits);
}

namespace {
EtatCompte lisTout(const QByteArray &octets, TableOperations *table, std::shared_ptr<const void> proprietaire);
}

EtatCompte lis(const QByteArray &octets)
{
    return lisTout(octets, nullptr, {});
}

EtatCompte lis(const QByteArray &octets, TableOperations &table, std::shared_ptr<const void> proprietaire)
{
    return lisTout(octets, &table, std::move(proprietaire));
}

namespace {
EtatCompte lisTout(const QByteArray &octets, TableOperations *table, std::shared_ptr<const void> proprietaire)
{
    EtatCompte e;
    LecteurLignes in(octets);
    in.setPosition(debutDesLignes(octets));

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
        // several threads at once, each over its own range of bytes. The
        // lines starting in each range are counted first (all at once), so
        // that each thread knows the number of its first line.
        const qsizetype taille = octets.size();
        const qsizetype s0 = in.position();
        const auto plages = tranches(taille - s0, kOctetsParTranche);
        std::vector<qsizetype> nombres(plages.size(), 0);
        surTranches(plages, [&](qsizetype a, qsizetype b, int k) {
            nombres[size_t(k)] = LecteurLignes::debutsDeLigne(octets, s0, s0 + a, s0 + b);
        });
        std::vector<qsizetype> premiers(plages.size() + 1, 0);
        for (size_t k = 0; k < plages.size(); ++k)
            premiers[k + 1] = premiers[k] + nombres[k];
        const qsizetype nb = std::clamp<qsizetype>(n, 0, premiers.back());
        // Where the last operation's line ends: the rest of the file follows.
        qsizetype finOperations = s0;
        // Range k's lines, as a reader placed on its first one, and the
        // numbers of the operations it holds.
        const auto parcours = [&](qsizetype a, int k, auto &&f) {
            const qsizetype debut = premiers[size_t(k)];
            const qsizetype fin = std::min(premiers[size_t(k) + 1], nb);
            if (debut >= fin)
                return;
            LecteurLignes decodeur(octets);
            decodeur.setPosition(LecteurLignes::premierDebut(octets, s0, s0 + a));
            for (qsizetype i = debut; i < fin; ++i) {
                // A reading the program no longer needs ends here, its
                // rows so far in place, the others empty.
                if (i % 4096 == 0 && Interruption::demandee())
                    return;
                f(decodeur, i);
            }
            if (fin == nb)
                finOperations = decodeur.position();
        };
        if (table) {
            TableOperations::Remplissage remplissage(*table, nb);
            std::vector<TableOperations::Remplissage::Fil> fils;
            fils.reserve(plages.size());
            for (size_t k = 0; k < plages.size(); ++k)
                fils.emplace_back(remplissage);
            surTranches(plages, [&](qsizetype a, qsizetype fin, int k) {
                TableOperations::Remplissage::Fil &fil = fils[size_t(k)];
                TableOperations &b = fil.brouillon();
                b.prevoisTextes(size_t(fin - a));
                LecteurOperations lecteur;
                parcours(a, k, [&](LecteurLignes &decodeur, qsizetype i) {
                    const QByteArrayView ligne = decodeur.ligneVue();
                    const bool dansLeFichier = std::less_equal<>()(octets.constData(), ligne.data())
                                               && std::less_equal<>()(ligne.data() + ligne.size(),
                                                                      octets.constData() + octets.size());
                    if (!lecteur.remplitOctets(ligne, b, 0, dansLeFichier)) {
                        lecteur.remplit(decodeur.decodeVue(ligne, LecteurLignes::Codage::Utf8), b, 0);
                        b.setRangMontant(0, LecteurOperations::centimes(lecteur.champ(8)));
                    }
                    fil.place(i);
                });
            });
            remplissage.termine(fils, [&plages](int nombre, auto &&f) {
                surTranches(plages, [&f, nombre](qsizetype, qsizetype, int k) {
                    if (k < nombre)
                        f(k);
                });
            });
            // Texts met once were left in the file's bytes: an account whose
            // every libellé differs keeps those bytes rather than a copy.
            table->rattacheTextes(octets.constData(), size_t(octets.size()), std::move(proprietaire));
        } else {
            e.operations.resize(nb);
            QStringList *operations = e.operations.data();
            surTranches(plages, [&](qsizetype a, qsizetype, int k) {
                LecteurOperations lecteur;
                parcours(a, k, [&](LecteurLignes &decodeur, qsizetype i) {
                    lecteur.remplit(decodeur.decode(decodeur.ligneVue(), LecteurLignes::Codage::Utf8),
                                    operations[i]);
                    operations[i][8] = lecteur.montant(lecteur.champ(8));
                });
            });
        }
        // Given up: what follows the operations is not where it is looked for.
        if (Interruption::demandee())
            return e;
        in.setPosition(finOperations);
    } else {
        int compteur = 0;
        QString dateAvant;
        LecteurOperations lecteur;
        for (int i = 0; i < n && !in.fin(); ++i) {
            if (i % 4096 == 0 && Interruption::demandee())
                return e;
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
    void texte(QAnyStringView s, bool tabAussi)
    {
        s.visit([&](auto v) { texteVue(v, tabAussi); });
    }
    // ASCII without separators is copied as it is; anything else is made
    // clean and encoded.
    template <class Vue>
    void texteVue(Vue s, bool tabAussi)
    {
        const qsizetype n = s.size();
        place(n);
        char *d = m_d + m_pos;
        for (qsizetype i = 0; i < n; ++i) {
            uint c;
            if constexpr (std::is_same_v<Vue, QStringView>)
                c = s.utf16()[i];
            else
                c = uchar(s.data()[i]);
            if (c >= 0x80 || c == '\n' || c == '\r' || c == '\t') {
                lent(s.toString(), tabAussi);
                return;
            }
            d[i] = char(c);
        }
        m_pos += n;
    }
    void lent(const QString &s, bool tabAussi)
    {
        const QString propre = tabAussi ? sansSeparateur(s) : sansFinDeLigne(s);
        const QByteArray utf8 = propre.toUtf8();
        brut(utf8.constData(), utf8.size());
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
            o.textes[size_t(k)] = cellule(k);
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
                o.texte(op.textes[size_t(k)], true);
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

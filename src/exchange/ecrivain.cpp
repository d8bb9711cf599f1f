// The writer of exchange files: the rows of a range as exchange lines.
#include <QIODevice>
#include <QStringEncoder>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <vector>

#include "disque.h"
#include "echangeinterne.h"
#include "encodages.h"
#include "modeles.h"
#include "montant.h"
#include "routines.h"

namespace Echange::Interne {

namespace {

constexpr char kPaires[] = "0001020304050607080910111213141516171819"
                           "2021222324252627282930313233343536373839"
                           "4041424344454647484950515253545556575859"
                           "6061626364656667686970717273747576777879"
                           "8081828384858687888990919293949596979899";

// The rows of a range as exchange lines, made from the table's numbers and
// references: each distinct text of the table is encoded (and quoted, for
// CSV) the first time a row needs it, amounts go from cents to the
// exchange form directly.
class Ecrivain {
public:
    Ecrivain(const ModeleOperations &liste, Sorte sorte)
        : liste_(liste), table_(liste.table()), csv_(sorte == Sorte::CSV),
          encodeur_(kEncodage, QStringConverter::Flag::Stateless)
    {
        const Marques &m = table_.marques();
        decimale_ = m.decimale;
        groupe_ = m.groupe;
        marqueDecimale_ = encode(QString(decimale_));
        textes_.assign(table_.textes().size(), Texte{0, kPasFait});
        octetsTextes_.reserve(4096);
    }

    // The lines of the rows, handed to `t` in blocks of about kBloc bytes
    // (false when it refuses one): the same blocks whether they go to a
    // file, a device or memory. Each distinct text is encoded once, before
    // the first line: the line end depends on every text written.
    using Sortie = std::function<bool(QByteArrayView)>;
    bool ecris(const Rangs &rangs, const Sortie &t)
    {
        const qsizetype total = prepare(rangs);
        QByteArray bloc(std::min(total, kBloc), Qt::Uninitialized);
        sortie_ = &bloc;
        appareil_ = &t;
        pos_ = 0;
        if (!rangs.tous([this](int r) { return ligne(r); }))
            return false;
        return t(QByteArrayView(bloc.constData(), pos_));
    }

    // Encodes each distinct text of the rows, once: the most bytes their
    // lines take.
    qsizetype prepare(const Rangs &rangs)
    {
        if (total_ >= 0)
            return total_;
        total_ = 0;
        rangs.tous([&](int r) {
            total_ += prepare(r);
            return true;
        });
        // Bytes the reader would take for UTF-8 are marked Mac OS Roman by
        // their line ends (see Encodage).
        fin_ = utf8_.oui() ? '\r' : '\n';
        return total_;
    }

    static bool ecrit(QIODevice &t, QByteArrayView octets)
    {
        qint64 fait = 0;
        while (fait < octets.size()) {
            const qint64 n = t.write(octets.data() + fait, octets.size() - fait);
            if (n <= 0)
                return false;
            fait += n;
        }
        return true;
    }

private:
    static constexpr quint32 kPasFait = 0xFFFFFFFFu;
    struct Texte {
        quint32 debut;
        quint32 taille;
    };

    // Everything of a line but its texts: the tick mark, the date, a cheque
    // number and three amounts of up to twenty digits, quoted and separated.
    qsizetype fixe() const { return 128 + 3 * marqueDecimale_.size(); }

    // A row whose every cell the fast writer reads from the table's numbers
    // and references; the others go through their texts.
    bool simple(const Ligne &l) const
    {
        const auto exact = [](qint64 c) { return c > -kMontantExact && c < kMontantExact; };
        return !TableOperations::aDesCellulesACoteAvant(l, Col::ColNumOrdre) && l.cle > 0 && l.cle / 10000 <= 9999 && exact(l.debit) && exact(l.credit)
               && exact(l.solde);
    }

    // Encodes the row's texts not met yet; the most bytes its line takes.
    qsizetype prepare(int r)
    {
        const Ligne &l = table_.at(liste_.indexTable(r));
        if (!simple(l)) {
            ligneLente(r, lente_);
            return lente_.size();
        }
        qsizetype n = fixe();
        if (!TableOperations::estNombre(l.nature))
            n += texteDeRef(l.nature).size();
        return n + texteDeRef(l.libelle).size() + texteDeRef(l.categorie).size();
    }

    // Room for n more bytes at pos_; a full block goes to the device first.
    bool place(qsizetype n)
    {
        QByteArray &s = *sortie_;
        if (pos_ + n <= s.size())
            return true;
        if (!(*appareil_)(QByteArrayView(s.constData(), pos_)))
            return false;
        pos_ = 0;
        if (n > s.size())
            s.resize(std::max(n, kBloc));
        return true;
    }

    QByteArray encode(QStringView s)
    {
        QByteArray o;
        if (!encodeur_.isValid()) {
            o = s.toLatin1();
        } else if (!s.isEmpty() && s.back().isHighSurrogate()) {
            // A lone half of a pair at the end is written as the character
            // that follows it in the line would have it: one substitute.
            o = encodeur_.encode(s.toString() + QLatin1Char('\t'));
            o.chop(1);
        } else {
            o = encodeur_.encode(s);
        }
        // Each text stands between ASCII separators.
        utf8_.lis(o);
        utf8_.fin();
        return o;
    }

    // The field's bytes, quoted for CSV.
    void champ(QByteArray &s, QByteArrayView o)
    {
        if (!csv_) {
            s.append(o);
            s.append('\t');
            return;
        }
        s.append('"');
        for (char c : o) {
            s.append(c);
            if (c == '"')
                s.append('"');
        }
        s.append("\",", 2);
    }

    QByteArrayView texteDeRef(quint32 ref)
    {
        Texte &x = textes_[ref];
        if (x.taille == kPasFait) {
            table_.textes().copie(ref, texte_);
            const QByteArray o = encode(texte_);
            x.debut = quint32(octetsTextes_.size());
            if (csv_) {
                octetsTextes_.append('"');
                for (char c : o) {
                    octetsTextes_.append(c);
                    if (c == '"')
                        octetsTextes_.append('"');
                }
                octetsTextes_.append('"');
            } else {
                octetsTextes_.append(o);
            }
            x.taille = quint32(octetsTextes_.size()) - x.debut;
        }
        return QByteArrayView(octetsTextes_.constData() + x.debut, x.taille);
    }

    // Unquoted bytes as one field.
    char *court(char *q, const char *o, qsizetype n) const
    {
        if (csv_)
            *q++ = '"';
        std::memcpy(q, o, size_t(n));
        q += n;
        if (csv_)
            *q++ = '"';
        *q++ = csv_ ? ',' : '\t';
        return q;
    }

    // A field whose bytes are ready (quoted already for CSV).
    char *pret(char *q, QByteArrayView o) const
    {
        std::memcpy(q, o.data(), size_t(o.size()));
        q += o.size();
        *q++ = csv_ ? ',' : '\t';
        return q;
    }

    // "-####0.00" with the locale's decimal mark.
    char *montant(char *q, qint64 c) const
    {
        const quint64 a = c < 0 ? quint64(0) - quint64(c) : quint64(c);
        if (csv_)
            *q++ = '"';
        if (c < 0)
            *q++ = '-';
        q = std::to_chars(q, q + 20, a / 100).ptr;
        std::memcpy(q, marqueDecimale_.constData(), size_t(marqueDecimale_.size()));
        q += marqueDecimale_.size();
        std::memcpy(q, kPaires + 2 * (a % 100), 2);
        q += 2;
        if (csv_)
            *q++ = '"';
        *q++ = csv_ ? ',' : '\t';
        return q;
    }

    bool ligne(int r)
    {
        const Ligne &l = table_.at(liste_.indexTable(r));
        if (!simple(l)) {
            ligneLente(r, lente_);
            if (!place(lente_.size()))
                return false;
            std::memcpy(sortie_->data() + pos_, lente_.constData(), size_t(lente_.size()));
            pos_ += lente_.size();
            return true;
        }
        const bool cheque = TableOperations::estNombre(l.nature);
        const QByteArrayView nature = cheque ? QByteArrayView() : texteDeRef(l.nature);
        const QByteArrayView libelle = texteDeRef(l.libelle), categorie = texteDeRef(l.categorie);
        if (!place(fixe() + nature.size() + libelle.size() + categorie.size()))
            return false;
        char *q = sortie_->data() + pos_;

        // "x" goes out as "X" (ticked earlier).
        static const char marques[4] = {0, ' ', 'X', 'X'};
        q = court(q, marques + (l.marque & 3), l.marque == 0 ? 0 : 1);

        const int annee = l.cle / 10000;
        char j[8];
        std::memcpy(j, kPaires + 2 * (l.cle % 100), 2);
        std::memcpy(j + 2, kPaires + 2 * (l.cle / 100 % 100), 2);
        std::memcpy(j + 4, kPaires + 2 * (annee / 100), 2);
        std::memcpy(j + 6, kPaires + 2 * (annee % 100), 2);
        q = court(q, j, 2);
        q = court(q, j + 2, 2);
        q = court(q, j + 4, 4);

        if (cheque) {
            // A cheque number: its digits, leading zeros kept.
            const int chiffres = TableOperations::chiffresNombre(l.nature);
            char t[16];
            quint32 v = TableOperations::valeurNombre(l.nature);
            for (int k = chiffres - 1; k >= 0; --k) {
                t[k] = char('0' + v % 10);
                v /= 10;
            }
            q = court(q, t, chiffres);
        } else {
            q = pret(q, nature);
        }
        q = pret(q, libelle);
        q = pret(q, categorie);
        q = montant(q, l.debit);
        q = montant(q, l.credit);
        q = montant(q, l.solde);
        *q++ = fin_;
        pos_ = q - sortie_->constData();
        return true;
    }

    // A row with texts kept aside, a date outside the usual years or an
    // amount too long for the cents' exact form: each cell as its text reads.
    void ligneLente(int r, QByteArray &s)
    {
        s.resize(0);
        const int ti = liste_.indexTable(r);
        const Ligne &l = table_.at(ti);
        const auto aCote = [&](int col) { return TableOperations::estACote(l, col); };

        if (!aCote(Col::ColPointage)) {
            static const char marques[4][2] = {"", " ", "X", "X"};
            champ(s, QByteArrayView(marques[l.marque & 3], l.marque == 0 ? 0 : 1));
        } else {
            const QString &m = table_.aCote(ti, Col::ColPointage);
            champ(s, encode(m.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0 ? QStringLiteral("X") : m));
        }

        if (!aCote(Col::ColDate) && l.cle > 0 && l.cle / 10000 <= 9999) {
            const QByteArray j = QByteArray::number(l.cle).rightJustified(8, '0');
            champ(s, QByteArrayView(j).sliced(6, 2));
            champ(s, QByteArrayView(j).sliced(4, 2));
            champ(s, QByteArrayView(j).sliced(0, 4));
        } else {
            const QString d = table_.texte(ti, Col::ColDate);
            champ(s, encode(QStringView(d).left(2)));
            champ(s, encode(QStringView(d).mid(3, 2)));
            champ(s, encode(QStringView(d).right(4)));
        }

        for (int col = Col::ColNature; col <= Col::ColCategorie; ++col) {
            if (aCote(col)) {
                champ(s, encode(table_.aCote(ti, col)));
            } else if (col == Col::ColNature && TableOperations::estNombre(l.nature)) {
                const QByteArray t = QByteArray::number(TableOperations::valeurNombre(l.nature));
                champ(s, t.rightJustified(TableOperations::chiffresNombre(l.nature), '0'));
            } else {
                s.append(texteDeRef(table_.refDe(ti, col)));
                s.append(csv_ ? ',' : '\t');
            }
        }

        const qint64 valeurs[3] = {l.debit, l.credit, l.solde};
        for (int k = 0; k < 3; ++k) {
            const int col = Col::ColDebit + k;
            qint64 c = valeurs[k];
            // The amount as the cell's text reads under the locale's marks.
            if (aCote(col) || c <= -kMontantExact || c >= kMontantExact)
                c = CDblMontantCentimesAvec(table_.texte(ti, col), decimale_, groupe_);
            char m[48];
            s.append(m, montant(m, c) - m);
        }
        s.append(fin_);
    }

    const ModeleOperations &liste_;
    const TableOperations &table_;
    bool csv_;
    QStringEncoder encodeur_;
    QChar decimale_;
    QString groupe_;
    QByteArray marqueDecimale_;
    std::vector<Texte> textes_;
    QString texte_; // the text being encoded (one string for all)
    QByteArray octetsTextes_;
    Utf8 utf8_;
    char fin_ = '\n';
    qsizetype total_ = -1;
    QByteArray lente_;
    QByteArray *sortie_ = nullptr;
    const Sortie *appareil_ = nullptr;
    qsizetype pos_ = 0;
};

} // namespace

QByteArray lignes(const ModeleOperations &liste, const QList<int> &rangs, Sorte sorte)
{
    QByteArray s;
    Ecrivain e(liste, sorte);
    s.reserve(e.prepare(Rangs{&rangs}));
    e.ecris(Rangs{&rangs}, [&s](QByteArrayView o) {
        s.append(o);
        return true;
    });
    return s;
}

bool exporte(QIODevice &t, const ModeleOperations &liste, const Rangs &rangs, Sorte sorte)
{
    return Ecrivain(liste, sorte).ecris(rangs, [&t](QByteArrayView o) { return Ecrivain::ecrit(t, o); });
}

bool exporteFd(int fd, const ModeleOperations &liste, const Rangs &rangs, Sorte sorte)
{
    return Ecrivain(liste, sorte).ecris(rangs, [fd](QByteArrayView o) { return Disque::ecritTout(fd, o); });
}

} // namespace Echange::Interne

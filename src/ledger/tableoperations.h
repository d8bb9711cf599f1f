#pragma once
#include <QHash>
#include <QString>
#include <limits>
#include <vector>

#include "grandsblocs.h"
#include "montant.h"
#include "textestable.h"

// The operations of an account as numbers: one small fixed-size row per
// operation, and the texts a row refers to kept once in a table of
// distinct texts. A cell whose text is not the usual form of its value
// (damaged or old files, odd marks) keeps its exact text beside the rows,
// so every cell reads back exactly as it was written.
//
// Cells: 0 tick mark, 1 date "dd/mm/yyyy", 2 nature or cheque number,
// 3 libellé, 4 category, 5 debit, 6 credit, 7 running balance, 8 NumOrdre.
// Amounts are held in cents; their usual text is the display form under
// the marks of the table (see marques()).
class TableOperations
{
public:
    static constexpr int kNbColonnes = 9;

    struct Ligne {
        qint64 debit = 0;        // cents, as the cell reads under the marks
        qint64 credit = 0;
        qint64 solde = 0;
        quint64 id = 0;
        qint32 cle = 0;          // DateVersEntier of the date cell
        qint32 rang = 0;         // NumOrdre when its text is a usual form
        quint32 nature = 0;      // text reference, or a number (see below)
        quint32 libelle = 0;     // text reference
        quint32 categorie = 0;   // text reference
        quint16 cote = 0;        // one bit per column whose text is kept aside
        quint8 marque = 0;       // tick mark: 0 "", 1 " ", 2 "x", 3 "X"
        quint8 drapeaux = 0;     // selection, form of the NumOrdre text
    };

    // A row's packed fields by name; nothing outside the table reads their
    // bits. Whether a cell's text is kept aside (aCote()) rather than made
    // from the row's values, and whether any of the row's cells is.
    static bool estACote(const Ligne &l, int col) { return l.cote & (1u << col); }
    static bool aDesCellulesACote(const Ligne &l) { return l.cote != 0; }
    // The same for the cells before column `col` only.
    static bool aDesCellulesACoteAvant(const Ligne &l, int col) { return l.cote & ((1u << col) - 1); }
    // The form of the NumOrdre text: empty, "N" as QString::number writes
    // `rang`, `rang` whole in an amount's display form, or kept aside.
    enum class FormeRang : quint8 { Vide = 0, Entier = 2, Affichage = 4, ACote = 6 };
    static FormeRang formeRang(const Ligne &l) { return FormeRang(l.drapeaux & kFormeRang); }

    TableOperations();

    qsizetype taille() const { return qsizetype(lignes_.size()); }
    const Ligne &at(qsizetype i) const { return lignes_[size_t(i)]; }
    void reserve(qsizetype n) { lignes_.reserve(size_t(n)); }
    // At most about how many bytes of new texts are coming (see TextesTable).
    void prevoisTextes(size_t octets) { textes_.prevois(octets); }

    // The marks amount cells are written with. Changing them keeps every
    // cell's text and reads the amounts again as the new marks read them.
    const Marques &marques() const { return marques_; }
    void setMarques(const Marques &m);

    // Cell texts.
    QString texte(qsizetype i, int col) const;
    void setTexte(qsizetype i, int col, const QString &texte); // no cleaning
    // A new row at the end, all cells empty. Returns its index.
    qsizetype ajoute();
    // Moves the last row into row i (i's row is dropped).
    void retireEnEchangeant(qsizetype i);
    void vide();
    // A reader filling many rows from several threads: the table gains n
    // rows at its end, none written yet, and each thread fills its own
    // rows through a Remplisseur. Every row must be filled.
    class Remplissage;
    void ajouteNonRemplies(qsizetype n)
    {
        // With room for the operations written next: the first one after a
        // large account is read does not move every row. Rows past the end
        // cost nothing until written (large blocks come from the system
        // untouched).
        const size_t voulu = lignes_.size() + size_t(n);
        if (voulu > lignes_.capacity())
            lignes_.reserve(voulu + voulu / 8 + 64);
        lignes_.resize(voulu);
    }
    // Keeps only the rows listed, in that order; the list becomes 0, 1, 2...
    void garde(std::vector<int, AllocateurGrandsBlocs<int>> &ordre);
    // Appends the rows of another table (its texts are added to ours).
    void ajouteTable(TableOperations &&autre);

    // The same cells set straight from values, for readers of files (no
    // text made when a cell's usual form would be made again).
    void setMarque(qsizetype i, QStringView marque);
    void setDateCorrecte(qsizetype i, QStringView date);  // "dd/mm/yyyy", digits
    void setCleDate(qsizetype i, qint32 cle);              // that date's key, > 0
    void setTexteRef(qsizetype i, int col, QStringView texte); // columns 2, 3, 4
    // The same with the reference such a call left in a row of this table
    // (a reader that has met the text before need not look it up again).
    void setRef(qsizetype i, int col, quint32 ref);
    quint32 refDe(qsizetype i, int col) const;                 // columns 2, 3, 4
    void setMontant(qsizetype i, int col, qint64 centimes);    // display form of it
    void setRangMontant(qsizetype i, qint64 centimes);        // NumOrdre: display form

    // Numbers. The cents an amount cell reads back as from its text: the
    // text of any cents reads back exactly, but the lowest one's, which lies
    // a cent beyond the other end of the range and reads as that end (a
    // balance summed from absurd amounts may get there).
    static qint64 centimesLus(qint64 c)
    {
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        return c < -max ? -max : c;
    }
    bool estPointee(qsizetype i) const { return !(at(i).cote & 1) && at(i).marque >= 2; }
    double numOrdre(qsizetype i) const            // Val of the NumOrdre text
    {
        // The usual ranks read as their value; the others as their text.
        const Ligne &l = at(i);
        const int forme = l.drapeaux & kFormeRang;
        if (forme == 2 || (forme == 4 && l.rang > -1000 && l.rang < 1000))
            return l.rang;
        return forme == 0 ? 0.0 : numOrdreTexte(i);
    }
    qint64 rangFichier(qsizetype i) const;         // NumOrdre as the file keeps it
    bool estSelectionnee(qsizetype i) const { return at(i).drapeaux & kSelection; }
    void setSelectionnee(qsizetype i, bool s);
    void setId(qsizetype i, quint64 id) { lignes_[size_t(i)].id = id; }
    // The balance in cents with its display form (no text kept aside).
    void setSolde(qsizetype i, qint64 centimes);
    bool soldeUsuel(qsizetype i, qint64 centimes) const
    {
        return !(at(i).cote & (1u << 7)) && at(i).solde == centimes;
    }

    // The distinct texts of the table; a reference of a row indexes it
    // (a nature may also be a number: estNombre()).
    const TextesTable &textes() const { return textes_; }
    static bool estNombre(quint32 ref) { return ref & kNombre; }
    // A nature kept as a number: its value, below kNombreMax, and its count
    // of digits (eight at most), leading zeros included.
    static constexpr quint32 kNombreMax = 1u << 24;
    static quint32 refNombre(quint32 valeur, int chiffres) { return kNombre | (quint32(chiffres) << 24) | valeur; }
    static quint32 valeurNombre(quint32 ref) { return ref & 0xFFFFFFu; }
    static int chiffresNombre(quint32 ref) { return int((ref >> 24) & 0xFu); }
    QString texteDeRef(quint32 ref) const;
    quint32 ref(QStringView texte);
    quint32 ref(QLatin1StringView texte);
    // The same, a new text left in the bytes it lies in (a file's, while it
    // is read); rattacheTextes() then keeps or copies them (see
    // TextesTable::rattache).
    quint32 refDansOctets(OctetsDeFichier droit, QLatin1StringView texte);
    void rattacheTextes(const char *debut, size_t taille, std::shared_ptr<const void> proprietaire)
    {
        textes_.rattache(debut, taille, std::move(proprietaire));
    }
    // A text kept aside for a cell (only when its bit is set in `cote`).
    const QString &aCote(qsizetype i, int col) const;

private:
    // Thirty-two bits of a nature: a number of up to eight digits below
    // 2^24 is kept as its value and its number of digits.
    static constexpr quint32 kNombre = 0x80000000u;

    static constexpr quint8 kSelection = 1;
    static constexpr quint8 kFormeRang = 6; // 0 "", 2 "N", 4 display form, 6 aside
    double numOrdreTexte(qsizetype i) const;
    void metACote(qsizetype i, int col, const QString &texte);
    void retireACote(qsizetype i, int col)
    {
        if (lignes_[size_t(i)].cote & (1u << col))
            retireDeCote(i, col);
    }
    void retireDeCote(qsizetype i, int col);
    quint64 cleACote(qsizetype i, int col) const { return quint64(i) * 16 + quint64(col); }
    void setRangTexte(qsizetype i, const QString &t);
    void setMontantTexte(qsizetype i, int col, const QString &t);
    qint64 &montant(qsizetype i, int col);

    using Lignes = std::vector<Ligne, AllocateurNonRempli<Ligne>>;
    Lignes lignes_;
    TextesTable textes_;
    // Open addressing over textes_: looked up from a view, so that reading
    // a file makes no text for a cell whose text is known.
    struct Case {
        quint32 hachage = 0; // the low bits of the text's hash
        quint32 ref = 0;     // 0: empty
    };
    // An account whose every libellé differs has millions of cases: they
    // come in large pages, quick to get (see grandsblocs.h).
    using Cases = std::vector<Case, AllocateurGrandsBlocs<Case>>;
    Cases cases_ = Cases(64);
    void agrandis(size_t taille);
    // The reference of the text `egal` recognises, whose hash is `hachage`;
    // when the table has none, the one `ajoute` adds.
    template <class Egal, class Ajoute>
    quint32 refTexte(quint32 hachage, Egal &&egal, Ajoute &&ajoute);
    // `droit`: the text may be left where it lies (see refDansOctets).
    quint32 refLatin1(QLatin1StringView texte, const OctetsDeFichier *droit);
    QHash<quint64, QString> aCote_;
    Marques marques_;
};

// Filling the rows of a table from several threads at once (a large file's
// reader). Each thread takes a Fil: it fills row 0 of its draft table with
// the table's usual setters (its texts are the draft's own, so threads never
// wait for each other), then place(r) makes that row row r of the table.
// termine(), once every thread is done, takes the drafts' texts and texts
// kept aside into the table and turns the rows' references into the
// table's, each thread's rows on a thread of enParallele(n, f), which runs
// f(0) ... f(n - 1), at once or not.
class TableOperations::Remplissage
{
public:
    // The table gains n rows to fill (ajouteNonRemplies); rows are numbered
    // from its former end.
    Remplissage(TableOperations &table, qsizetype n);
    Remplissage(const Remplissage &) = delete;
    Remplissage &operator=(const Remplissage &) = delete;

    class Fil
    {
    public:
        explicit Fil(Remplissage &r);
        TableOperations &brouillon() { return brouillon_; }
        void place(qsizetype r);

    private:
        friend class Remplissage;
        void traduis();
        Remplissage *r_;
        TableOperations brouillon_;
        qsizetype premiere_ = -1, derniere_ = -1; // rows placed (one range)
        std::vector<quint32> versCible_;          // draft's reference -> table's; empty: the same
        std::vector<std::pair<quint64, QString>> aCote_;
    };

    template <class EnParallele>
    void termine(std::vector<Fil> &fils, EnParallele &&enParallele)
    {
        joinsTextes(fils);
        enParallele(int(fils.size()), [&fils](int k) { fils[size_t(k)].traduis(); });
    }

private:
    void joinsTextes(std::vector<Fil> &fils);
    TableOperations &table_;
    qsizetype base_;
};

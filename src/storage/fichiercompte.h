#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QAnyStringView>
#include <QString>
#include <memory>
#include <QStringList>

#include <array>

class TableOperations;
struct Marques;

// The account file, as a plain value: everything one account file holds,
// in the form the account keeps it (cells in display form, the initial
// balance in local form...). Reading turns the bytes of any generation into
// this; writing turns this into the bytes of the current generation. Neither
// touches an account or a global, so both can be tested and fuzzed alone.
struct EtatCompte
{
    // Generation marks of the layout (minus 100 times the version).
    static constexpr int Generation = -350;

    int version = Generation;      // first line as read (>= 0: oldest form)
    int triListOperation = 0;      // 1, -1 or 0
    bool aLargeurs = false;        // a widths line was read (from 1.80 on)
    QString largeurs;              // column-widths text of the operation list
    QList<QStringList> operations; // 9 cells each
    QString soldeInit;             // local form
    QString soldeBanque;           // display form
    QString joursaisie, moissaisie, anneesaisie;
    QString numerocheque;          // seven digits
    QList<QStringList> autoMois;   // 8 cells each (the 8th never stored)
    QList<QStringList> autoAnnee;  // 9 cells each
    QStringList periodeStat = QStringList(6, QString()); // the six PeriodeStat texts
    int left = 0, top = 0, width = 0, height = 0;
    int saisieLeft = 0, saisieTop = 0, saisieAutoMensLeft = 0, saisieAutoMensTop = 0;
    int saisieAutoAnneeLeft = 0, saisieAutoAnneeTop = 0;
    int gDateAuto = 0;
    bool aBudget = false;          // a budget section was read (from 2.90 on)
    QStringList listeBudget;       // NbBudget lines

    bool formeAncienne() const { return version >= 0; }
    // Files before 2.80 hold category codes instead of category names.
    bool codesCategories() const { return version > -280; }
};

namespace FichierCompte {
// Whether the bytes could be an account of some generation, whole, cut or
// damaged after its first line: that line (past a byte-order mark), blanks
// around it aside, is a 32-bit whole number (the generation mark, or the
// count of operations of the oldest form); see commenceParUnEntier. A file
// of nothing but blanks and line ends is an empty account. Anything else (a text, an exchange file, a document, a file whose
// start was lost to zero bytes) was never written as an account: read as
// one it would give a few rows of nonsense, and the next save would put
// them in its place.
bool estUnCompte(QByteArrayView octets);

// Reads the bytes of an account file of any generation. Never fails: a
// damaged or cut file gives what could be read and empty or 0 values for
// the rest, as the layout says of missing lines (bytes that are no account,
// see estUnCompte, read the same way: callers that open files ask first).
EtatCompte lis(const QByteArray &octets);
// The same with the operations read straight into a table (with the
// current marks) instead of etat.operations, which stays empty. When
// `proprietaire` keeps the bytes alive, the table may keep it rather than
// copy the texts lying in them.
EtatCompte lis(const QByteArray &octets, TableOperations &operations,
               std::shared_ptr<const void> proprietaire = {});

// Writes an account in the current generation, UTF-8, LF line ends. The
// cells are written as held, amounts through their storage form.
QByteArray ecris(const EtatCompte &etat);

// Operation rows held elsewhere than in an EtatCompte (an account's list is
// written straight from it rather than copied first). operation() may be
// called from several threads at once.
class SourceOperations
{
public:
    // What the file keeps of one operation.
    struct Operation
    {
        std::array<QAnyStringView, 5> textes{}; // cells 0 to 4 (may point into tampons)
        std::array<QString, 5> tampons;
        std::array<qint64, 3> centimes{};        // debit, credit, balance
        qint64 rang = 0;                         // NumOrdre's whole value...
        const QString *rangTexte = nullptr;      // ...or the cell it is read from
    };
    virtual ~SourceOperations() = default;
    virtual qsizetype nombre() const = 0;
    virtual void operation(qsizetype ligne, Operation &o) const = 0;
};
// The same with the operations taken from `operations` (etat.operations is
// not used).
QByteArray ecris(const EtatCompte &etat, const SourceOperations &operations);
// The same with the marks amount texts are read with given, so that the
// bytes may be made on any thread, whatever the locale is by then.
QByteArray ecris(const EtatCompte &etat, const SourceOperations &operations, const Marques &marques);

// The widths line of the file rebuilt for the operation list: eight fields
// with the libellé column sharing what is left and a hidden ninth column.
QString reconstruitLargeurs(const QString &ligne);
// Seven digits from the numeric value of a text ("123456" -> "0123456").
QString numeroSeptChiffres(const QString &texte);
}

#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringDecoder>

#include <vector>

// Line-by-line reading of the program's text files (accounts, settings).
// Files come from every system the program ever ran on, so a line may end
// with LF, CR or CRLF. The reader never fails: past the end of the data
// every line reads as empty, and it never allocates from a value it reads.
// A line is given whole (the ceiling on the size of a file read bounds it),
// but none of its TAB-separated fields is longer than kOctetsMaxChamp: a
// longer one (only a damaged file holds one, a run of zero bytes) keeps its
// first bytes, and the fields after it are given whole.
class LecteurLignes
{
public:
    // The longest field read, in bytes of its UTF-8 text: far more than a
    // field typed to the full length of the program's entry fields (32,767
    // characters) or than any text of a bank's file. The program never
    // holds a longer text (an import refuses one), so every file it writes
    // reads back whole. A line read as Mac OS Roman counts each byte above
    // 127 three times, as many as its character may take in UTF-8.
    static constexpr qsizetype kOctetsMaxChamp = qsizetype(8) << 20;

    enum class Codage { Utf8, MacRoman };

    explicit LecteurLignes(const QByteArray &donnees, Codage codage = Codage::Utf8);

    bool fin() const { return m_pos >= m_donnees.size(); }
    void setCodage(Codage codage) { m_codage = codage; }
    Codage codage() const { return m_codage; }

    // Next line as bytes, without its line end (each field bounded as said
    // above); the reader moves past the whole line.
    QByteArray ligneBrute();
    // The same without a copy: valid while the reader lives, or until the
    // next line is read when a field of it was cut.
    QByteArrayView ligneVue();
    QString ligne();          // next line decoded
    int entier();             // next line's leading whole number (0 when none), no text made of the rest
    qsizetype lignesLues() const { return m_lignes; }
    // Where the next line starts in the data; a reader can be taken there.
    qsizetype position() const { return m_pos; }
    void setPosition(qsizetype pos) { m_pos = pos; }

    // For readers that share the lines of one data among threads, each
    // taking a range of bytes: the lines that start in [debut, fin), and
    // where the first one starting at or after `depuis` starts (the size
    // when none does). `origine` is where a line starts (the first line
    // counted); debut, fin and depuis are at or after it.
    static qsizetype debutsDeLigne(QByteArrayView donnees, qsizetype origine, qsizetype debut,
                                   qsizetype fin);
    static qsizetype premierDebut(QByteArrayView donnees, qsizetype origine, qsizetype depuis);

    // Decodes one line; a line that is not valid UTF-8 was written by an
    // older system in its own character set and is read as Mac OS Roman.
    QString decode(QByteArrayView octets, Codage codage);
    // The same text without making a string: it lives in a buffer of the
    // reader, valid until the next call.
    QStringView decodeVue(QByteArrayView octets, Codage codage);
    // Leading whole number of a text, as the files write counts, positions
    // and flags: optional blanks and sign, then digits; anything after is
    // ignored ("1.00" is 1). Saturates instead of overflowing.
    static int entierDe(QStringView texte);
    static qint64 entier64De(QStringView texte);

private:
    QByteArrayView champsBornes(QByteArrayView ligne);
    bool coupeChamps(QByteArrayView ligne, int poidsHaut);
    bool utf8Valide(QByteArrayView octets);

    QByteArray m_donnees;
    QByteArray m_ligne; // a line whose fields were cut
    qsizetype m_pos = 0;
    qsizetype m_lignes = 0;
    std::vector<QChar> m_tampon;
    Codage m_codage;
    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QStringDecoder m_mac;
};

// The start of the program's text files, accounts and settings alike.
// Where their first line begins: past a UTF-8 byte-order mark, which the
// program never writes but an editor may put in front of a file it saved.
// Exchange files skip the mark the same way.
qsizetype debutDesLignes(QByteArrayView octets);
// Whether the bytes begin as every generation of these files begins: a
// first line that is, blanks (spaces, tabs) around it aside, a whole number
// (the generation's mark, or a count of the oldest form), with an optional
// sign; or nothing but blanks and line ends at all (an empty file). An
// account's number is read as a 32-bit one, so it must hold in one
// (Borne32Bits); the settings' takes any number of digits (SansBorne).
enum class BorneEntete { SansBorne, Borne32Bits };
bool commenceParUnEntier(QByteArrayView octets, BorneEntete borne);

// A text about to be written as one line, or as one TAB-ended field of a
// record line, must not carry what would split it when read back.
QString sansFinDeLigne(QString texte);       // CR, LF -> space (TAB kept)
QString sansSeparateur(QString texte);       // TAB, CR, LF -> space

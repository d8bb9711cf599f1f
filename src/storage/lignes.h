#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringDecoder>

#include <vector>

// Line-by-line reading of the program's text files (accounts, settings).
// Files come from every system the program ever ran on, so a line may end
// with LF, CR or CRLF. The reader never fails: past the end of the data
// every line reads as empty, and it never allocates from a value it reads.
// Nor from the length of a line: a longer line than any the program writes
// (a damaged file, a run of zero bytes) gives only its first bytes, so that
// no field is decoded past a bounded length.
class LecteurLignes
{
public:
    // Far more than every field of a line typed to the full length of the
    // program's entry fields (32,767 characters each), or than any text an
    // exchange file of a usual size brings in.
    static constexpr qsizetype kOctetsMaxLigne = qsizetype(4) << 20;

    enum class Codage { Utf8, MacRoman };

    explicit LecteurLignes(const QByteArray &donnees, Codage codage = Codage::Utf8);

    bool fin() const { return m_pos >= m_donnees.size(); }
    void setCodage(Codage codage) { m_codage = codage; }
    Codage codage() const { return m_codage; }

    // Next line as bytes, without its line end (its first kOctetsMaxLigne
    // bytes at most); the reader moves past the whole line.
    QByteArray ligneBrute();
    QByteArrayView ligneVue(); // the same without a copy (valid while the reader lives)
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
    QByteArray m_donnees;
    qsizetype m_pos = 0;
    qsizetype m_lignes = 0;
    std::vector<QChar> m_tampon;
    Codage m_codage;
    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QStringDecoder m_mac;
};

// A text about to be written as one line, or as one TAB-ended field of a
// record line, must not carry what would split it when read back.
QString sansFinDeLigne(QString texte);       // CR, LF -> space (TAB kept)
QString sansSeparateur(QString texte);       // TAB, CR, LF -> space

#include "lignes.h"

#include "routines.h"

#include <algorithm>
#include <cstring>
#include <limits>

LecteurLignes::LecteurLignes(const QByteArray &donnees, Codage codage)
    : m_donnees(donnees), m_codage(codage)
{
}

QByteArray LecteurLignes::ligneBrute()
{
    return ligneVue().toByteArray();
}

namespace {
// Whether one of the eight bytes of w is LF or CR (exact as a yes or no).
inline bool finDeLigneDans(quint64 w)
{
    constexpr quint64 un = 0x0101010101010101ull;
    constexpr quint64 haut = 0x8080808080808080ull;
    const quint64 lf = w ^ (un * '\n');
    const quint64 cr = w ^ (un * '\r');
    return (((lf - un) & ~lf) | ((cr - un) & ~cr)) & haut;
}

// How much of a field of `n` bytes is kept: the whole field, or as much as
// kOctetsMaxChamp allows, each byte above 127 counted `poidsHaut` times.
// Counted as UTF-8 (once each), the cut never falls inside a character: a
// cut UTF-8 line must still read as UTF-8.
qsizetype longueurGardee(const char *champ, qsizetype n, int poidsHaut)
{
    constexpr qsizetype borne = LecteurLignes::kOctetsMaxChamp;
    if (n * poidsHaut <= borne)
        return n;
    if (poidsHaut == 1) {
        qsizetype k = borne;
        for (int pas = 0; pas < 3 && k > 0 && (uchar(champ[k]) & 0xC0) == 0x80; ++pas)
            --k;
        return k;
    }
    qsizetype poids = 0;
    qsizetype k = 0;
    while (k < n) {
        poids += uchar(champ[k]) < 0x80 ? 1 : poidsHaut;
        if (poids > borne)
            break;
        ++k;
    }
    return k;
}
} // namespace

QByteArrayView LecteurLignes::ligneVue()
{
    const qsizetype taille = m_donnees.size();
    if (m_pos >= taille)
        return {};
    const char *d = m_donnees.constData();
    // Eight bytes at a time up to the word that holds the line's end.
    qsizetype i = m_pos;
    while (i + 8 <= taille) {
        quint64 w;
        std::memcpy(&w, d + i, 8);
        if (finDeLigneDans(w))
            break;
        i += 8;
    }
    while (i < taille && d[i] != '\n' && d[i] != '\r')
        ++i;
    QByteArrayView resultat(d + m_pos, i - m_pos);
    // A line of a third of the bound could pass it once read as Mac OS Roman.
    if (resultat.size() * 3 > kOctetsMaxChamp)
        resultat = champsBornes(resultat);
    if (i < taille) {
        if (d[i] == '\r' && i + 1 < taille && d[i + 1] == '\n')
            i += 2;
        else
            ++i;
    }
    m_pos = i;
    ++m_lignes;
    return resultat;
}

QByteArrayView LecteurLignes::champsBornes(QByteArrayView ligne)
{
    // Counted as UTF-8 first; a line that is not UTF-8 then is decoded as
    // Mac OS Roman, where a byte may become three.
    if (m_codage == Codage::Utf8) {
        const QByteArrayView coupee = coupeChamps(ligne, 1) ? QByteArrayView(m_ligne) : ligne;
        if (utf8Valide(coupee))
            return coupee;
    }
    return coupeChamps(ligne, 3) ? QByteArrayView(m_ligne) : ligne;
}

bool LecteurLignes::coupeChamps(QByteArrayView ligne, int poidsHaut)
{
    const char *d = ligne.data();
    const qsizetype n = ligne.size();
    bool coupee = false;
    qsizetype debut = 0;
    for (;;) {
        const void *tab = std::memchr(d + debut, '\t', size_t(n - debut));
        const qsizetype fin = tab ? static_cast<const char *>(tab) - d : n;
        const qsizetype garde = longueurGardee(d + debut, fin - debut, poidsHaut);
        if (garde < fin - debut && !coupee) {
            // The first field cut: the line is rebuilt from here on.
            coupee = true;
            m_ligne.clear();
            m_ligne.append(d, debut);
        }
        if (coupee) {
            m_ligne.append(d + debut, garde);
            if (tab)
                m_ligne.append('\t');
        }
        if (!tab)
            return coupee;
        debut = fin + 1;
    }
}

bool LecteurLignes::utf8Valide(QByteArrayView octets)
{
    // By the decoder lines are read with, in pieces that each begin on the
    // first byte of a character: no text of the line's size is made.
    constexpr qsizetype kPas = qsizetype(1) << 16;
    const qsizetype n = octets.size();
    qsizetype a = 0;
    while (a < n) {
        qsizetype b = std::min(a + kPas, n);
        for (int suite = 0; b < n && (uchar(octets[b]) & 0xC0) == 0x80; ++b)
            if (++suite > 3)
                return false;
        const QByteArrayView piece = octets.sliced(a, b - a);
        if (qsizetype(m_tampon.size()) < m_utf8.requiredSpace(piece.size()))
            m_tampon.resize(size_t(m_utf8.requiredSpace(piece.size())));
        m_utf8.resetState();
        m_utf8.appendToBuffer(m_tampon.data(), piece);
        if (m_utf8.hasError())
            return false;
        a = b;
    }
    return true;
}

namespace {
// Whether the byte at q ends a line: a CR followed by a LF does not (the LF
// ends it). The byte after q must be in the data.
inline bool finDeLigne(const char *d, qsizetype q)
{
    return d[q] == '\n' || (d[q] == '\r' && d[q + 1] != '\n');
}

// Line ends among the bytes [x, y); the byte at y must be in the data.
// Eight bytes at a time: most words hold no CR, and their LFs are counted
// at once.
qsizetype finsDeLigne(const char *d, qsizetype x, qsizetype y)
{
    constexpr quint64 un = 0x0101010101010101ull;
    constexpr quint64 bas = 0x7F7F7F7F7F7F7F7Full;
    const auto octetsEgaux = [](quint64 w, char c) {
        const quint64 v = w ^ (un * uchar(c));
        return ~(((v & bas) + bas) | v | bas);
    };
    qsizetype n = 0;
    qsizetype q = x;
    for (; q + 8 <= y; q += 8) {
        quint64 w;
        std::memcpy(&w, d + q, 8);
        if (octetsEgaux(w, '\r')) {
            for (qsizetype j = q; j < q + 8; ++j)
                n += finDeLigne(d, j);
        } else {
            // One per LF: the high bits brought down and added up.
            n += qsizetype(((octetsEgaux(w, '\n') >> 7) * un) >> 56);
        }
    }
    for (; q < y; ++q)
        n += finDeLigne(d, q);
    return n;
}
} // namespace

qsizetype LecteurLignes::debutsDeLigne(QByteArrayView donnees, qsizetype origine, qsizetype debut,
                                       qsizetype fin)
{
    // A line starts at the origin and after each line end but the data's
    // last byte.
    const qsizetype taille = donnees.size();
    debut = std::clamp(debut, origine, taille);
    fin = std::clamp(fin, debut, taille);
    if (debut == fin)
        return 0;
    const char *d = donnees.data();
    return (debut == origine ? 1 : 0) + finsDeLigne(d, std::max(debut - 1, origine), fin - 1);
}

qsizetype LecteurLignes::premierDebut(QByteArrayView donnees, qsizetype origine, qsizetype depuis)
{
    const qsizetype taille = donnees.size();
    if (depuis <= origine)
        return std::min(origine, taille);
    const char *d = donnees.data();
    for (qsizetype q = depuis - 1; q + 1 < taille; ++q)
        if (finDeLigne(d, q))
            return q + 1;
    return taille;
}

QStringView LecteurLignes::decodeVue(QByteArrayView octets, Codage codage)
{
    const qsizetype n = octets.size();
    const uchar *o = reinterpret_cast<const uchar *>(octets.data());
    if (qsizetype(m_tampon.size()) < n + 4)
        m_tampon.resize(size_t(n + 4));
    QChar *t = m_tampon.data();
    if (codage == Codage::Utf8) {
        qsizetype i = 0;
        while (i < n && o[i] < 0x80) {
            t[i] = QChar(o[i]);
            ++i;
        }
        if (i == n)
            return QStringView(t, n);
        m_utf8.resetState();
        if (qsizetype(m_tampon.size()) < m_utf8.requiredSpace(n)) {
            m_tampon.resize(size_t(m_utf8.requiredSpace(n)));
            t = m_tampon.data();
        }
        const QChar *fin = m_utf8.appendToBuffer(t, octets);
        if (!m_utf8.hasError())
            return QStringView(t, fin - t);
    }
    if (!m_mac.isValid())
        m_mac = QStringDecoder("macintosh", QStringDecoder::Flag::Stateless);
    if (!m_mac.isValid()) {
        for (qsizetype i = 0; i < n; ++i)
            t[i] = QChar(o[i]);
        return QStringView(t, n);
    }
    m_mac.resetState();
    if (qsizetype(m_tampon.size()) < m_mac.requiredSpace(n)) {
        m_tampon.resize(size_t(m_mac.requiredSpace(n)));
        t = m_tampon.data();
    }
    const QChar *fin = m_mac.appendToBuffer(t, octets);
    return QStringView(t, fin - t);
}

QString LecteurLignes::decode(QByteArrayView octets, Codage codage)
{
    if (codage == Codage::Utf8) {
        bool ascii = true;
        for (char c : octets)
            if (uchar(c) >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii)
            return QString::fromLatin1(octets);
        m_utf8.resetState();
        QString texte = m_utf8.decode(octets);
        if (!m_utf8.hasError())
            return texte;
    }
    if (!m_mac.isValid())
        m_mac = QStringDecoder("macintosh", QStringDecoder::Flag::Stateless);
    if (!m_mac.isValid())
        return QString::fromLatin1(octets);
    m_mac.resetState();
    return m_mac.decode(octets);
}

QString LecteurLignes::ligne()
{
    return decode(ligneVue(), m_codage);
}

int LecteurLignes::entier()
{
    // The line's bytes read as their Latin-1 text does, but only its blanks
    // are passed over and only the number after them is made a text: a line
    // of millions of bytes costs no text of its size.
    const QByteArrayView o = ligneVue();
    const qsizetype n = o.size();
    qsizetype debut = 0;
    while (debut < n && (o[debut] == ' ' || o[debut] == '\t' || uchar(o[debut]) == 0xA0))
        ++debut;
    qsizetype fin = debut;
    if (fin < n && (o[fin] == '-' || o[fin] == '+'))
        ++fin;
    while (fin < n && o[fin] >= '0' && o[fin] <= '9')
        ++fin;
    return entierDe(QString::fromLatin1(o.sliced(debut, fin - debut)));
}

qint64 LecteurLignes::entier64De(QStringView texte)
{
    return EntierEnTete(texte);
}

int LecteurLignes::entierDe(QStringView texte)
{
    const qint64 v = entier64De(texte);
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

QString sansFinDeLigne(QString texte)
{
    if (texte.contains(u'\r') || texte.contains(u'\n')) {
        texte.replace(u'\r', u' ');
        texte.replace(u'\n', u' ');
    }
    return texte;
}

QString sansSeparateur(QString texte)
{
    return NettoieTexte(texte);
}

qsizetype debutDesLignes(QByteArrayView octets)
{
    return octets.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

bool commenceParUnEntier(QByteArrayView octets, BorneEntete borne)
{
    const auto blanc = [](char c) { return c == ' ' || c == '\t'; };
    const char *d = octets.data();
    const qsizetype n = octets.size();
    qsizetype i = debutDesLignes(octets);
    qsizetype fin = i;
    while (fin < n && d[fin] != '\n' && d[fin] != '\r')
        ++fin;
    while (i < fin && blanc(d[i]))
        ++i;
    while (fin > i && blanc(d[fin - 1]))
        --fin;
    if (i == fin) {
        // No first line: only a file with nothing else in it passes.
        for (qsizetype k = i; k < n; ++k)
            if (!blanc(d[k]) && d[k] != '\n' && d[k] != '\r')
                return false;
        return true;
    }
    const bool negatif = d[i] == '-';
    if (d[i] == '-' || d[i] == '+')
        ++i;
    if (i == fin)
        return false;
    constexpr qint64 kPlus = std::numeric_limits<qint32>::max();
    qint64 valeur = 0;
    for (; i < fin; ++i) {
        if (d[i] < '0' || d[i] > '9')
            return false;
        if (borne == BorneEntete::Borne32Bits) {
            valeur = valeur * 10 + (d[i] - '0');
            if (valeur > kPlus + 1)
                return false;
        }
    }
    return borne == BorneEntete::SansBorne || negatif || valeur <= kPlus;
}

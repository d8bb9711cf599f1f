#include "lignes.h"

#include "routines.h"

#include <limits>

LecteurLignes::LecteurLignes(const QByteArray &donnees, Codage codage)
    : m_donnees(donnees), m_codage(codage)
{
}

QByteArray LecteurLignes::ligneBrute()
{
    return ligneVue().toByteArray();
}

QByteArrayView LecteurLignes::ligneVue()
{
    const qsizetype taille = m_donnees.size();
    if (m_pos >= taille)
        return {};
    const char *d = m_donnees.constData();
    qsizetype i = m_pos;
    while (i < taille && d[i] != '\n' && d[i] != '\r')
        ++i;
    const QByteArrayView resultat(d + m_pos, i - m_pos);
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
    return entierDe(QString::fromLatin1(ligneVue()));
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

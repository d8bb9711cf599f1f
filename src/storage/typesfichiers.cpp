/*
 * Keeps one fixed table of file kinds and answers the dialogs from it. Each public call splits a
 * semicolon list of kind names and looks every name up by exact match through parNom, dropping
 * unknown names. It then builds a name filter, collects extensions, or matches a file's ending.
 * The table is built on the first call and never changed, so the pointers handed out stay valid.
 */
#include "typesfichiers.h"

namespace FileTypes {

const QList<TypeFichier> &types()
{
    // Two kinds share ".mp3;.swa", so which of them a file matches depends on the order of the
    // names the caller gives, not on this table.
    static const QList<TypeFichier> table = {
        {QStringLiteral("Document"), QStringLiteral(".tra"), QStringLiteral("KWPd"),
         QStringLiteral("KWPB"), QString(), QStringLiteral("application/x-tresoria-account")},
        {QStringLiteral("audio/mp3"), QStringLiteral(".mp3;.swa"), QStringLiteral("Mp3 "),
         QStringLiteral("TVOD"), QString(), QStringLiteral("audio/mpeg")},
        {QStringLiteral("audio/MPG3"), QStringLiteral(".mp3;.swa"), QStringLiteral("MPG3 "),
         QStringLiteral("TVOD"), QString(), QStringLiteral("audio/mpeg")},
        {QStringLiteral("text/csv"), QStringLiteral(".csv"), QStringLiteral("????"),
         QStringLiteral("????"), QString(), QStringLiteral("text/csv")},
        {QStringLiteral("text/tab"), QStringLiteral(".txt"), QStringLiteral("TEXT"),
         QStringLiteral("????"), QString(), QStringLiteral("text/tab-separated-values")},
    };
    return table;
}

const TypeFichier *parNom(const QString &nom)
{
    for (const TypeFichier &t : types())
        if (t.nom == nom)
            return &t;
    return nullptr;
}

static QList<const TypeFichier *> nommes(const QString &noms)
{
    QList<const TypeFichier *> liste;
    // Empty pieces (";;" or a trailing ";") are skipped and spaces are trimmed, so "Document;
    // text/csv" names two kinds; a name given twice is kept twice.
    for (const QString &nom : noms.split(u';', Qt::SkipEmptyParts))
        if (const TypeFichier *t = parNom(nom.trimmed()))
            liste.append(t);
    return liste;
}

QString filtre(const QString &noms)
{
    QStringList entrees;
    for (const TypeFichier *t : nommes(noms)) {
        QStringList motifs;
        for (const QString &ext : t->extensions.split(u';', Qt::SkipEmptyParts))
            motifs.append(u'*' + ext);
        // For example "audio/mp3" becomes "audio/mp3 (*.mp3 *.swa)", and the entries are joined by
        // ";;".
        entrees.append(t->nom + QStringLiteral(" (") + motifs.join(u' ') + u')');
    }
    return entrees.join(QStringLiteral(";;"));
}

QStringList extensions(const QString &noms)
{
    QStringList liste;
    for (const TypeFichier *t : nommes(noms))
        for (const QString &ext : t->extensions.split(u';', Qt::SkipEmptyParts))
            if (!liste.contains(ext.toLower()))
                liste.append(ext.toLower());
    return liste;
}

QString typeDuFichier(const QString &fichier, const QString &noms)
{
    for (const TypeFichier *t : nommes(noms))
        for (const QString &ext : t->extensions.split(u';', Qt::SkipEmptyParts))
            if (fichier.endsWith(ext, Qt::CaseInsensitive))
                return t->nom;
    return {};
}

} // namespace FileTypes

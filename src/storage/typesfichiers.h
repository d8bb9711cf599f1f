#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The kinds of file the program's dialogs offer. Linux has no type or creator
// codes; they are kept as data for what the files were once tagged with, and
// the desktop learns the account type from the shared-mime-info package that
// is installed with the program (desktop/tresoria.xml).
struct TypeFichier
{
    QString nom;          // the key by which dialogs name the type
    QString extensions;   // ".mp3;.swa"
    QString codeType;
    QString codeCreateur;
    QString uti;          // left empty
    QString typeMime;     // the Linux equivalent of the codes
};

namespace FileTypes {
// The five types, in their order of creation.
const QList<TypeFichier> &types();
const TypeFichier *parNom(const QString &nom); // exact Name, or nullptr

// "Document;text/tab;text/csv" -> a QFileDialog name filter, one entry per
// known type ("Document (*.tra);;text/tab (*.txt);;text/csv (*.csv)").
// Unknown names are skipped.
QString filtre(const QString &noms);
// Every extension (with its leading dot, lower case) of the named types.
QStringList extensions(const QString &noms);
// The Name of the first of the named types whose extensions end fichier
// (case ignored), or an empty text.
QString typeDuFichier(const QString &fichier, const QString &noms);

// The filters the program's dialogs use.
inline const char *const Document = "Document";
inline const char *const Export = "Document;text/tab;text/csv";
inline const char *const Sons = "audio/mp3;audio/MPG3";
}

#pragma once
#include <QString>
#include <QStringList>

class Compte;
class QTextStream;

// The account's state as text: the properties, one line per operation with
// its nine cells separated by TABs, the automatic-operation rows and the
// budget lines.
QString etatEnTexte(const Compte &compte);
// The same written to a stream as it goes, row by row.
void ecritEtat(const Compte &compte, QTextStream &sortie);

// account-dump's whole work, so tests can run it in-process too.
// Returns the exit status; the text goes to `sortie`, errors to `erreurs`.
int accountDump(const QStringList &arguments, QString &sortie, QString &erreurs);
int accountDump(const QStringList &arguments, QTextStream &sortie, QString &erreurs);

#pragma once
#include <QString>

// Every user-visible text is looked up by key ("module.Constant") with its
// French default. A translation installed in the application (QTranslator,
// context "Tresoria", source text = key) wins; otherwise the default stands.
// Nothing is cached, so a translator installed later takes effect at once.
//
// The text modules (one header each): mfenetre1.h, mmenu.h, msaisie.h,
// mdialogs.h, erreurs.h, routines_textes.h; e.g. mFenetre1::bSaisie().
namespace Textes {
QString texte(const char *cle, const char *defautUtf8);
// With a language: a translation given for that language (the language as the
// translation's disambiguation) wins; the empty language is the one above.
QString texte(const char *cle, const char *defautUtf8, const QString &langue);
}

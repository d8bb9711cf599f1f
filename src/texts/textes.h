#pragma once
#include <QString>

#include <span>

// Every user-visible text is looked up by key ("module.Constant") with its
// French default. A translation installed in the application (QTranslator,
// context "Tresoria", source text = key) wins; otherwise the default stands.
// Nothing is cached, so a translator installed later takes effect at once.
//
// The text modules (one header each): mfenetre1.h, mmenu.h, msaisie.h,
// mdialogs.h, erreurs.h, routines_textes.h, and the program's own texts
// mapplication.h (application), mstockage.h (account and settings files) and
// mechange.h (import and export);
// e.g. mFenetre1::bSaisie(). catalogue.h lists every text of every module.
namespace Textes {
QString texte(const char *cle, const char *defautUtf8);
// With a language: a translation given for that language (the language as the
// translation's disambiguation) wins; the empty language is the one above.
QString texte(const char *cle, const char *defautUtf8, const QString &langue);

// One text of a module: its key, its French default (UTF-8) and the module's
// reader for it.
struct Constante
{
    const char *cle;
    const char *defaut;
    QString (*lire)(const QString &langue);
};
}

// A module's texts are written once, as a list TEXTES(T) of T(name, French
// default) in the module's order, with MODULE_TEXTES its name; inside the
// module's namespace, TRESORIA_TEXTES_DU_MODULE(TEXTES) makes of that list
// the readers and the module's table, constantes().
#define TRESORIA_TEXTES_DU_MODULE(liste) \
    liste(TRESORIA_TEXTE_LECTEUR) \
    std::span<const Textes::Constante> constantes() \
    { \
        static const Textes::Constante table[] = {liste(TRESORIA_TEXTE_CONSTANTE)}; \
        return table; \
    }
#define TRESORIA_TEXTE_LECTEUR(nom, defaut) \
    QString nom(const QString &langue) { return Textes::texte(MODULE_TEXTES "." #nom, defaut, langue); }
#define TRESORIA_TEXTE_CONSTANTE(nom, defaut) Textes::Constante{MODULE_TEXTES "." #nom, defaut, &nom},

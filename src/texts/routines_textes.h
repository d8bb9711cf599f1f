#pragma once
#include "textes.h"

#include <QString>

// Built-in default lists (categories, libelle templates, natures) and a few
// shared words. The functions of the same namespace that work on amounts and
// dates live in the ledger.
// Each text is looked up afresh at every call (key "routines.<name>",
// default in routines_textes.cpp); callers pass no language.
namespace routines {
QString Categorie00(const QString &langue = QString());
QString Categorie01(const QString &langue = QString());
QString Categorie02(const QString &langue = QString());
QString Categorie03(const QString &langue = QString());
QString Categorie04(const QString &langue = QString());
QString Categorie05(const QString &langue = QString());
QString Categorie06(const QString &langue = QString());
QString Categorie07(const QString &langue = QString());
QString Categorie08(const QString &langue = QString());
QString Categorie09(const QString &langue = QString());
QString Categorie10(const QString &langue = QString());
QString Libelle00(const QString &langue = QString());
QString Libelle01(const QString &langue = QString());
QString Libelle02(const QString &langue = QString());
QString Libelle03(const QString &langue = QString());
QString Libelle04(const QString &langue = QString());
QString Libelle05(const QString &langue = QString());
QString Libelle06(const QString &langue = QString());
QString Libelle07(const QString &langue = QString());
QString Libelle08(const QString &langue = QString());
QString nature00(const QString &langue = QString());
QString nature01(const QString &langue = QString());
QString nature02(const QString &langue = QString());
QString nature03(const QString &langue = QString());
QString nature04(const QString &langue = QString());
QString SansTitre(const QString &langue = QString());
QString kLettresMois(const QString &langue = QString());
QString bOK(const QString &langue = QString());
QString PageN(const QString &langue = QString());
// The print's progress window: pages done (%1) out of pages to do (%2).
QString PagesImprimees(const QString &langue = QString());
// Every text of the module, in order: key, default, reader.
std::span<const Textes::Constante> constantes();
}

#pragma once
#include <QString>

// Every user-visible text is looked up by key ("module.Constant") with its
// French default. A translation installed in the application (QTranslator,
// context "Tresoria", source text = key) wins; otherwise the default stands.
// Nothing is cached, so a translator installed later takes effect at once.
namespace Textes {
QString texte(const char *cle, const char *defautUtf8);
}

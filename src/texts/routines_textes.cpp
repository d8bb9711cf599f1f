#include "routines_textes.h"
#include "textes.h"

#define TEXTE(nom, defaut) \
    QString nom(const QString &langue) { return Textes::texte("routines." #nom, defaut, langue); }

namespace routines {
TEXTE(Categorie00, "Depense ordinaire")
TEXTE(Categorie01, "Argent liquide")
TEXTE(Categorie02, "Voiture")
TEXTE(Categorie03, "Micro Informatique")
TEXTE(Categorie04, "Maison")
TEXTE(Categorie05, "Virement Interne")
TEXTE(Categorie06, "Depense Extra")
TEXTE(Categorie07, "Operation rembours.")
TEXTE(Categorie08, "Operation Profes.")
TEXTE(Categorie09, "Vacances")
TEXTE(Categorie10, "Impots")
TEXTE(Libelle00, "Super Marche,Depense ordinaire,Carte, , ")
TEXTE(Libelle01, "Retrait personnel,Argent liquide,Carte,60, ")
TEXTE(Libelle02, "Restaurant,Depense Extra,Carte, , ")
TEXTE(Libelle03, "P.T.T ,Depense Ordinaire,Virement, , ")
TEXTE(Libelle04, "Gas-oil,Voiture,Carte, , ")
TEXTE(Libelle05, "CPAM,Operation rembours.,Virement, , ")
TEXTE(Libelle06, "Mutuelle,Operation rembours.,Virement, , ")
TEXTE(Libelle07, "Compte courant,Virement Interne,Virement, , ")
TEXTE(Libelle08, "Compte sur livret,Virement Interne,Virement, , ")
TEXTE(nature00, "Cheque")
TEXTE(nature01, "Cpte depot")
TEXTE(nature02, "Virement")
TEXTE(nature03, "Carte")
TEXTE(nature04, "Virt. Auto")
TEXTE(SansTitre, "Sans titre")
TEXTE(kLettresMois, "JFMAMJJASOND")
TEXTE(bOK, "OK")
TEXTE(PageN, "Page ")
}

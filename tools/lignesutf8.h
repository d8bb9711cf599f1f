#pragma once
#include <QByteArray>
#include <vector>

#include "modeles.h"

// The operation list's rows as UTF-8 text: the nine cells of a row joined
// by TABs, a newline after each row; byte for byte the cells' texts
// (ModeleOperations::celluleRef) encoded. Made straight from the rows'
// numbers, so that dumping a large account makes no text per cell.
class LignesUtf8
{
public:
    // Takes once what every row needs (the distinct texts encoded, the
    // amount marks). The list must not change while this object is used.
    explicit LignesUtf8(const ModeleOperations &modele);

    // Appends the list rows [debut, fin) to `sortie`. Several threads may
    // call it at once, each with its own `sortie`.
    void ecris(int debut, int fin, QByteArray &sortie) const;

private:
    struct Texte {
        quint32 debut;
        quint32 taille;
    };
    char *cellule(char *p, int t, const TableOperations::Ligne &l, int col) const;
    char *montant(char *p, qint64 centimes) const;
    // Short texts are copied as a fixed block (no call), over the room a
    // row always has past its end.
    static constexpr int kCopieCourte = 32;
    static char *texte(char *p, const char *octets, Texte x)
    {
        if (x.taille <= kCopieCourte)
            __builtin_memcpy(p, octets + x.debut, kCopieCourte);
        else
            __builtin_memcpy(p, octets + x.debut, x.taille);
        return p + x.taille;
    }
    static char *copie(char *p, const QByteArray &octets);

    const ModeleOperations &modele_;
    const TableOperations &table_;
    QByteArray octets_;          // the distinct texts, encoded one after the other
    std::vector<Texte> textes_;  // where each one lies in octets_
    // The marks encoded; amounts under other marks go through their text.
    char decimale_[4] = {};
    int tailleDecimale_ = 0;
    char groupe_[32] = {};
    int tailleGroupe_ = 0;
    bool marquesSimples_ = false;
};

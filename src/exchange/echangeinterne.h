#pragma once
// What the exchange files' reader, writer and entry points share; not for
// use outside src/exchange.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include "echange.h"
#include "modeles.h"
#include "tableoperations.h"

class QIODevice;

namespace Echange::Interne {

using Col = ModeleOperations::Colonne;
using Ligne = TableOperations::Ligne;
constexpr int kNbChamps = 10;
// Amounts of up to sixteen digits (cents included) read back exactly from
// their display form; longer ones go through their text, as the list has them.
constexpr qint64 kMontantExact = qint64(10000000000000000);
// An export is handed to the file in blocks of about this size.
constexpr qsizetype kBloc = qsizetype(1) << 16;

// The legacy encoding of exchange files, the same as the oldest account files.
constexpr const char *kEncodage = "macintosh";

enum class Sorte { TXT, CSV };

// The list rows an export writes: those of a list, or the span [debut, fin)
// of consecutive rows, which needs no list made first.
struct Rangs {
    const QList<int> *liste = nullptr;
    int debut = 0;
    int fin = 0;

    template <typename F>
    bool tous(F f) const
    {
        if (liste) {
            for (int r : *liste)
                if (!f(r))
                    return false;
            return true;
        }
        for (int r = debut; r < fin; ++r)
            if (!f(r))
                return false;
        return true;
    }
};

// Reading (lecteur.cpp): a seekable device from its start, block by block
// (false when it could not be read, or was too large), and bytes in memory
// read the same way; a device read whole, or nothing (false) past the
// largest exchange file.
bool importeEnBlocs(Compte &compte, QIODevice &f, Sorte sorte, ResultatImport &resultat);
ResultatImport importe(Compte &compte, const QByteArray &octets, Sorte sorte);
bool litBorne(QIODevice &t, QByteArray &octets);
// The memory of a reading given back to the system.
void rendMemoire();

// Writing (ecrivain.cpp): the lines in memory, or handed to a device or a
// file descriptor block by block (false when a block is refused).
QByteArray lignes(const ModeleOperations &liste, const QList<int> &rangs, Sorte sorte);
bool exporte(QIODevice &t, const ModeleOperations &liste, const Rangs &rangs, Sorte sorte);
bool exporteFd(int fd, const ModeleOperations &liste, const Rangs &rangs, Sorte sorte);

} // namespace Echange::Interne

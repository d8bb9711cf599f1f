/*
 * Keeps each distinct text as an entry pointing into large blocks that never move, with one byte
 * per character when every unit fits in Latin-1 and two bytes otherwise. ajoute chooses the
 * encoding and asks place() for room at the free end of the last block, or for a new, larger
 * block. texte, copie, egal and memes read entries back without caring which encoding they use.
 * rattache either keeps a file's bytes alive through their owner or copies the texts found in them
 * into blocks. Copies share the blocks but not the write cursor ecriture_.
 */
#include "textestable.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "grandsblocs.h"

namespace {
// The first block is small (most accounts have a few hundred texts); each
// next one twice the last, up to blocks of large pages.
constexpr size_t kPremierBloc = 4096;
// Block sizes double from 4 KiB up to this 8 MiB cap: 4096, 8192, 16384 and so on.
constexpr size_t kPlusGrandBloc = size_t(8) << 20;

// ORs every unit, so the result stays below 0x100 only if each unit is at most 0xFF; an empty view
// gives true.
bool enLatin1(QStringView t)
{
    const char16_t *u = t.utf16();
    char16_t haut = 0;
    for (qsizetype i = 0; i < t.size(); ++i)
        haut |= u[i];
    return haut < 0x100;
}
} // namespace

TextesTable::TextesTable()
{
    // Entry 0 has null data and size 0, so reference 0 is always valid and reads as the empty
    // text.
    entrees_.push_back(Entree{});
}

QString TextesTable::texte(size_t ref) const
{
    const Entree &e = entrees_[ref];
    if (e.latin1)
        return QString::fromLatin1(static_cast<const char *>(e.donnees), qsizetype(e.taille));
    return QString(reinterpret_cast<const QChar *>(e.donnees), qsizetype(e.taille));
}

void TextesTable::copie(size_t ref, QString &dans) const
{
    const Entree &e = entrees_[ref];
    if (e.latin1)
        dans = QLatin1StringView(static_cast<const char *>(e.donnees), qsizetype(e.taille));
    else
        dans.setUnicode(reinterpret_cast<const QChar *>(e.donnees), qsizetype(e.taille));
}

bool TextesTable::egal(size_t ref, QStringView t) const
{
    const Entree &e = entrees_[ref];
    // Comparing lengths first keeps both the memcmp and the loop inside both buffers.
    if (qsizetype(e.taille) != t.size())
        return false;
    if (!e.latin1)
        return std::memcmp(e.donnees, t.utf16(), size_t(e.taille) * 2) == 0;
    const auto *o = static_cast<const uchar *>(e.donnees);
    const char16_t *u = t.utf16();
    for (quint32 i = 0; i < e.taille; ++i)
        if (o[i] != u[i])
            return false;
    return true;
}

bool TextesTable::memes(const TextesTable &a, size_t ra, const TextesTable &b, size_t rb)
{
    const Entree &x = a.entrees_[ra];
    const Entree &y = b.entrees_[rb];
    // The same pointer, size and encoding mean the same characters, with no need to read them;
    // otherwise the views compare by content across encodings.
    if (x.donnees == y.donnees && x.taille == y.taille && x.latin1 == y.latin1)
        return true;
    return a.vue(ra) == b.vue(rb);
}

char *TextesTable::place(size_t octets, size_t alignement)
{
    Ecriture &e = ecriture_;
    // alignement is a power of two, so this is the address modulo it; with libre at an odd address
    // and alignement 2, saut is 1.
    const size_t decalage = reinterpret_cast<quintptr>(e.libre) & (alignement - 1);
    const size_t saut = decalage ? alignement - decalage : 0;
    if (!e.libre || e.reste < saut + octets) {
        // tailleDernier starts at 0, so the first block is clamped up to 4096 bytes.
        size_t t = std::clamp(e.tailleDernier * 2, kPremierBloc, kPlusGrandBloc);
        // Past a few small blocks, the texts are many (every libellé its
        // own): the room foreseen comes in one block.
        if (e.blocsFaits >= 4) {
            t = std::max(t, e.prevus);
            e.prevus = 0;
        }
        // A text larger than the computed size gets a block of exactly its own size.
        t = std::max(t, octets);
        // Blocks never move (new blocks are aligned for UTF-16 units).
        std::shared_ptr<char> bloc(AllocateurGrandsBlocs<char>().allocate(t),
                                   [t](char *p) { AllocateurGrandsBlocs<char>().deallocate(p, t); });
        blocs_.push_back(bloc);
        e.libre = bloc.get() + octets;
        e.reste = t - octets;
        e.tailleDernier = t;
        ++e.blocsFaits;
        return bloc.get();
    }
    char *p = e.libre + saut;
    e.libre = p + octets;
    e.reste -= saut + octets;
    return p;
}

quint32 TextesTable::ajoute(QStringView t)
{
    if (t.isEmpty())
        return ajouteEntree(Entree{});
    Entree e;
    e.taille = quint32(t.size());
    if (enLatin1(t)) {
        // Latin-1 bytes need no alignment; UTF-16 units below need an even address.
        char *d = place(size_t(t.size()), 1);
        const char16_t *u = t.utf16();
        for (qsizetype i = 0; i < t.size(); ++i)
            d[i] = char(u[i]);
        e.donnees = d;
        e.latin1 = 1;
    } else {
        char *d = place(size_t(t.size()) * 2, 2);
        std::memcpy(d, t.utf16(), size_t(t.size()) * 2);
        e.donnees = d;
        e.latin1 = 0;
    }
    return ajouteEntree(e);
}

quint32 TextesTable::ajoute(QLatin1StringView t)
{
    if (t.isEmpty())
        return ajouteEntree(Entree{});
    char *d = place(size_t(t.size()), 1);
    std::memcpy(d, t.data(), size_t(t.size()));
    return ajouteEntree(Entree{d, quint32(t.size()), 1});
}

void TextesTable::insere(size_t ref, QStringView t)
{
    ajoute(t);
    // The rotation moves the appended entry to ref: [a,b,c] with x inserted at 1 becomes
    // [a,b,c,x], then [a,x,b,c].
    std::rotate(entrees_.begin() + qsizetype(ref), entrees_.end() - 1, entrees_.end());
}

void TextesTable::rattache(const char *debut, size_t taille, std::shared_ptr<const void> proprietaire)
{
    const auto dedans = [debut, taille](const Entree &e) {
        const auto *p = static_cast<const char *>(e.donnees);
        // std::greater_equal<> and std::less<> give a total order even for pointers into unrelated
        // buffers.
        return p && std::greater_equal<>()(p, debut) && std::less<>()(p, debut + taille);
    };
    size_t octets = 0;
    for (const Entree &e : entrees_)
        if (dedans(e))
            octets += e.taille;
    if (octets == 0)
        return;
    // Kept whole only where the texts are most of the bytes: a file whose
    // libellés repeat is not held for a few of them.
    if (proprietaire && octets >= taille / 2) {
        blocs_.push_back(std::move(proprietaire));
        return;
    }
    ecriture_.prevus = octets;
    // Forcing blocsFaits to at least 4 makes the next new block at least prevus bytes, so the
    // copied texts land together.
    ecriture_.blocsFaits = std::max<size_t>(ecriture_.blocsFaits, 4);
    for (Entree &e : entrees_) {
        if (!dedans(e))
            continue;
        char *d = place(e.taille, 1);
        std::memcpy(d, e.donnees, e.taille);
        e.donnees = d;
    }
}

void TextesTable::prendsBlocs(const TextesTable &autre)
{
    // Only the block owners are appended; the entries are not, and they stay valid through these
    // shared pointers.
    blocs_.insert(blocs_.end(), autre.blocs_.begin(), autre.blocs_.end());
}

#include "grandsblocs.h"

#include <cstdint>
#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace GrandsBlocs {

#ifdef __linux__
namespace {
constexpr std::size_t kGrandePage = std::size_t(2) << 20;
std::size_t arrondi(std::size_t taille) { return (taille + kGrandePage - 1) & ~(kGrandePage - 1); }
} // namespace

void *alloue(std::size_t taille)
{
    // Mapped with one large page of slack so the block can start on a
    // large-page boundary; the slack is given back at once.
    const std::size_t utile = arrondi(taille);
    const std::size_t total = utile + kGrandePage;
    void *m = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        return nullptr;
    const auto debut = reinterpret_cast<std::uintptr_t>(m);
    const std::uintptr_t aligne = (debut + kGrandePage - 1) & ~std::uintptr_t(kGrandePage - 1);
    if (aligne > debut)
        munmap(m, aligne - debut);
    const std::uintptr_t fin = aligne + utile;
    if (debut + total > fin)
        munmap(reinterpret_cast<void *>(fin), debut + total - fin);
    void *p = reinterpret_cast<void *>(aligne);
    madvise(p, utile, MADV_HUGEPAGE); // a hint: without large pages it works as well
    return p;
}

void libere(void *p, std::size_t taille) noexcept
{
    if (p)
        munmap(p, arrondi(taille));
}
#else
void *alloue(std::size_t taille) { return std::malloc(taille); }
void libere(void *p, std::size_t) noexcept { std::free(p); }
#endif

} // namespace GrandsBlocs

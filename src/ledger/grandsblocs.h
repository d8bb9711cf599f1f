#pragma once
// Large blocks of memory for the account's big arrays (the rows of a large
// account, the bytes of its file). On Linux they are asked of the system
// in large pages where it has them: filling tens of megabytes of fresh
// memory page by page costs far more than the work done in it (one fault
// per 4 KiB page), and an account of a million operations is opened with
// a few hundred megabytes of it. Elsewhere, and for small blocks, the
// ordinary allocator.
#include <cstddef>
#include <new>
#include <utility>

namespace GrandsBlocs {

// Blocks from this size on come from the system, in large pages.
constexpr std::size_t kSeuil = std::size_t(2) << 20;

// A block of `taille` bytes (nullptr when the system has none); give it
// back with libere(p, taille), with the same size.
void *alloue(std::size_t taille);
void libere(void *p, std::size_t taille) noexcept;

} // namespace GrandsBlocs

// The same as an allocator for standard containers.
template <class T>
struct AllocateurGrandsBlocs {
    using value_type = T;
    AllocateurGrandsBlocs() = default;
    template <class U>
    AllocateurGrandsBlocs(const AllocateurGrandsBlocs<U> &) noexcept {}

    T *allocate(std::size_t n)
    {
        const std::size_t taille = n * sizeof(T);
        if (taille < GrandsBlocs::kSeuil)
            return static_cast<T *>(::operator new(taille));
        if (void *p = GrandsBlocs::alloue(taille))
            return static_cast<T *>(p);
        throw std::bad_alloc();
    }
    void deallocate(T *p, std::size_t n) noexcept
    {
        const std::size_t taille = n * sizeof(T);
        if (taille < GrandsBlocs::kSeuil)
            ::operator delete(p);
        else
            GrandsBlocs::libere(p, taille);
    }
    template <class U>
    bool operator==(const AllocateurGrandsBlocs<U> &) const noexcept { return true; }
};

// The same, where a container's resize() leaves the elements it adds
// unwritten: for arrays a reader fills from several threads, each touching
// its own part of the fresh memory first. Only for types whose every value
// is written before it is read; push_back() and copies write as usual.
template <class T>
struct AllocateurNonRempli : AllocateurGrandsBlocs<T> {
    AllocateurNonRempli() = default;
    template <class U>
    AllocateurNonRempli(const AllocateurNonRempli<U> &) noexcept {}
    template <class U>
    struct rebind {
        using other = AllocateurNonRempli<U>;
    };
    template <class U>
    void construct(U *) noexcept
    {
    }
    template <class U, class A, class... Args>
    void construct(U *p, A &&a, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<A>(a), std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const AllocateurNonRempli<U> &) const noexcept { return true; }
};

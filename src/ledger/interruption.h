#pragma once
// The end of a session does not wait for work it no longer needs: a long
// reading of an account looks at this flag as it goes and gives up once it
// is set. Set from a signal handler: demande() is one lock-free store.
// Once set it stays set; the program is ending.
namespace Interruption {
void demande() noexcept;
bool demandee() noexcept;
}

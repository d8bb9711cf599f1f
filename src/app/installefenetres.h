#pragma once
// The one place where the windows of every subsystem are handed to the
// registries of the windows below them (Fenetre1::services(),
// Capplication::installeFenetrePreferences), so that no library links
// upward. The application object calls installeFenetres() once when it is
// built; a test that builds windows without it calls the part it needs.

// Every subsystem's windows.
void installeFenetres();

// The automatic-operation lists and the due-months question on the account
// window, and the shell's "Blow" sound for flagged yearly operations.
void installeOpsAutoFenetres();

// Every printout's guard and file: a PDF file never replaces an open
// account's file nor the settings file, however the name reaches it, and is
// written as the account files are. Installed before any window exists, so
// that a printout made from any window is guarded.
void installeImpression();

#pragma once
#include <functional>

class Capplication;

// The program's whole run, as main() makes it: settings, the application
// object, one process per user, the first windows and files, the event loop,
// then the saves still being written. `avantBoucle`, when given, sees the
// application just before its event loop starts (a launcher that measures
// the start-up watches it from there).
int lanceTresoria(int &argc, char **argv, const std::function<void(Capplication &)> &avantBoucle = {});

#pragma once
// The benchmarks run in a French session, as the program's users do: the
// marks come from the system's locale, read the way the program reads them,
// never through a QLocale::setDefault that the program does not make (it
// makes each mark cheaper to read and hides a real cost).
#include <QtGlobal>

inline void sessionFrancaise()
{
    qputenv("LC_ALL", "fr_FR.UTF-8");
}

// BENCHMARK_MAIN() (for a file that includes benchmark.h), in a French session set up before anything reads a locale.
#define TRESORIA_BENCHMARK_MAIN()                                                                          \
    int main(int argc, char **argv)                                                                        \
    {                                                                                                      \
        sessionFrancaise();                                                                                \
        benchmark::Initialize(&argc, argv);                                                                \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                            \
            return 1;                                                                                      \
        benchmark::RunSpecifiedBenchmarks();                                                               \
        benchmark::Shutdown();                                                                             \
        return 0;                                                                                          \
    }                                                                                                      \
    int main(int, char **)

// The floor of reading an account: the least any program must do with the
// same file, in plain C++ without the program's code. It reads the file line
// by line, splits each line on tabs and turns the debit and credit of every
// operation line into cents; it prints their sum so nothing is left out.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "centimes_plancher.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: plancher ACCOUNT.tra\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
        return 1;
    std::string ligne;
    std::string_view champs[12];
    std::int64_t somme = 0;
    long operations = 0;
    while (std::getline(in, ligne)) {
        std::string_view reste(ligne);
        int n = 0;
        for (;;) {
            const size_t tab = reste.find('\t');
            if (n < 12)
                champs[n++] = reste.substr(0, tab);
            if (tab == std::string_view::npos)
                break;
            reste.remove_prefix(tab + 1);
        }
        if (n >= 7) { // an operation: debit and credit
            somme += centimesPlancher(champs[5]) - centimesPlancher(champs[6]);
            ++operations;
        }
    }
    std::cout << operations << ' ' << somme << '\n';
    return 0;
}

/*
 * Program entry: the whole run and its exit status come from lanceTresoria.
 */
#include "lancement.h"

int main(int argc, char *argv[]) { return lanceTresoria(argc, argv); }

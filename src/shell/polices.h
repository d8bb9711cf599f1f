#pragma once
#include <QFont>

// The fixed-width face of the lists (the account window's, the statistics
// tables): the layouts were drawn for "Courrier", which does not exist here;
// Qt's font matching finds the nearest fixed-width family. Sizes are in
// pixels, as the layouts are. `etirement` narrows the face (in percent),
// where a column drawn for the old face must hold the widest amount whole.
QFont policeFixe(int pixels, int etirement = 100);

#pragma once
// The account's operation table and the list models over it, for the code
// that uses several of them.
#include "modeleopauto.h"
#include "modeleoperations.h"
#include "ordretextes.h"
#include "tableoperations.h"

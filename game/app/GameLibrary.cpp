// The shared game library's one object of its own (a shared library needs a source); every subsystem,
// the load hook and the Java side's natives included, comes in whole from its static library.
#include "game/app/AppEntry.h"

#include "frame/layouts.h"

// The card windows come with the cards.
void RegisterCardLayouts() {}

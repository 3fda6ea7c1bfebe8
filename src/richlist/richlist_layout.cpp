#include "frame/layouts.h"

// The rich-list window comes with the rich list.
void RegisterRichListLayout() {}

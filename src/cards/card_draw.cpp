#include "cards/card_draw.h"

// The cards come later; until then no journey draws one.
void RollCardDraw(int32_t) {}

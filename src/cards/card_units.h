#pragma once
// The two card windows and their units, by role name.
#include "window.h"

inline constexpr Window CardDrawWindow{"CardDrawWindow"};
inline constexpr Window CardWindow{"CardWindow"};

// CardDrawWindow: the pop-up of a card just drawn.
inline constexpr Unit DrawnCardPicture{"CardDrawWindow", "DrawnCardPicture"};
inline constexpr Unit CardPopupTimer{"CardDrawWindow", "CardPopupTimer"};

// CardWindow: the cards held.
inline constexpr Unit CardPicture{"CardWindow", "CardPicture"};
inline constexpr Unit CardDescriptionLabel{"CardWindow", "CardDescriptionLabel"};
inline constexpr Unit CardListView{"CardWindow", "CardListView"};

#pragma once
// CardWindow: the cards held, one row per kind, in the table's order.

// Created: fills the list from the player's cards.
void ListCards();
// Row clicked: the picture and description of the card's own city card.
void ShowCardInfo();
// Right button pressed on the list: closes the window.
void OnCardListRightClick(int x, int y, int keys);

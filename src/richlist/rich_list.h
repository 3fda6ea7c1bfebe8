#pragma once
// The rich list: its window and clearing it.

void ShowRichList();
void OnRichListCloseClick();
void ClearRichList();

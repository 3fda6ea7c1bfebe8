#include "richlist/rich_list.h"

// The rich list comes with its own change.
void ShowRichList() {}
void OnRichListCloseClick() {}
void ClearRichList() {}

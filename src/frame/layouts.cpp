/*
 * Registers each window family's layouts in turn, main window first.
 */
#include "frame/layouts.h"

void RegisterGameLayouts() {
  RegisterMainWindowLayout();
  RegisterDialogLayouts();
  RegisterCardLayouts();
  RegisterRichListLayout();
  RegisterSettingsLayout();
}

// The main form's commands that open the two dialogs.
#include "Unit1.h"

void TFrmMain::N3Click() {}

void TFrmMain::N6Click() {}

// The dialogs' buttons: none is the default, so Enter confirms nothing.
#pragma once

class QDialog;

// Takes the default role from every push button of `dialog`: Enter in a field, a list or the
// check box does nothing, and only a button that has the focus takes Enter, as a press. Escape
// keeps cancelling. Call once the buttons exist.
void makeNoButtonDefault(QDialog* dialog);

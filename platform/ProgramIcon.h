// The program's own icon, the LED display's "60", for every window it opens.
#pragma once

#include <QIcon>

// The icon at the sizes title bars and task switchers ask for, built into the program.
QIcon programIcon();

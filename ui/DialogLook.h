// What the two dialogs share in look: their font and the list boxes' fixed row height.
#pragma once

#include <QFont>

class QListWidget;

// The designed dialog font ("宋体") at a pixel size, drawn in its installed Simplified Chinese
// substitute (platform/FontSubstitutes), so Han characters take their mainland forms.
QFont dialogFont(int pixelSize);

// Every row of `list` the same height: `pixels`, or the font's line height where that is more.
// A row whose text is cut off at the list's width shows it whole in a tooltip.
void setRowHeight(QListWidget* list, int pixels);

// ColorValue <-> QColor; system colours come from the application palette.
#pragma once

#include <QColor>

#include "core/ColorText.h"

QColor toQColor(tavrin::ColorValue value);
tavrin::ColorValue toColorValue(const QColor& color);

// ColorValue <-> QColor; system colours come from the application palette.
#pragma once

#include <QColor>

#include "core/ColorText.h"

QColor ToQColor(tavrin::ColorValue value);
tavrin::ColorValue ToColorValue(const QColor& color);

// The font families installed on this machine, by the names that find them.
#pragma once

#include <QString>
#include <QStringList>

// `family` without the foundry fontconfig appends to a family it finds in several foundries
// ("C059 [urw]" is "C059"): the name alone finds the family.
QString familyWithoutFoundry(const QString& family);

// The font database's families, each once and without its foundry; private families (a
// platform's own interface faces) are left out.
QStringList installedFontFamilies();

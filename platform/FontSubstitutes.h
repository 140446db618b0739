// Common Windows Chinese font names mapped to the nearest installed Simplified Chinese families.
#pragma once

#include <QString>
#include <QStringList>

// The families of `installed` that stand in for `family` when it is a Windows Chinese font
// name (宋体, SimSun, 黑体, 微软雅黑, 楷体, 仿宋, 新宋体 and their English names, in any case),
// best first; empty for any other name. Only Simplified Chinese faces are offered, so Han
// characters keep their mainland forms.
QStringList chineseFontSubstitutes(const QString& family, const QStringList& installed);

// The same, chosen among the families of the font database.
QStringList chineseFontSubstitutes(const QString& family);

// Every Windows Chinese name chineseFontSubstitutes knows.
QStringList windowsChineseFontNames();

// Registers the substitutes with QFont, so a font asked for by its Windows name draws in the
// installed face while the font keeps the name it was given, and puts a Simplified Chinese
// sans face behind the application's default font for Han text. Call once the application
// exists; calling it again changes nothing.
void installFontSubstitutes();

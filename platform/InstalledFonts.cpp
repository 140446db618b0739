/*
 * Reduces the font database's public families to bare names, then merges those that coincide.
 */
#include "InstalledFonts.h"

#include <QFontDatabase>
#include <QRegularExpression>

QString familyWithoutFoundry(const QString& family)
{
    // Anchored at the end: brackets earlier in a name stay.
    static const QRegularExpression foundry(QStringLiteral(" \\[[^\\]]*\\]$"));
    return QString(family).remove(foundry);
}

QStringList installedFontFamilies()
{
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            families << familyWithoutFoundry(family);
    // Only after stripping do "C059 [a]" and "C059 [b]" match.
    families.removeDuplicates();
    return families;
}
